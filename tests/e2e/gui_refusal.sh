#!/bin/sh
# Without a display the window says why in one line and exits 1, never
# with the toolkit's abort (134).
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_tmp
mkdir "$BENCH/home"
said="The window could not be opened: the graphics toolkit was not given one. The toolkit said: could not connect to display"
rest="The window needs a graphical session (X11, or Wayland with XWayland); a terminal over ssh without X forwarding has none. The vantrel command line in the same folder needs no graphics and diagnoses the same way - run \"vantrel --help\"."

# Standard error is the refusal and nothing else: what the toolkit said is
# quoted in it, never printed on its own.
for display in "" :97; do
  env -i PATH=/usr/bin:/bin HOME="$BENCH/home" ${display:+DISPLAY=$display} \
    "$VANTREL_BUILD/vantrel-gui" >"$BENCH/out" 2>"$BENCH/err"
  check "exit code without display ${display:-(none)}" "$?" 1
  check "standard error without display ${display:-(none)}" "$(cat "$BENCH/err")" \
    "$said${display:+ $display}. $rest"
  check "lines of standard error without display ${display:-(none)}" "$(wc -l <"$BENCH/err")" 1
  check "standard output" "$(cat "$BENCH/out")" ""
done

# The renderer switch says its line before the refusal.
env -i PATH=/usr/bin:/bin HOME="$BENCH/home" DISPLAY=:97 "$VANTREL_BUILD/vantrel-gui" --software-gl \
  >/dev/null 2>"$BENCH/err"
check "exit code with --software-gl" "$?" 1
check "first line with --software-gl" "$(head -1 "$BENCH/err")" \
  "No software renderer ships for this system, so --software-gl changes nothing here."
check "second and last line with --software-gl" "$(tail -n +2 "$BENCH/err")" "$said :97. $rest"
finish
