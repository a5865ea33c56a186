# A diagnosis whose /usr/bin/gsettings never answers, or answers and leaves
# a descendant holding its output, ends with its report every time, and
# nothing that gsettings started outlives it. vantrel starts gsettings in
# its first moments, so the two often share a start tick: ending the stuck
# tree must never end vantrel itself.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/proxy_layer.sh"
bench_enter "$@"

ROUNDS=6
OUT=$BENCH/out.json
bench_file /usr/bin/gsettings <<EOF || exit 1
#!/bin/sh
case \$(cat $BENCH/gsettings.mode) in
silent) exec sleep 1000 ;;
keeper) sleep 1000 & exit 0 ;;
esac
EOF
chmod 755 /usr/bin/gsettings

# No sleep is running in the bench (a zombie has ended).
no_sleep() { [ -z "$(ps -eo stat=,comm= | awk '$1 !~ /^Z/ && $2 == "sleep"')" ]; }

# case MODE WHY: ROUNDS diagnoses under MODE, each ending with its report
# and the GNOME lens unreadable for WHY.
case_of() {
  echo "$1" >"$BENCH/gsettings.mode"
  round=1
  while [ "$round" -le "$ROUNDS" ]; do
    bench_vantrel HOME=/nonexistent -- https://example.test/ --json --probe-timeout 1 >"$OUT" 2>"$BENCH/err"
    code=$?
    case $code in
      0 | 4 | 5) ;;
      *) fail "$1, round $round: vantrel ended with $code and said: $(cat "$BENCH/err")" ;;
    esac
    gnome=$(l2 "$OUT" '[s["detail"] for s in stacks if s["stack"] == "gnome"]' 2>&1)
    case $gnome in
      *"$2"*) ;;
      *) fail "$1, round $round: the GNOME lens: got $gnome, want one that says $2" ;;
    esac
    bench_until "$1, round $round: the sleeps gsettings started to end" no_sleep
    round=$((round + 1))
  done
}

case_of silent "was stopped before it answered"
case_of keeper "left its output open after it was gone"
finish
