#!/bin/sh
# Without a display the window says why in one sentence and exits 1, never
# with the toolkit's abort (134).
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_tmp
mkdir "$BENCH/home"
said="The window could not be opened: the graphics toolkit was not given one. The toolkit said: could not connect to display"

for display in "" :97; do
  env -i PATH=/usr/bin:/bin HOME="$BENCH/home" ${display:+DISPLAY=$display} \
    "$VANTREL_BUILD/vantrel-gui" >"$BENCH/out" 2>"$BENCH/err"
  check "exit code without display ${display:-(none)}" "$?" 1
  line=$(grep -F "$said" "$BENCH/err")
  [ -n "$line" ] || fail "no refusal for ${display:-no display}: $(cat "$BENCH/err")"
  case $line in "$said"*) ;; *) fail "refusal does not begin the line: $line" ;; esac
  if [ -n "$display" ]; then
    case $line in *"$said $display."*) ;; *) fail "refusal does not name $display: $line" ;; esac
  fi
  check "standard output" "$(cat "$BENCH/out")" ""
done

# The renderer switch says its line before the refusal.
env -i PATH=/usr/bin:/bin HOME="$BENCH/home" DISPLAY=:97 "$VANTREL_BUILD/vantrel-gui" --software-gl \
  >/dev/null 2>"$BENCH/err"
check "exit code with --software-gl" "$?" 1
check "first line with --software-gl" "$(head -1 "$BENCH/err")" \
  "No software renderer ships for this system, so --software-gl changes nothing here."
finish
