# Reading a JSON report in the bench's tests; source netbench.sh first.
#
#   row FILE ID FILTER     jq FILTER over layer ID's row of the report in
#                          FILE, raw output, one line per result
#   check NAME GOT WANT    counts a failure when GOT is not WANT

row() {
  jq -r --arg id "$2" ".layers[] | select(.id == \$id) | $3" "$1"
}

check() {
  [ "$2" = "$3" ] || fail "$1: got '$2', want '$3'"
}

# needs_resolution NAME: skips the test (exit 77) while this build's layer
# L1 hands no address of NAME on to layer L3, as when it cannot ask a
# resolver yet.
needs_resolution() {
  bench_vantrel -- "http://$1:1/" --json >"$BENCH/l1.json"
  if [ "$(row "$BENCH/l1.json" L3 .detail)" = "the layer before this one established no addresses, so there was nothing to connect to" ]; then
    echo "skipped: layer L1 of this build hands no address of $1 on, so layers L3 and L4 have nothing to try" >&2
    exit 77
  fi
}
