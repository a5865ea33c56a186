#!/bin/sh
# The report screen on a desktop. First with the real vantrel beside the
# window and a TLS server on loopback; then with a copy of the window whose
# vantrel prints prepared reports: the verdict's layer shown first, report
# texts read back as written, findings in one card per kind, Run again with
# the arguments of the run shown, and a large report on screen soon after
# vantrel ends.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start

# No runtime a trust probe would ask is within reach, so a run is quick.
mkdir "$BENCH/nobin"
bench_dir /usr/lib/jvm
tls_root root
tls_issue leaf root "/CN=127.0.0.1" "IP:127.0.0.1"
tls_serve server 127.0.0.1 8443 -cert "$BENCH/tls/leaf.pem" -key "$BENCH/tls/leaf.key"
target=https://127.0.0.1:8443/
bench_vantrel PATH="$BENCH/nobin" -- --json -- "$target" >"$BENCH/cli.json"
sentence=$(jq -r .verdict.sentence "$BENCH/cli.json")
[ -n "$sentence" ] || fail "vantrel --json wrote no verdict sentence"

# labels FILE: the texts a screen reader reads in the names of FILE, in order.
labels() { sed -n 's/^label	//p' "$1"; }
# after FILE TEXT COUNT: the COUNT labels after the first one that is TEXT.
after() { labels "$1" | awk -v text="$2" -v n="$3" 'seen && n-- > 0 { print } $0 == text { seen = 1 }' | tr '\n' '|'; }
has() { labels "$1" | grep -qxF -e "$2" || fail "$3: no label \"$2\""; }

GUI_PATH=$BENCH/nobin gui_start real
gui_window
a11y type "What should Vantrel reach?" "$target"
xdotool windowactivate --sync "$GUI_WID" key Return
a11y wait "Report for"
a11y names >"$BENCH/real.names"
shot gui_report_real
has "$BENCH/real.names" "$target" "real run"
has "$BENCH/real.names" "$sentence" "real run, the sentence vantrel --json writes"
names=$(labels "$BENCH/real.names" | sed -n '/^Layers$/,$p' |
  grep -xE 'Context|Name resolution|Proxy|TCP|TLS|Trust matrix' | head -6 | tr '\n' '|')
check "the rail" "$names" "Context|Name resolution|Proxy|TCP|TLS|Trust matrix|"
a11y press "New target" "push button"
a11y wait "Diagnose a connection"
check "the address after New target" "$(a11y text "What should Vantrel reach?")" "$target"
wmctrl -i -c "$GUI_WID"
gui_ended

# The copy of the window beside a vantrel that prints $BENCH/next.json and
# ends with its exit code, noting its arguments and when it ended.
mkdir "$BENCH/fake"
cp "$VANTREL_BUILD/vantrel-gui" "$BENCH/fake/"
cat >"$BENCH/fake/vantrel" <<EOF
#!/bin/sh
echo "\$*" >>"$BENCH/fake.args"
cat "$BENCH/next.json"
code=\$(cat "$BENCH/next.code")
date +%s.%N >"$BENCH/fake.ended"
exit "\$code"
EOF
chmod +x "$BENCH/fake/vantrel"
runs() { [ "$(wc -l <"$BENCH/fake.args")" -eq "$1" ]; }
next() {
  jq -c "$1" "$BENCH/cli.json" >"$BENCH/next.json" || exit 1
  jq .verdict.exit_code "$BENCH/next.json" >"$BENCH/next.code"
}

# The verdict on L4, whose findings are of the kinds A, B, A, one summary
# written as markup, and whose reason no table knows.
next '.verdict.layer = "L4" | .run.target = "https://fake.example/"
  | (.layers[] | select(.id == "L4")) |= (.reason = "odd_reason_word" | .detail = "three findings"
  | .findings = [{kind: "tls_handshake", summary: "<b>bold</b><img src=x>"},
                 {kind: "signing_authority", summary: "signed by Bench"},
                 {kind: "tls_handshake", summary: "second handshake"}])'
GUI_BIN=$BENCH/fake/vantrel-gui gui_start fake
gui_window
a11y type "What should Vantrel reach?" "https://typed.example/"
a11y press Diagnose "push button"
a11y wait "https://fake.example/"
a11y names >"$BENCH/fake.names"
shot gui_report_fake
labels "$BENCH/fake.names" | awk 'last == "TLS" && $0 == "L4" { page = 1 } { last = $0 } END { exit !page }' ||
  fail "the page of L4 is not shown first"
check "the L4 page" "$(after "$BENCH/fake.names" odd_reason_word 8)" \
  "three findings|TLS handshake|2|<b>bold</b><img src=x>|second handshake|Who signed the certificate|1|signed by Bench|"

a11y press "Run again" "push button"
bench_until "the second run" runs 2
a11y wait "https://fake.example/"
check "arguments of both runs" "$(tr '\n' '|' <"$BENCH/fake.args")" \
  "--json -- https://typed.example/|--json -- https://typed.example/|"

# About 1 MiB of findings on L0, a layer not shown first.
next '.verdict.layer = "L4" | .run.target = "https://big.example/"
  | (.layers[] | select(.id == "L0")) |= (.findings = [range(0; 2400)
  | {kind: "environment_variable", summary: ("VARIABLE_\(.) " + ("x" * 420))}])'
check "the large report's size" "$(($(wc -c <"$BENCH/next.json") > 1048576))" 1
# How long after vantrel ended the top of the window first looked as it
# does at the end: well under a second on an idle machine, and never
# seconds on end, however loaded the machine is. One try, said in the log.
rm -f "$BENCH/fake.ended"
a11y press "New target" "push button"
a11y wait "Diagnose a connection"
/usr/bin/python3 "$BENCH_LIB/looks.py" "$GUI_WID" 400 "$BENCH/looked" >"$BENCH/looks" &
looks=$!
wait_line "$BENCH/looks" .
a11y press Diagnose "push button"
wait_file "$BENCH/fake.ended"
a11y wait "https://big.example/"
: >"$BENCH/looked"
wait "$looks"
shot gui_report_big
final=$(tail -1 "$BENCH/looks" | cut -d' ' -f2)
took=$(awk -v sum="$final" -v ended="$(cat "$BENCH/fake.ended")" '$2 == sum { printf "%.3f", $1 - ended; exit }' \
  "$BENCH/looks")
echo "the large report showed $took s after vantrel ended" >&2
awk -v t="$took" 'BEGIN { exit !(t < 5) }' || fail "the large report took $took s to show after vantrel ended"
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code" "$GUI_CODE" 0
finish
