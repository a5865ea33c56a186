# The system view of layer L1: glibc's own resolver beside our direct
# queries, compared and graded, against the bench's DNS responder.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"

# l1 JSON-FILE: the L1 row, its last finding (the system view) and the
# verdict, one "field value" line each.
l1() {
  python3 - "$1" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
row = next(l for l in d["layers"] if l["id"] == "L1")
f = (row["findings"] or [{}])[-1]
b = f.get("name_resolution") or {}
print("status", row["status"])
print("reason", row["reason"])
print("detail", row["detail"])
print("summary", f.get("summary"))
print("source", f.get("source"))
for k in ("view", "resolver", "query_type", "response_code", "no_answer", "divergence"):
    print(k, b.get(k))
print("addresses", " ".join(sorted(b.get("addresses") or [])))
print("verdict", d["verdict"]["layer"], d["verdict"]["exit_code"])
PY
}

# expect NAME FIELD VALUE: the field of run NAME holds exactly VALUE.
expect() {
  got=$(l1 "$BENCH/$1.json" | sed -n "s/^$2 //p")
  [ "$got" = "$3" ] || fail "$1: $2 is '$got', want '$3'"
}

# run NAME [PROBE-TIMEOUT]: one diagnosis, its report in $BENCH/NAME.json.
run() {
  bench_vantrel -- https://svc.bench.test/ --json --probe-timeout "${2:-3}" >"$BENCH/$1.json"
  echo $? >"$BENCH/$1.code"
}

bench_dns 127.0.0.1 <<'EOF'
svc.bench.test A addr 127.0.0.10
svc.bench.test AAAA addr ::1
EOF

# Both views agree.
run agree
expect agree status PASS
expect agree detail "asked 1 resolver(s) for 2 record type(s) and got 2 answer(s), and the system view answered, and both views resolved this name to the same addresses"
expect agree summary "the system view resolved svc.bench.test to 2 address(es) through the resolver this platform uses"
expect agree view system
expect agree source detected
for k in resolver query_type response_code no_answer; do expect agree $k None; done
expect agree addresses "127.0.0.10 ::1"
expect agree divergence agree

# The hosts file sends the system view elsewhere.
printf '127.0.0.1 localhost\n127.0.0.20 svc.bench.test\n' | bench_file /etc/hosts || exit 1
run hosts
expect hosts status WARN
expect hosts detail "both views found addresses and share none of them, comparing what 1 resolver(s) told us against what this system resolves the name to"
expect hosts divergence disjoint
expect hosts addresses 127.0.0.20
printf '127.0.0.1 localhost\n' | bench_file /etc/hosts || exit 1

# A second resolver knows one more address; glibc asks only the first.
bench_dns 127.0.0.2 <<'EOF'
svc.bench.test A addr 127.0.0.10 127.0.0.11
svc.bench.test AAAA addr ::1
EOF
printf 'nameserver 127.0.0.1\nnameserver 127.0.0.2\n' | bench_file /etc/resolv.conf || exit 1
run superset
expect superset status PASS
expect superset divergence superset

bench_dns 127.0.0.3 <<'EOF'
svc.bench.test * nxdomain
EOF
echo 'nameserver 127.0.0.3' | bench_file /etc/resolv.conf || exit 1
run nxdomain
expect nxdomain status FAIL
expect nxdomain no_answer None
expect nxdomain addresses ""
expect nxdomain divergence agree_none
expect nxdomain verdict "L1 4"
[ "$(cat "$BENCH/nxdomain.code")" = 4 ] || fail "NXDOMAIN everywhere: exit code $(cat "$BENCH/nxdomain.code"), want 4"

bench_dns 127.0.0.4 <<'EOF'
svc.bench.test * servfail
EOF
echo 'nameserver 127.0.0.4' | bench_file /etc/resolv.conf || exit 1
run servfail
expect servfail no_answer transport_error

# glibc alone would wait 10 s three times; the run keeps to its budget.
bench_dns 127.0.0.5 <<'EOF'
svc.bench.test * silent
EOF
printf 'nameserver 127.0.0.5\noptions timeout:10 attempts:3\n' | bench_file /etc/resolv.conf || exit 1
start=$(date +%s%N)
run silent 2
took=$((($(date +%s%N) - start) / 1000000))
expect silent no_answer timeout
expect silent divergence neither_answered
[ "$took" -lt 4500 ] || fail "a silent resolver held the run for $took ms"

finish
