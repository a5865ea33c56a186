#!/bin/sh
# gui_probe from outside: the text tables, T, the too-long sentence, the
# readers' refusals, and the example report that vantrel itself accepts.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
P="$VANTREL_BUILD/gui_probe"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

"$P" words >"$T/words.json" || fail "words exited $?"
check "table sizes" "$(jq -c '[.english, .catalogue, .toolkit, .tools, .kinds, .reasons, .categories] | map(length)' "$T/words.json")" \
  "[153,61,39,4,10,10,3]"
check "tool order and inputs" "$(jq -c '.tools | to_entries | map([.key, (.value.Inputs | keys_unsorted)])' "$T/words.json")" \
  '[["cert",["certificates"]],["csr",["csr"]],["noproxy",["list","address"]],["jwt",["token"]]]'
check "an english text" "$(jq -r '.english["save.forbidden"]' "$T/words.json")" \
  'A name cannot hold < > : " / \ | ? * or an invisible character. Windows keeps them for itself, and a saved report is often opened on another machine.'

check "t" "$("$P" t nav.missing app.name cat.window)" "$(printf '<nav.missing>\nVantrel\nVantrel - every part of the window')"
check "toolong 32 KiB of 256" "$("$P" toolong 32768 262144 cert file)" \
  "This box takes at most 32 KiB, so that was not put in. The command line reads up to 256 KiB from a file: vantrel tool cert --file <file>"
check "toolong rounds down" "$("$P" toolong 40000 262144 cert file)" \
  "This box takes at most 39 KiB, so that was not put in. The command line reads up to 256 KiB from a file: vantrel tool cert --file <file>"
check "toolong equal limits" "$("$P" toolong 32768 32768 cert file)" \
  "This box takes at most 32 KiB, so that was not put in."

# head reads only the head; model refuses a member of the wrong kind.
"$P" example | jq '.verdict.exit_code = "4"' >"$T/code.json"
check "head of a string exit code" "$("$P" head "$T/code.json" | jq -c .)" '{"Schema":"2.5","Version":"0.1.0"}'
"$P" model "$T/code.json" >"$T/out" 2>"$T/err"
check "model of a string exit code: code" "$?" 1
check "model of a string exit code: message" "$(cat "$T/err")" \
  "gui_probe: verdict.exit_code is a string, where the report has a whole number"
[ -s "$T/out" ] && fail "a refused model still printed something"
printf '{} {}' | "$P" head - >/dev/null 2>"$T/err"
check "head of two values" "$(cat "$T/err")" "gui_probe: the text goes on after its JSON value at byte 5"

# The example is a report vantrel writes again unchanged.
"$P" example | env -i PATH=/usr/bin:/bin "$VANTREL_BUILD/vantrel" --from - --format json >"$T/again.json" 2>"$T/err"
check "vantrel --from the example" "$?" 0
"$P" example | cmp -s - "$T/again.json" || fail "vantrel writes the example differently"
"$P" model "$T/again.json" >"$T/model.json" || fail "the example does not decode"
check "the example's layers" "$(jq -c '[.Layers[] | [.ID, .Status, .Reason, (.Findings | length) + (.Stores | length)]]' "$T/model.json")" \
  '[["L0","PASS","",25],["L1","PASS","",3],["L2","UNKNOWN","undetermined",4],["L3","PASS","",4],["L4","PASS","",2],["L5","FAIL","",18]]'
check "the example's run" "$(jq -c '[.Verdict.Status, .Verdict.Layer, .Verdict.ExitCode, .DurationMS, .Privilege, .OS, .Arch, .Version, .Target]' "$T/model.json")" \
  '["FAIL","L5",4,4378,"elevated","linux","amd64","0.1.0","https://example.com"]'
check "the example's stores" "$(jq -c '.Layers[5].Stores | [(map(select(.Trust == 0)) | length), (map(select(.Trust == 1)) | length), map(select(.Trust == 2) | [.Runtime, .NeedsAdmin, (.Command != ""), (.Caveat != "")])]' "$T/model.json")" \
  '[4,12,[["python",false,true,true]]]'
check "the example's fix commands" "$(jq '[.Layers[5].Stores[] | select(.Command != "")] | length' "$T/model.json")" 1
finish
