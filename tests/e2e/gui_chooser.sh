#!/bin/sh
# The save dialog's folder chooser on a screen smaller than its usual size:
# it and its confirm button stay on the screen.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
DESKTOP_SCREEN=800x600 desktop_start

# on_screen NAME ROLE: the object lies wholly on the 800x600 screen.
on_screen() {
  set -- $(a11y extents "$1" "$2")
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le 800 ] && [ $(($2 + $4)) -le 600 ]
}

gui_start chooser
gui_window
a11y type "What should Vantrel reach?" http://127.0.0.1:9/ :: press Diagnose "push button" :: wait "Save report" "push button"
a11y press "Save report" "push button" :: press HTML "push button" :: wait "Save the report as HTML"
# A press through the screen reader would wait for the chooser to close.
set -- $(a11y extents Choose "push button")
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
a11y wait "Use this folder" "push button"
chooser=$(xdotool search --all --onlyvisible --pid "$GUI_PID" --name '^The folder to save the report in$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$chooser")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 800 ] && [ $((Y + HEIGHT)) -le 600 ] ||
  fail "the chooser, ${WIDTH}x$HEIGHT at $X,$Y, runs off the screen"
on_screen "Use this folder" "push button" ||
  fail "the chooser's Use this folder is off the screen: $(a11y extents "Use this folder" "push button")"
[ -n "$chooser" ] && xdotool key --window "$chooser" Escape
a11y wait "Save the report as HTML"
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code" "$GUI_CODE" 0
finish
