#!/bin/sh
# The gallery in a real window on a desktop (Xvfb and a window manager, as
# the window's tests have it): build/gui_gallery_bench's figures, RUNS runs
# (3 by default), with the machine's load before the first. Run by hand:
#   VANTREL_BUILD=build VANTREL_SOURCE=. sh tests/bench/gui_gallery.sh [RUNS]
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
run=1
while [ "$run" -le "${1:-3}" ]; do
  GUI_BIN=$VANTREL_BUILD/gui_gallery_bench gui_start "gallery$run"
  gui_ended
  echo "run $run (exit $GUI_CODE):"
  cat "$BENCH/gallery$run.out" "$BENCH/gallery$run.err"
  run=$((run + 1))
done
