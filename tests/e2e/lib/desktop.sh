# A desktop for the window's tests, inside the bench (source netbench.sh and
# call bench_enter first): Xvfb on a free display, openbox as the window
# manager, a session bus with the accessibility bus behind it. Everything
# ends with the bench's PID namespace.
#
#   desktop_tmp                a /tmp of the bench's own over the real one,
#                              with no display socket of this machine in it
#   desktop_server WxH...      desktop_tmp, then Xvfb with one screen of each
#                              size: DESKTOP_SERVER (":N"), DISPLAY its first
#                              screen, DESKTOP_XVFB its pid
#   desktop_wm [NAME]          openbox on DISPLAY, its output in
#                              $BENCH/NAME.out (openbox.out); waits until it
#                              manages the screen
#   desktop_start              a desktop: desktop_server, a session bus
#                              (DBUS_SESSION_BUS_ADDRESS) and desktop_wm; the
#                              screen is DESKTOP_SCREEN (WxH), 1600x1000 when
#                              unset
#   gui_start NAME [ARGS]      vantrel-gui in the background under env -i;
#                              GUI_PID, its output in $BENCH/NAME.out and .err;
#                              GUI_BIN runs another copy, GUI_ENV adds
#                              VAR=value words to its environment
#   gui_window                 waits for the window "Vantrel": GUI_WID
#   gui_ended                  waits for GUI_PID to end, at most a minute (on
#                              a loaded machine a window takes seconds to
#                              take its parts down); GUI_CODE is its exit
#                              code, or "running"
#   a11y COMMAND ARGS          atspi.py on GUI_PID (reads and presses as a
#                              screen reader does)
#   shot NAME                  a screenshot of the display, kept as
#                              $VANTREL_BUILD/NAME.png
#
# A wait for Xvfb or openbox ends the script at once, with what they wrote,
# when either has ended.

# A layer over the real /tmp, not an empty folder in its place, so that a
# checkout or build under /tmp stays in view.
desktop_tmp() {
  bench_writable /tmp
  bench_dir /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
}

# Xvfb compiles its keymap into /var/lib/xkb under a name from its display
# number, which is the same in every bench: in a shared folder a server
# started or reset while another bench's removes that file dies.
desktop_server() {
  desktop_tmp
  bench_dir /var/lib/xkb
  mkdir -p -m 700 "$BENCH/run" "$BENCH/home"
  screens=""
  n=0
  for size; do
    screens="$screens -screen $n ${size}x24"
    n=$((n + 1))
  done
  # Emptied first: the wait could read an earlier server's number before
  # the new one's redirection empties it.
  : >"$BENCH/display"
  # -noreset: a server that resets as its last client leaves drops the
  # client connecting at that moment, as openbox was beside wmctrl's tries.
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 $screens -nolisten tcp -noreset 3>"$BENCH/display" 2>"$BENCH/xvfb.err" &
  DESKTOP_XVFB=$!
  bench_until "Xvfb to take a display" desktop_has_display
  DESKTOP_SERVER=:$(cat "$BENCH/display")
  DISPLAY=$DESKTOP_SERVER
  export DISPLAY
}

desktop_wm() {
  desktop_log=$BENCH/${1:-openbox}.out
  XDG_RUNTIME_DIR=$BENCH/run HOME=$BENCH/home openbox --sm-disable >"$desktop_log" 2>&1 &
  DESKTOP_WM=$!
  bench_until "openbox to manage $DISPLAY" desktop_managed
}

desktop_start() {
  desktop_server "${DESKTOP_SCREEN:-1600x1000}"
  # What the bus starts (the accessibility bus among them) keeps its sockets
  # in the bench: under the real home they would meet other benches'.
  XDG_RUNTIME_DIR=$BENCH/run HOME=$BENCH/home dbus-daemon --session --fork --address="unix:path=$BENCH/bus" --print-pid >"$BENCH/bus.pid" || exit 1
  DBUS_SESSION_BUS_ADDRESS="unix:path=$BENCH/bus"
  export DBUS_SESSION_BUS_ADDRESS
  desktop_wm
}

desktop_has_display() {
  grep -q '^[0-9]' "$BENCH/display" && return 0
  desktop_alive "$DESKTOP_XVFB" Xvfb "$BENCH/xvfb.err"
  return 1
}

desktop_managed() {
  wmctrl -m >/dev/null 2>&1 && return 0
  desktop_alive "$DESKTOP_XVFB" Xvfb "$BENCH/xvfb.err"
  desktop_alive "$DESKTOP_WM" openbox "$desktop_log"
  return 1
}

# desktop_alive PID NAME LOG: ends the script saying what NAME wrote when it
# has ended.
desktop_alive() {
  kill -0 "$1" 2>/dev/null && return 0
  echo "bench: $2 ended, saying:" >&2
  cat "$3" >&2
  exit 1
}

gui_start() {
  name=$1
  shift
  # shellcheck disable=SC2086
  env -i PATH="${GUI_PATH:-/usr/bin:/bin}" HOME="$BENCH/home" XDG_RUNTIME_DIR="$BENCH/run" \
    DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ${GUI_ENV:-} \
    "${GUI_BIN:-$VANTREL_BUILD/vantrel-gui}" "$@" >"$BENCH/$name.out" 2>"$BENCH/$name.err" &
  GUI_PID=$!
}

gui_has_window() { GUI_WID=$(xdotool search --all --onlyvisible --pid "$GUI_PID" --name '^Vantrel$' 2>/dev/null | head -1) && [ -n "$GUI_WID" ]; }
gui_window() { bench_until "the window Vantrel" gui_has_window; }

gui_ended() {
  bench_now
  bench_deadline=$((bench_t + 6000))
  while kill -0 "$GUI_PID" 2>/dev/null; do
    bench_now
    [ "$bench_t" -lt "$bench_deadline" ] || break
    sleep 0.01
  done
  if kill -0 "$GUI_PID" 2>/dev/null; then
    GUI_CODE=running
    kill -KILL "$GUI_PID"
  fi
  wait "$GUI_PID"
  code=$?
  [ "${GUI_CODE:-}" = running ] || GUI_CODE=$code
}

a11y() { /usr/bin/python3 "$BENCH_LIB/atspi.py" "$GUI_PID" "$@"; }

shot() { import -display "$DISPLAY" -window root "$VANTREL_BUILD/$1.png" 2>/dev/null || fail "no screenshot $1"; }
