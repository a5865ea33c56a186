#!/bin/sh
# Saving a report from the window on a desktop: the menu of save forms, the
# dialog's answers, and what each save run of vantrel gets, through a vantrel
# that logs every save (lib/save_vantrel.sh) before the real one answers.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start
target=http://127.0.0.1:9/

# app NAME MODE: a folder holding vantrel-gui and the logging vantrel.
app() {
  mkdir -p "$BENCH/$1/log"
  cp "$VANTREL_BUILD/vantrel-gui" "$BENCH/$1/"
  cp "$VANTREL_BUILD/vantrel" "$BENCH/$1/vantrel-real"
  cp "$BENCH_LIB/save_vantrel.sh" "$BENCH/$1/vantrel"
  echo "$2" >"$BENCH/$1/mode"
}

# report: a diagnosis of the target, up to the report screen.
report() {
  a11y type "What should Vantrel reach?" "$target"
  a11y press Diagnose "push button"
  a11y wait "Save report" "push button"
}

# dialog FORM: Save report's menu, then FORM's dialog.
dialog() {
  a11y press "Save report" "push button"
  a11y press "$1" "push button"
  a11y wait "Save the report as $1"
}

box() { a11y text "$1" text; }
set_box() { a11y set "$1" "$2" text; }

# said TEXT: the dialog comes to show TEXT.
said() { a11y wait "$1" || fail "the dialog never said \"$1\""; }

# The sleeper first, so that its 30 s run alongside everything else.
app sleeper sleep
GUI_BIN=$BENCH/sleeper/vantrel-gui gui_start sleeper
gui_window
report
dialog HTML
a11y press Save "push button"
sleeper=$GUI_PID

app a real
mkdir "$BENCH/reports"
GUI_BIN=$BENCH/a/vantrel-gui gui_start a
gui_window
before=$(date -u +%Y%m%dT%H%M%SZ)
report
after=$(date -u +%Y%m%dT%H%M%SZ)
a11y press "Save report" "push button"
a11y wait Markdown "push button"
check "save forms" "$(a11y names | sed -n 's/^push button	\(HTML\|Markdown\|JSON\)$/\1/p' | tr '\n' ,)" \
  "HTML,Markdown,JSON,"
a11y press HTML "push button"
a11y wait "Save the report as HTML"
check "first folder" "$(box Folder)" "$BENCH/home"
name=$(box Name)
check "suggested name" "$(a11y selected Name text)" "$name"
case $name in
vantrel-127.0.0.1-*Z.html) ;;
*) fail "suggested name $name" ;;
esac
at=${name#vantrel-127.0.0.1-}
at=${at%.html}
printf '%s\n' "$before" "$at" "$after" | sort -c 2>/dev/null || fail "$at is not the run's start ($before to $after)"
shot gui_save_dialog

# Saved: the run gets the form, the path and the report as the diagnosis
# printed it.
set_box Folder "$BENCH/reports"
a11y press Save "push button"
said Saved
a11y wait "$BENCH/reports/$name"
check "save arguments" "$(cat "$BENCH/a/log/0.args")" "--from=-
--format=html
--out=$BENCH/reports/$name"
cmp -s "$BENCH/a/log/0.in" "$BENCH/a/diagnosis.out" || fail "standard input differs from the diagnosis's output"
head -1 "$BENCH/reports/$name" | grep -q '^<!DOCTYPE html>' || fail "$name is not an HTML page"
shot gui_save_saved
a11y press Close "push button"

# The same name again: asked once, then replaced; the folder is remembered.
dialog HTML
check "folder after a save" "$(box Folder)" "$BENCH/reports"
a11y press Save "push button"
said "$name is already in this folder"
a11y press Replace "push button"
said Saved
check "replace arguments" "$(cat "$BENCH/a/log/1.args")" "$(cat "$BENCH/a/log/0.args")"

# Refused before anything runs.
a11y press Close "push button"
dialog HTML
set_box Name con
a11y press Save "push button"
said "con.html is a name Windows keeps for a device, so no file can be called that."
set_box Name x
set_box Folder reports
a11y press Save "push button"
said "The folder has to be a whole path, the way Choose gives it."

# A rename that the system refuses, in vantrel's own words.
echo old >"$BENCH/reports/busy.html"
echo mounted >"$BENCH/over"
mount --bind "$BENCH/over" "$BENCH/reports/busy.html"
set_box Folder "$BENCH/reports"
set_box Name busy
a11y press Save "push button"
said "busy.html is already in this folder"
a11y press Replace "push button"
a11y wait "The report was not saved"
grep -q "^vantrel: moving the finished report to $BENCH/reports/busy.html: rename .*: device or resource busy\$" \
  "$BENCH/a/log/2.err" || fail "vantrel said: $(cat "$BENCH/a/log/2.err")"
said "$(sed -n '1s/^vantrel: m\(.*\)$/M\1./p' "$BENCH/a/log/2.err")"

# Failures vantrel reports only by its exit code or on standard error.
echo exit6 >"$BENCH/a/mode"
set_box Name six
a11y press Save "push button"
said "vantrel ended with exit code 6 (IO) without writing it."
echo writing >"$BENCH/a/mode"
a11y press Save "push button"
said "Writing x failed."
check "Save usable after a failure" "$(a11y enabled Save "push button")" yes
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code after the saves" "$GUI_CODE" 0

# A new window starts its dialog at the folder of the last save.
GUI_BIN=$BENCH/a/vantrel-gui gui_start b
gui_window
report
dialog JSON
check "folder after a restart" "$(box Folder)" "$BENCH/reports"
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code" "$GUI_CODE" 0

# The sleeper's save was stopped at 30 s, and its vantrel is gone.
GUI_PID=$sleeper
stopped() { a11y names | grep -qF "vantrel was still writing it 30 s later, so the window stopped it."; }
bench_until "the sleeper's save to stop" stopped
kill -0 "$(cat "$BENCH/sleeper/log/0.pid")" 2>/dev/null && fail "the sleeping vantrel still runs"
check "sleeper's arguments" "$(sed -n 2p "$BENCH/sleeper/log/0.args")" "--format=html"
gui_window
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code after a stopped save" "$GUI_CODE" 0

finish
