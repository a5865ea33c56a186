#!/bin/sh
# The Tools place on a desktop (the steps are gui_tools.py's): the list and
# its search, what a tool run hands vantrel and what the page makes of each
# answer, a run stopped at its 20 s, a paste too long for a box, Clear, and
# a JWT decoded by the real vantrel. A fake vantrel beside a copy of the
# window logs each run and answers by what the request holds.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start

mkdir "$BENCH/fake" "$BENCH/runs"
cp "$VANTREL_BUILD/vantrel-gui" "$BENCH/fake/"
sed -e "s|@RUNS@|$BENCH/runs|g" -e "s|@REAL@|$VANTREL_BUILD/vantrel|g" "$BENCH_LIB/fake_tools.sh" >"$BENCH/fake/vantrel"
chmod +x "$BENCH/fake/vantrel"
token=$(/usr/bin/python3 -B -c "import sys; sys.path.insert(0, sys.argv[1]); import token_maker as t
print(t.hs256({'alg': 'HS256', 'typ': 'JWT'}, {'sub': 'someone', 'iat': t.now()}))" "$BENCH_LIB")

GUI_BIN=$BENCH/fake/vantrel-gui gui_start tools
gui_window
/usr/bin/python3 "$(dirname "$BENCH_LIB")/gui_tools.py" "$GUI_PID" "$BENCH" "$GUI_WID" "$token" ||
  fail "the steps in the window"
shot gui_tools
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code" "$GUI_CODE" 0
finish
