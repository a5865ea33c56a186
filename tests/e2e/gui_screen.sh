#!/bin/sh
# The window on screens smaller than it wants: on each screen of one X
# server, with a window manager that frames it, the whole framed window lies
# on the screen, centred, as large as fits.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
DBUS_SESSION_BUS_ADDRESS=
desktop_server 1280x800 800x600

# framed: the window's frame on the screen as "x y width height", from the
# client's place and the extents the window manager says it added.
framed() {
  eval "$(xdotool getwindowgeometry --shell "$GUI_WID")"
  extents=$(xprop -id "$GUI_WID" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  [ -n "$extents" ] || return 1
  set -- $extents
  echo "$((X - $1)) $((Y - $3)) $((WIDTH + $1 + $2)) $((HEIGHT + $3 + $4))"
}
# fits W H: the frame lies wholly on a W x H screen, centred to a pixel.
fits() {
  f=$(framed) || return 1
  set -- $f "$1" "$2"
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$5" ] && [ $(($2 + $4)) -le "$6" ] &&
    [ $((($5 - $3) / 2 - $1)) -le 1 ] && [ $(($1 - ($5 - $3) / 2)) -le 1 ] &&
    [ $((($6 - $4) / 2 - $2)) -le 1 ] && [ $(($2 - ($6 - $4) / 2)) -le 1 ]
}

for screen in "0 1280 800 1240" "1 800 600"; do
  set -- $screen
  DISPLAY=$DESKTOP_SERVER.$1
  desktop_wm "openbox.$1"
  gui_start screen$1
  gui_window
  bench_until "the window to fit the $2x$3 screen" fits "$2" "$3"
  [ -n "${4:-}" ] && check "width on the $2x$3 screen" "$(xdotool getwindowgeometry --shell "$GUI_WID" | sed -n 's/^WIDTH=//p')" "$4"
  shot gui_screen_$2x$3
  wmctrl -i -c "$GUI_WID"
  gui_ended
  check "exit code on the $2x$3 screen" "$GUI_CODE" 0
done
finish
