# A desktop for the window's tests, inside the bench (source netbench.sh and
# call bench_enter first): Xvfb on a free display, openbox as the window
# manager, a session bus with the accessibility bus behind it. Everything
# ends with the bench's PID namespace.
#
#   desktop_tmp                a /tmp of the bench's own over the real one,
#                              with no display socket of this machine in it
#   desktop_start              desktop_tmp, then a desktop: sets DISPLAY and
#                              DBUS_SESSION_BUS_ADDRESS; the screen is
#                              DESKTOP_SCREEN (WxH), 1600x1000 when unset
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

# A layer over the real /tmp, not an empty folder in its place, so that a
# checkout or build under /tmp stays in view.
desktop_tmp() {
  bench_writable /tmp
  bench_dir /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
}

desktop_start() {
  desktop_tmp
  Xvfb -displayfd 3 -screen 0 "${DESKTOP_SCREEN:-1600x1000}x24" -nolisten tcp 3>"$BENCH/display" 2>"$BENCH/xvfb.err" &
  bench_until "Xvfb to take a display" grep -q '^[0-9]' "$BENCH/display"
  DISPLAY=:$(cat "$BENCH/display")
  export DISPLAY
  mkdir -m 700 "$BENCH/run" "$BENCH/home"
  # What the bus starts (the accessibility bus among them) keeps its sockets
  # in the bench: under the real home they would meet other benches'.
  XDG_RUNTIME_DIR=$BENCH/run HOME=$BENCH/home dbus-daemon --session --fork --address="unix:path=$BENCH/bus" --print-pid >"$BENCH/bus.pid" || exit 1
  DBUS_SESSION_BUS_ADDRESS="unix:path=$BENCH/bus"
  export DBUS_SESSION_BUS_ADDRESS
  XDG_RUNTIME_DIR=$BENCH/run HOME=$BENCH/home openbox --sm-disable >"$BENCH/openbox.out" 2>&1 &
  bench_until "openbox to manage the display" wmctrl -m >/dev/null 2>&1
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
