# Layer L3 judges what programs on this machine reach: the addresses the
# system's resolver gives, whether a second resolver or the hosts file
# decides them, against the direct view's.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
bench_enter "$@"

OUT=$BENCH/out.json
run() {
  bench_vantrel -- http://svc.bench.test:8080/ --json --probe-timeout 3 >"$OUT"
  CODE=$?
}
l3() { row "$OUT" L3 "$1"; }

# Something listens on the second resolver's address only.
bench_listen 127.0.0.10 8080 hold

# Split DNS: glibc asks the first resolver, whose address refuses.
bench_dns 127.0.0.1 <<'EOF2'
svc.bench.test A addr 127.0.0.11
svc.bench.test AAAA nodata
EOF2
bench_dns 127.0.0.2 <<'EOF2'
svc.bench.test A addr 127.0.0.10
svc.bench.test AAAA nodata
EOF2
printf 'nameserver 127.0.0.1\nnameserver 127.0.0.2\n' | bench_file /etc/resolv.conf || exit 1
run
check "split: L1 divergence" "$(row "$OUT" L1 '.findings[-1].name_resolution.divergence')" superset
check "split: L3 status" "$(l3 .status)" FAIL
check "split: L3 detail" "$(l3 .detail)" \
  "none of the 1 address(es) this system resolves the name to accepted a connection; 1 address(es) only another resolver gives did (this system's: 127.0.0.11; another resolver's: 127.0.0.10)"
check "split: exit code" "$CODE" 4
check "split: verdict layer" "$(jq -r .verdict.layer "$OUT")" L3

# The hosts file pins the name to the address that refuses.
echo 'nameserver 127.0.0.2' | bench_file /etc/resolv.conf || exit 1
printf '127.0.0.1 localhost\n127.0.0.11 svc.bench.test\n' | bench_file /etc/hosts || exit 1
run
check "hosts: system view" "$(row "$OUT" L1 '.findings[-1].summary')" \
  "the system view resolved svc.bench.test to 1 address(es) through the resolver this platform uses, which took them from /etc/hosts rather than from DNS"
check "hosts: L3 status" "$(l3 .status)" FAIL
check "hosts: L3 detail" "$(l3 .detail)" \
  "none of the 1 address(es) this system resolves the name to accepted a connection; 1 address(es) only another resolver gives did (this system's: 127.0.0.11; another resolver's: 127.0.0.10) - this system takes its address(es) for the name from /etc/hosts, where the name stands, not from DNS"
check "hosts: exit code" "$CODE" 4

# Both views agree on the address that answers: nothing to say.
printf '127.0.0.1 localhost\n127.0.0.10 svc.bench.test\n' | bench_file /etc/hosts || exit 1
run
check "agreeing: L3" "$(l3 '"\(.status) \(.detail)"')" "PASS 1 of 1 address(es) accepted a connection"

finish
