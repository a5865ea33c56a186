# Layer L3 in the network bench: one TCP connection per resolved address,
# each outcome as the network gave it, graded over the whole set.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/tls.sh"
bench_enter "$@"

OUT=$BENCH/out.json
run() {
  bench_vantrel -- "$@" --json >"$OUT"
  CODE=$?
}
outcomes() { row "$OUT" L3 '[.findings[].tcp_connect | "\(.address) \(.outcome)"] | join(", ")'; }

bench_dns 127.0.0.1 <<'EOF2'
mixed.bench.test A addr 127.0.0.10
mixed.bench.test AAAA addr ::1
nine.bench.test A addr 127.0.0.11 127.0.0.12 127.0.0.13 127.0.0.14 127.0.0.15 127.0.0.16 127.0.0.17 127.0.0.18 127.0.0.19
nine.bench.test AAAA nodata
routes.bench.test A addr 192.0.2.1 192.0.2.2 192.0.2.3
routes.bench.test AAAA nodata
EOF2
needs_resolution mixed.bench.test

# A listener that closes each connection at once: L3 connects, and L4's
# handshake ends quickly.
bench_listen 127.0.0.1 8081 close
run https://127.0.0.1:8081/
check "listener: status" "$(row "$OUT" L3 .status)" PASS
check "listener: detail" "$(row "$OUT" L3 .detail)" "1 of 1 address(es) accepted a connection"
check "listener: summary" "$(row "$OUT" L3 '.findings[0].summary')" \
  "127.0.0.1 on port 8081: the connection was established"

run https://127.0.0.1:8082/
check "nothing listening: status" "$(row "$OUT" L3 .status)" FAIL
check "nothing listening: detail" "$(row "$OUT" L3 .detail)" \
  "none of the 1 address(es) this name resolved to accepted a connection"
check "nothing listening: outcome" "$(outcomes)" "127.0.0.1 refused"
check "nothing listening: exit code" "$CODE" 4
check "nothing listening: verdict layer" "$(jq -r .verdict.layer "$OUT")" L3

bench_listen 127.0.0.10 8443 close
run https://mixed.bench.test:8443/
check "two families: status" "$(row "$OUT" L3 .status)" PASS
check "two families: detail" "$(row "$OUT" L3 .detail)" \
  "1 of 2 address(es) accepted a connection, across 1 IPv4 and 1 IPv6"
check "two families: order" "$(outcomes)" "127.0.0.10 connected, ::1 refused"

# This machine's own refusals to route are no route, never a reset.
ip route add unreachable 192.0.2.1/32 && ip route add prohibit 192.0.2.2/32 && ip route add blackhole 192.0.2.3/32 ||
  fail "routes could not be added"
run --probe-timeout 2 https://routes.bench.test/
check "routes: outcomes" "$(outcomes)" "192.0.2.1 unreachable, 192.0.2.2 unreachable, 192.0.2.3 unreachable"
check "routes: status" "$(row "$OUT" L3 .status)" FAIL

# A full accept queue: the SYN goes unanswered until the probe time-out.
tls_canned full 127.0.0.1 0 fullqueue
start=$(date +%s%N)
run --probe-timeout 1 "https://127.0.0.1:$BENCH_PORT/"
took=$((($(date +%s%N) - start) / 1000000))
check "full queue: outcome" "$(outcomes)" "127.0.0.1 timeout"
ms=$(row "$OUT" L3 '.findings[0].tcp_connect.duration_ms')
[ "$ms" -ge 900 ] && [ "$ms" -le 1600 ] || fail "full queue: duration_ms $ms, want 900 to 1600"
[ "$took" -lt 4000 ] || fail "full queue: the run took $took ms"

# Two waves, in L1's order, quickly.
for i in 1 2 3 4 5 6 7 8 9; do bench_listen "127.0.0.1$i" 9443 close; done
run https://nine.bench.test:9443/
check "nine: detail" "$(row "$OUT" L3 .detail)" "9 of 9 address(es) accepted a connection"
check "nine: order" "$(row "$OUT" L3 '[.findings[].tcp_connect.address] | join(" ")')" \
  "127.0.0.11 127.0.0.12 127.0.0.13 127.0.0.14 127.0.0.15 127.0.0.16 127.0.0.17 127.0.0.18 127.0.0.19"
slowest=$(row "$OUT" L3 '[.findings[].tcp_connect.duration_ms] | max')
[ "$slowest" -lt 100 ] || fail "nine: the slowest connect took $slowest ms"

finish
