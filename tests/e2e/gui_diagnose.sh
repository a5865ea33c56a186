#!/bin/sh
# Diagnosing from the window, with a fake vantrel beside a copy of
# vantrel-gui: the arguments and standard input it is given, the running
# screen and Cancel, every problem screen word for word, the window's own
# deadline, a German locale's numbers, and the child ending with the window.
# Windows run side by side, so the deadline's 31 s pass while the others'
# cases run.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start

APP=$BENCH/app
mkdir "$APP"
cp "$VANTREL_BUILD/vantrel-gui" "$APP/"
GUI_BIN=$APP/vantrel-gui
# Two reports that read: one of another version, one whose exit code is not
# the process's.
python3 - "$VANTREL_SOURCE/internal/gui/model/example_report.json" "$APP" <<'EOF'
import json
import sys

report = json.load(open(sys.argv[1]))
assert report["verdict"]["exit_code"] == 4
for name, version in (("exit4", "0.3.0"), ("old", "0.2.9")):
    report["tool"]["version"] = version
    json.dump(report, open(f"{sys.argv[2]}/{name}.json", "w"))
EOF
# Logs what it was asked under the host's name, then does what the host
# names.
cat >"$APP/vantrel" <<'EOF'
#!/bin/sh
here=$(dirname "$0")
for last; do :; done
host=${last#https://}
host=${host%%/*}
printf '%s\n' "$@" >"$here/$host.args"
readlink /proc/self/fd/0 >"$here/$host.stdin"
echo $$ >"$here/$host.pid"
case $host in
refused.example) echo "vantrel: --timeout must be a number of seconds" >&2; exit 2 ;;
crashed.example) exit 1 ;;
old.example) cat "$here/old.json" ;;
exit.example) cat "$here/exit4.json" ;;
lines.example)
  i=1
  while [ $i -le 25 ]; do echo "line $i" >&2; i=$((i + 1)); done
  exit 1 ;;
long.example) head -c 34603008 /dev/zero ;;
*) exec sleep 600 ;;
esac
EOF
chmod 755 "$APP/vantrel"

alive() {
  state=$(sed -n 's/^[0-9]* ([^)]*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}
gone() { ! alive "$1"; }
child() {
  bench_until "vantrel to be asked about $1" test -s "$APP/$1.pid"
  cat "$APP/$1.pid"
}
now_ns() { date +%s%N; }
# Steps through the screen reader that must all work ("::" between them);
# a failure counts.
ask() { a11y "$@" >/dev/null || fail "a11y $*"; }
says() {
  grep -qxF "$2" "$BENCH/$1.names" || fail "$1 does not say: $2"
}
ADDRESS="What should Vantrel reach?"

# The window's deadline: a limit of 1 s, so stopped 31 s later. It runs on
# in a window of its own while the cases below run.
gui_start overran
gui_window
OVERRAN=$GUI_PID
ask press Options :: set "Time limit" 1 :: set "$ADDRESS" https://overrun.example/ :: \
  press Diagnose "push button"
OVERRAN_CHILD=$(child overrun.example)

# A German window writes the limit with a point, and closing it during the
# run ends the run.
if [ -e "$VANTREL_BUILD/locale/de_DE.UTF-8/LC_NUMERIC" ]; then
  GUI_ENV="LOCPATH=$VANTREL_BUILD/locale LC_ALL=de_DE.UTF-8" gui_start german
else
  echo "note: no German locale was built, so the limit is read under C" >&2
  gui_start german
fi
gui_window
ask press Options :: set "Time limit" 2.5 :: set "$ADDRESS" https://german.example/ :: \
  press Diagnose "push button" :: match "[0-9]+ s of the 2[.]5 s limit"
pid=$(child german.example)
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code when closed during a run" "$GUI_CODE" 0
gone "$pid" || fail "the child of a closed window still runs"

# The plain case: the address and Return. The time shows, then counts. (That
# it reads 0 s at once the offscreen tests show: a screen reader's walk over
# the window may take longer than that second under load.)
gui_start plain
gui_window
PLAIN=$GUI_PID
xdotool windowactivate --sync "$GUI_WID"
first=$(a11y set "$ADDRESS" "  https://127.0.0.1:8443/  " :: key Return :: wait Diagnosing :: \
  match "[0-9]+ s of the 60 s limit") || fail "no running screen after Return"
counted() { [ "$(a11y match "[0-9]+ s of the 60 s limit" | cut -d' ' -f1)" -gt "${first%% *}" ]; }
bench_until "the time to count on from $first" counted
shot gui_running
pid=$(child 127.0.0.1:8443)
check "arguments of a plain run" "$(tr '\n' ' ' <"$APP/127.0.0.1:8443.args")" "--json -- https://127.0.0.1:8443/ "
check "standard input of a diagnosis" "$(cat "$APP/127.0.0.1:8443.stdin")" /dev/null
pressed=$(a11y pressed Cancel) || fail "Cancel could not be pressed"
bench_until "the child to end after Cancel" gone "$pid"
took=$((($(now_ns) - pressed) / 1000000))
[ "$took" -lt 1000 ] || fail "Cancel took $took ms to end the child"
check "the form after Cancel: the address as typed, focused" \
  "$(a11y text "$ADDRESS" :: focused "$ADDRESS" text | tr '\n' ,)" "  https://127.0.0.1:8443/  ,yes,"

# Every option.
ask press Options :: set "PAC script" http://127.0.0.1:9/proxy.pac :: set "Time limit" " 30 " :: \
  set "Layer time limit" 5 :: press "Mask names" "check box" :: \
  set "$ADDRESS" https://options.example/ :: press Diagnose "push button"
pid=$(child options.example)
check "arguments with every option" "$(tr '\n' ' ' <"$APP/options.example.args")" \
  "--json --pac-url=http://127.0.0.1:9/proxy.pac --timeout=30 --probe-timeout=5 --redact -- https://options.example/ "
check "time limit after Cancel" "$(a11y press Cancel :: text "Time limit")" " 30 "
bench_until "the child to end after Cancel" gone "$pid"

# Problem screens, word for word: the case, its title, and the lines the
# screen reads besides it.
problem() {
  case=$1
  title=$2
  shift 2
  a11y set "$ADDRESS" "https://$case.example/" :: press Diagnose "push button" :: wait "$title" :: \
    names :: press Back >"$BENCH/$case.names" || fail "no problem screen for $case"
  says "$case" "label	$title"
  for line; do says "$case" "$line"; done
}
UNREADABLE="vantrel wrote a report this window cannot read"
UNREADABLE_TODO="label	Run the same address in a terminal with vantrel --json to see what it writes, and report it on GitHub."
CRASHED_TODO="label	Run it again. If it stops again, the same command in a terminal shows the same message."
problem refused "vantrel did not accept this" \
  "label	What vantrel printed" "label	vantrel: --timeout must be a number of seconds" \
  "label	Change the address or the options and try again."
problem crashed "vantrel stopped without a report" \
  "label	The run ended with exit code 1 (RUNTIME) before it wrote a report, so there is nothing to show." \
  "$CRASHED_TODO"
problem old "vantrel beside this window is another version" \
  "label	This window is 0.3.0 and the vantrel beside it says 0.2.9. A report of another version is not drawn, so nothing on screen can be wrong." \
  "label	Unpack the whole download again, so both programs come from one release."
problem exit "$UNREADABLE" \
  "label	The report says the run ended with exit code 4, and the program ended with 0." "$UNREADABLE_TODO"
problem long "$UNREADABLE" "label	The report is longer than 32 MB, the most this window reads." "$UNREADABLE_TODO"
problem lines "vantrel stopped without a report" "label	line 1" "line 20" \
  "(the rest is longer than this window shows)" "$CRASHED_TODO"
grep -qx "line 21" "$BENCH/lines.names" && fail "more than 20 lines of standard error shown"
for case in crashed old exit long; do
  grep -q "^label	What vantrel printed" "$BENCH/$case.names" && fail "$case shows a printed excerpt"
done

chmod 644 "$APP/vantrel"
problem notstarted "vantrel beside this window did not start" \
  "label	The system did not start $APP/vantrel: permission denied." \
  "label	Check that this account may run the file, or unpack the whole download again."
mv "$APP/vantrel" "$APP/vantrel.away"
problem missing "vantrel is missing beside this window" \
  "label	The window runs the vantrel program that came with it, from its own folder, and $APP/vantrel is not there." \
  "label	Unpack the whole download again, so both programs stand in one folder."
mv "$APP/vantrel.away" "$APP/vantrel"
chmod 755 "$APP/vantrel"

# A window killed outright takes its child along.
ask set "$ADDRESS" https://killed.example/ :: press Diagnose "push button"
pid=$(child killed.example)
kill -KILL "$PLAIN"
wait "$PLAIN" 2>/dev/null
bench_until "the child of a killed window to end" gone "$pid"

GUI_PID=$OVERRAN
overran() { a11y wait "vantrel did not finish in time" :: names >"$BENCH/overran.names"; }
bench_until "the problem screen of the deadline" overran
says overran "label	It was still running 30 s after its 1 s limit, so the window stopped it."
says overran "label	Run it again. If it stops again, the same address in a terminal shows where vantrel waits."
bench_until "the child past its deadline to end" gone "$OVERRAN_CHILD"
shot gui_problem
gui_window
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code after the deadline" "$GUI_CODE" 0
finish
