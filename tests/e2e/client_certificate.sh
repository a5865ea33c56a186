# Layer L4 against servers that ask for a client certificate: one that
# refuses a client without one fails the layer, as every program without one
# is refused; one that only asks passes with a note on its row.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/tls.sh"
bench_enter "$@"

OUT=$BENCH/out.json
run() {
  bench_vantrel -- https://svc.bench.test/ --json >"$OUT"
  CODE=$?
}
l4() { row "$OUT" L4 "$1"; }
REFUSED="the server requires a client certificate, and a program without one is refused"

bench_dns 127.0.0.1 <<'EOF2'
svc.bench.test A addr 127.0.0.10
svc.bench.test AAAA nodata
EOF2
tls_root root
tls_issue mid root "/O=Bench/CN=Bench Intermediate" "" ca
tls_issue leaf mid "/CN=svc.bench.test" "DNS:svc.bench.test"
T=$BENCH/tls
serve() {
  name=$1
  shift
  tls_serve "$name" 127.0.0.10 443 -cert "$T/leaf.pem" -key "$T/leaf.key" -cert_chain "$T/mid.pem" "$@"
}
stop() { kill "$BENCH_PID"; wait "$BENCH_PID" 2>/dev/null; }

# TLS 1.3: the handshake completes on the client's side, and the server's
# refusal arrives on the first read.
serve required13 -Verify 1
run
check "1.3 required: L4" "$(l4 '"\(.status) \(.detail)"')" "FAIL $REFUSED"
check "1.3 required: row" "$(l4 '.findings[0] | "\(.summary) / \(.tls_handshake.client_certificate_requested)"')" \
  "127.0.0.10 on port 443 presented 2 certificate(s), and then ended the connection because no client certificate was sent / true"
check "1.3 required: exit code" "$CODE" 4
check "1.3 required: verdict" \
  "$(jq -r '"\(.verdict.layer) \(.verdict.sentence | startswith("The server requires a client certificate, and a program without one is refused."))"' "$OUT")" \
  "L4 true"
stop

# TLS 1.2: the refusal ends the handshake itself.
serve required12 -Verify 1 -no_tls1_3
run
check "1.2 required: L4" "$(l4 '"\(.status) \(.detail)"')" "FAIL $REFUSED"
check "1.2 required: row" "$(l4 '.findings[0].tls_handshake.not_completed')" "$REFUSED"
check "1.2 required: exit code" "$CODE" 4
stop

# A server that asks and does not insist.
serve asks -verify 1
run
check "asks: L4" "$(l4 .status)" PASS
check "asks: row" "$(l4 '.findings[0] | "\(.summary) / \(.tls_handshake.client_certificate_requested)"')" \
  "127.0.0.10 on port 443 presented 2 certificate(s), and asked for a client certificate and went on without one / true"
stop

finish
