#!/bin/sh
# The window left alone on a desktop: the share of one core it uses over 20 s
# (user and system time from /proc), after it has shown its start screen.
# Run by hand with the build folder:
#   VANTREL_BUILD=build VANTREL_SOURCE=. sh tests/bench/gui_idle_cpu.sh
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start
gui_start idle
gui_window
ticks() { awk '{ print $14 + $15 }' "/proc/$GUI_PID/stat"; }
span=${SPAN:-20}
before=$(ticks)
sleep "$span"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$span" \
  'BEGIN { printf "idle window: %.2f%% of one core over %d s (%d ticks at %d Hz)\n", 100 * t / hz / s, s, t, hz }'
kill -INT "$GUI_PID"
gui_ended 2
