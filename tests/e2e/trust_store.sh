# Layer L5 over the platform's own store, on the network bench: a private
# copy of /etc/ssl/certs, chains made here and served by openssl s_server.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/trustbench.sh"
bench_enter "$@"

mkdir "$BENCH/home"

# l5 FILE FILTER: the jq filter applied to layer L5 of a JSON report.
l5() { jq -c ".layers[] | select(.id == \"L5\") | $2" "$1"; }

# A plain http target has no certificate for any store to judge.
bench_vantrel HOME="$BENCH/home" -- http://127.0.0.1:8080/ --json >"$BENCH/http.json"
got=$(l5 "$BENCH/http.json" '[.status, .reason, .detail]')
want='["UNKNOWN","nothing_to_check","the target does not use TLS, so there is no certificate for any store to judge"]'
[ "$got" = "$want" ] || fail "http: L5 is $got"

finish
