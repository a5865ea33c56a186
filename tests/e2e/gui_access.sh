#!/bin/sh
# The window as a screen reader hears it (AT-SPI): the address box by its
# label, the places and the options fold with their states, the running
# time told as it counts, every row of the report's rail and trust matrix
# named by its whole line, the focus on the verdict's layer, and a tool's
# box that takes no more through the screen reader than from the keys.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start
SOURCE=$(dirname "$BENCH_LIB")/../..

# A copy of the window beside a vantrel that runs until it is stopped while
# $BENCH/hold exists, and otherwise prints the example report.
mkdir "$BENCH/fake"
cp "$VANTREL_BUILD/vantrel-gui" "$BENCH/fake/"
jq '.tool.version = "0.3.0"' "$SOURCE/internal/gui/model/example_report.json" >"$BENCH/report.json" || exit 1
cat >"$BENCH/fake/vantrel" <<EOF2
#!/bin/sh
[ -e "$BENCH/hold" ] && exec sleep 600
cat "$BENCH/report.json"
exit 4
EOF2
chmod +x "$BENCH/fake/vantrel"
BOX="What should Vantrel reach?"
ask() { a11y "$@" >/dev/null || fail "a11y $*"; }

GUI_BIN=$BENCH/fake/vantrel-gui gui_start access
gui_window
ask wait "$BOX"
check "the chosen place" "$(a11y states Diagnose "page tab")" "selectable,selected"
check "the other place" "$(a11y states Tools "page tab")" "selectable"
check "the options, folded" "$(a11y states Options "push button")" "expandable"
ask press Options
check "the options, open" "$(a11y states Options "push button")" "expandable,expanded"

# The running time is told as it counts, not only when asked.
touch "$BENCH/hold"
told=$(a11y set "$BOX" https://example.com/ :: press Diagnose "push button" :: told "[1-9][0-9]* s of the 60 s limit") ||
  fail "the running time was never told"
echo "told: $told"
check "focus while running" "$(a11y focused Cancel "push button")" yes
ask press Cancel "push button" :: wait "Diagnose a connection"
rm "$BENCH/hold"

ask press Diagnose "push button" :: wait "Report for"
a11y names >"$BENCH/report.names"
jq -r '.layers[] | "\(.id) \(.name), \(.status), \(if (.detail // "") != "" then .detail else (.reason // "") end)"' \
  "$BENCH/report.json" >"$BENCH/rail.want"
grep '^push button	L[0-5] ' "$BENCH/report.names" | cut -f2 >"$BENCH/rail.got"
check "the rail's entries" "$(cat "$BENCH/rail.got")" "$(cat "$BENCH/rail.want")"
verdict=$(sed -n 6p "$BENCH/rail.want")
check "the verdict's layer" "$(a11y states "$verdict" "push button")" "selectable,selected,focused"
check "another layer" "$(a11y states "$(sed -n 1p "$BENCH/rail.want")" "push button")" "selectable"

jq -r '.layers[5].findings[] | select(.kind == "trust_store") | .trust_store |
  "\(.runtime) \(.instance): \(if .not_assessed then "not assessed" elif .trusts_presented_chain then "trusts" else "does not trust" end)"' \
  "$BENCH/report.json" >"$BENCH/matrix.want"
grep -E '^push button	.*: (trusts|does not trust|not assessed)$' "$BENCH/report.names" | cut -f2 >"$BENCH/matrix.got"
check "the matrix's rows" "$(cat "$BENCH/matrix.got")" "$(cat "$BENCH/matrix.want")"
check "push buttons named twice on the report" \
  "$(grep '^push button	' "$BENCH/report.names" | sort | uniq -d | tr '\n' '|')" ""
python=$(grep '^python ' "$BENCH/matrix.want")
check "a row with a fix, closed" "$(a11y states "$python" "push button")" "expandable"
ask press "$python" "push button"
check "a row with a fix, open" "$(a11y states "$python" "push button")" "expandable,expanded"

# 33 000 bytes put in through the screen reader meet the box's limit first.
ask press Tools "page tab" :: wait Certificates
big=$(head -c 33000 /dev/zero | tr '\0' a)
ask set Certificates "$big"
ask wait "This box takes at most 32 KiB, so that was not put in. The command line reads up to 256 KiB from a file: vantrel tool cert --file <file>"
check "the certificate box after a long insertion" "$(a11y text Certificates)" ""
ask set Certificates "-----BEGIN"
check "the certificate box after a short one" "$(a11y text Certificates)" "-----BEGIN"

shot gui_access
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code" "$GUI_CODE" 0
finish
