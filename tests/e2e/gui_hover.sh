#!/bin/sh
# Tool-list entries under the real pointer on a desktop (gui_hover.py's
# steps): an entry redrawn under the pointer by a click still loses its hover
# face when the pointer leaves, so only the chosen entry looks chosen.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start

gui_start hover
gui_window
a11y press Tools "page tab" :: wait "CSR decoder" "push button" || fail "the Tools place"
xdotool windowactivate --sync "$GUI_WID" || fail "the window takes the pointer"
/usr/bin/python3 "$(dirname "$BENCH_LIB")/gui_hover.py" "$GUI_PID" || fail "the entries left behind"
shot gui_hover
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code" "$GUI_CODE" 0
finish
