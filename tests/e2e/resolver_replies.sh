# Layer L1 against resolvers that fail, fall silent or truncate: only a reply
# that speaks about the name decides it, and a truncated reply is asked
# again over TCP as the C library asks it.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
bench_enter "$@"

OUT=$BENCH/out.json
# run RESOLVER [PROBE-TIMEOUT]: one diagnosis of svc.bench.test asking
# RESOLVER alone; glibc would wait far longer than the run allows.
run() {
  printf 'nameserver %s\noptions timeout:10 attempts:3\n' "$1" | bench_file /etc/resolv.conf || exit 1
  bench_vantrel -- http://svc.bench.test:8080/ --json --probe-timeout "${2:-2}" >"$OUT"
  CODE=$?
}
l1() { row "$OUT" L1 "$1"; }
verdict() { jq -r .verdict.sentence "$OUT"; }

bench_dns 127.0.0.3 <<'EOF2'
svc.bench.test * nxdomain
EOF2
run 127.0.0.3
check "nxdomain: status" "$(l1 .status)" FAIL
check "nxdomain: detail" "$(l1 .detail)" \
  "neither view found an address for this name, and at least one of them said so, comparing what 1 resolver(s) told us against what this system resolves the name to"
check "nxdomain: exit code" "$CODE" 4
nxdomain=$(verdict)

# SERVFAIL is the resolver failing, not an answer about the name.
bench_dns 127.0.0.4 <<'EOF2'
svc.bench.test * servfail
EOF2
run 127.0.0.4
check "servfail: status" "$(l1 .status)" FAIL
check "servfail: detail" "$(l1 .detail)" \
  "no view found an address for this name, and no resolver said whether it has one: 2 of 3 queries were answered SERVFAIL, which is a resolver failing rather than an answer about the name"
check "servfail: verdict layer" "$(jq -r .verdict.layer "$OUT")" L1
[ "$(verdict)" != "$nxdomain" ] || fail "servfail: the verdict reads as NXDOMAIN's: $nxdomain"

# No record for AAAA says nothing about A, which never came back.
bench_dns 127.0.0.5 <<'EOF2'
svc.bench.test A silent
svc.bench.test AAAA nodata
EOF2
run 127.0.0.5 1
check "silent A: grade" "$(l1 '"\(.status) \(.reason)"')" "UNKNOWN timeout"
check "silent A: detail" "$(l1 .detail)" \
  "neither view got an answer that says whether this name has an address, comparing what 1 resolver(s) told us against what this system resolves the name to"
check "silent A: exit code" "$CODE" 5

# A truncated reply is asked again over TCP, so both views see both addresses.
bench_dns 127.0.0.6 <<'EOF2'
svc.bench.test A truncate addr 127.0.0.10 127.0.0.11
svc.bench.test AAAA nodata
EOF2
run 127.0.0.6
check "truncated: status" "$(l1 .status)" PASS
check "truncated: direct A" "$(l1 '.findings[0] | "\(.summary) | \(.name_resolution.addresses | join(" "))"')" \
  "127.0.0.6 answered NOERROR for svc.bench.test A | 127.0.0.10 127.0.0.11"
check "truncated: compared" "$(l1 '.findings[-1].name_resolution.divergence')" agree

finish
