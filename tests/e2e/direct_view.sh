# The direct view of layer L1 on the bench: this machine's resolvers read
# from resolv.conf and each asked over UDP through the connection guard.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"

# direct_rows FILE: one line per direct finding of L1:
# resolver|type|response code|no answer|addresses|summary
direct_rows() {
  python3 - "$1" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
row = next(l for l in report["layers"] if l["id"] == "L1")
for f in row["findings"] or []:
    n = f["name_resolution"]
    if n and n["view"] == "direct":
        print("|".join([n["resolver"] or "", n["query_type"] or "", n["response_code"] or "",
                        n["no_answer"] or "", ",".join(n["addresses"]), f["summary"]]))
PY
}

# expect_rows CASE FILE: the rows match the lines of standard input, each a
# pattern for grep -x.
expect_rows() {
  direct_rows "$2" >"$BENCH/rows"
  cat >"$BENCH/want"
  if [ "$(wc -l <"$BENCH/rows")" != "$(wc -l <"$BENCH/want")" ]; then
    fail "$1: $(wc -l <"$BENCH/rows") direct findings, want $(wc -l <"$BENCH/want")"
    cat "$BENCH/rows" >&2
    return
  fi
  paste -d '\n' "$BENCH/want" "$BENCH/rows" | while read -r want && read -r got; do
    echo "$got" | grep -qx -e "$want" || echo "$1: got '$got', want '$want'"
  done >"$BENCH/misses"
  if [ -s "$BENCH/misses" ]; then
    fail "$(cat "$BENCH/misses")"
  fi
}

diagnose() {
  bench_vantrel -- https://svc.bench.test/ --json --probe-timeout "$1" >"$BENCH/report.json"
}

bench_dns 127.0.0.1 ::1 <<'EOF2'
svc.bench.test A addr 127.0.0.10
svc.bench.test AAAA nodata
EOF2
bench_dns 127.0.0.2 <<'EOF2'
svc.bench.test A strays 2 addr 127.0.0.10
svc.bench.test AAAA strays 2 nodata
EOF2
printf 'nameserver 127.0.0.1\nnameserver 127.0.0.2\nnameserver ::1\n' | bench_file /etc/resolv.conf || exit 1
diagnose 3
expect_rows "three answering resolvers" "$BENCH/report.json" <<'EOF2'
127.0.0.1|A|NOERROR||127.0.0.10|127.0.0.1 answered NOERROR for svc.bench.test A
127.0.0.1|AAAA|NODATA|||127.0.0.1 answered NODATA for svc.bench.test AAAA
127.0.0.2|A|NOERROR||127.0.0.10|127.0.0.2 answered NOERROR for svc.bench.test A
127.0.0.2|AAAA|NODATA|||.*
::1|A|NOERROR||127.0.0.10|.*
::1|AAAA|NODATA|||.*
EOF2

# Resolvers that fail each in their own way.
bench_dns 127.0.0.4 <<'EOF2'
svc.bench.test * servfail
EOF2
bench_dns 127.0.0.5 <<'EOF2'
svc.bench.test * silent
EOF2
printf 'nameserver 127.0.0.4\nnameserver 127.0.0.5\nnameserver 127.0.0.6\n' | bench_file /etc/resolv.conf || exit 1
diagnose 0.5
expect_rows "failing resolvers" "$BENCH/report.json" <<'EOF2'
127.0.0.4|A|SERVFAIL|||.*
127.0.0.4|AAAA|SERVFAIL|||.*
127.0.0.5|A||timeout||.*
127.0.0.5|AAAA||timeout||.*
127.0.0.6|A||transport_error||.*
127.0.0.6|AAAA||transport_error||.*
EOF2

# Answers that are not plain lists of addresses; a truncated one is asked
# again over TCP, where the whole list comes.
bench_dns 127.0.0.7 <<'EOF2'
svc.bench.test * nxdomain
EOF2
bench_dns 127.0.0.8 <<'EOF2'
svc.bench.test A truncate addr 127.0.0.10 127.0.0.11
svc.bench.test AAAA aaaa4
EOF2
bench_dns 127.0.0.9 <<'EOF2'
svc.bench.test * other
EOF2
printf 'nameserver 127.0.0.7\nnameserver 127.0.0.8\nnameserver 127.0.0.9\n' | bench_file /etc/resolv.conf || exit 1
diagnose 3
STRAY='127.0.0.9 gave no answer for svc.bench.test A: a readable reply arrived answering a different question than the one this program asked, so it was not taken as this resolver.s answer'
expect_rows "odd answers" "$BENCH/report.json" <<EOF2
127.0.0.7|A|NXDOMAIN|||.*
127.0.0.7|AAAA|NXDOMAIN|||.*
127.0.0.8|A|NOERROR||127.0.0.10,127.0.0.11|127.0.0.8 answered NOERROR for svc.bench.test A
127.0.0.8|AAAA||unreadable_answer||.*
127.0.0.9|A||unreadable_answer||$STRAY
127.0.0.9|AAAA||unreadable_answer||.*
EOF2

# Only the first three nameserver lines are asked, each address once.
bench_file /etc/resolv.conf <<'EOF2'
# the bench's resolvers
nameserver 127.0.0.1
nameserver resolver.bench.test
nameserver 127.0.0.1
nameserver 127.0.0.2
nameserver 127.0.0.3
nameserver 127.0.0.4
EOF2
diagnose 3
expect_rows "a trimmed list" "$BENCH/report.json" <<'EOF2'
127.0.0.1|A|NOERROR||127.0.0.10|.*
127.0.0.1|AAAA|NODATA|||.*
127.0.0.2|A|NOERROR||127.0.0.10|.*
127.0.0.2|AAAA|NODATA|||.*
EOF2
python3 - "$BENCH/report.json" <<'PY' || fail "no skipped note on L1 for the trimmed list"
import json, sys
notes = json.load(open(sys.argv[1]))["notes"]
want = "/etc/resolv.conf names more resolvers than this run asked: 2 were past the limit and 1 repeated an address already on the list"
assert any(n["kind"] == "skipped" and n["layer"] == "L1" and n["detail"].startswith(want) for n in notes), notes
PY

finish
