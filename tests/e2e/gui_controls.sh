#!/bin/sh
# The progress track, folds, the menu's keys, the rail, tabs, tool list, the
# limited box with its note, the wheel step and Reveal from outside: each
# sample's words, facts and pixels.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/probe.sh"
# shot NAME FILE-STEM [SWITCHES...]
shot() {
  name=$1 stem=$2
  shift 2
  P shot "$name" "$T/$stem.png" "$@" || fail "shot $stem exited $?"
}
fact() { sed -n "s/^$2: //p" "$T/$1.png.txt"; }
faces() { fact "$1" face | tr '\n' '|'; }

# Track: the filled share over the groove, clamped at both ends.
shot track t04 --share 0.4 --width 500
check "track 0.4" "$(fact t04 height) $(png "$T/t04.png" 100,3 300,3 | tr '\n' ' ')" "6 #3570d6 #272b32 "
shot track t15 --share 1.5 --width 500
check "track 1.5" "$(fact t15 share) $(png "$T/t15.png" 3,3 496,3 | tr '\n' ' ')" "1 #3570d6 #3570d6 "
shot track tneg --share -0.2 --width 500
check "track -0.2" "$(fact tneg share) $(png "$T/tneg.png" --count "#3570d6")" "0 0"

# Fold: open with its body, then closed by a tap on its head.
closed=$(P t options.closed)
shot fold-open fold-open --width 500
check "fold-open" "$(faces fold-open)" "Options|B|"
shot fold-press fold-press --width 500
check "fold-press" "$(fact fold-press open) $(faces fold-press)" "false Options|$closed|"

shot menu-keys menu-keys
check "menu-keys" "$(fact menu-keys up) $(fact menu-keys down) $(fact menu-keys left) $(fact menu-keys letter)" \
  "2 0 1 unhandled"
check "menu width" "$(fact menu-keys width)" "320"

# Rail over the example report: six entries, the last chosen, one bar.
P example >"$T/report.json"
shot rail rail --report "$T/report.json" --width 264
check "rail chosen" "$(fact rail chosen) $(fact rail face | wc -l)" "5 25"
check "rail words" "$(fact rail face | sed -n '1p;2p;3p;4p;6p;7p;22p;23p;24p' | tr '\n' '|')" \
  "Layers|L0|Context|PASS|L1|Name resolution|L5|Trust matrix|FAIL|"
check "rail second lines" "$(fact rail face | sed -n '5p;25p' | cut -c1-20 | tr '\n' '|')" \
  "read 25 environment |python at /root/.pye|"
# The chosen entry is the last, 52 high: its bar runs 28 rows, 12 from each end.
h=$(fact rail height)
check "rail bar" "$(png "$T/rail.png" 1,$((h - 41)) 1,$((h - 40)) 1,$((h - 13)) 1,$((h - 12)) 3,$((h - 26)) | tr '\n' ' ')" \
  "#272b32 #5b93f0 #5b93f0 #272b32 #272b32 "
check "one bar" "$(test "$(png "$T/rail.png" --count "#5b93f0")" -le 84 && echo one)" "one"

shot tabs tabs
check "tabs" "$(faces tabs) $(fact tabs height)" "Diagnose|Tools| 36"
w=$(fact tabs width)
check "tabs underline" "$(png "$T/tabs.png" $((w - 10)),33 $((w - 10)),35 10,34 | tr '\n' ' ')" \
  "#5b93f0 #5b93f0 $(png "$T/tabs.png" 10,20) "
check "tabs underline rows" "$(($(png "$T/tabs.png" --count "#5b93f0") % 3))" "0"

# Tool list filtered by the catalogue's own matching.
shot toollist proxy --filter proxy --width 300
summary=$(fact proxy face | sed -n 3p)
check "toollist proxy" "$(fact proxy face | sed -n '1p;2p' | tr '\n' '|') $(fact proxy face | wc -l)" \
  "Proxy|NO_PROXY tester| 3"
check "toollist proxy summary" "$(test -n "$summary" && echo summary)" "summary"
shot toollist zzz --filter zzz --width 300
check "toollist zzz" "$(faces zzz)" "$(P t tools.nomatch)|"

# The certificate tool's box at its limit of 32768 bytes.
sentence=$(P toolong 32768 262144 cert file)
hint=$(P words | python3 -c 'import json,sys; print(json.load(sys.stdin)["tools"]["cert"]["Inputs"]["certificates"]["Hint"])')
limited() {
  stem=$1
  shift
  shot limited "$stem" --width 600 "$@"
  echo "$(fact "$stem" bytes) $(fact "$stem" refused) $(fact "$stem" face)"
}
check "paste 100 at 32700" "$(limited l1 --fill 32700 --paste 100)" "32700 1 $sentence"
check "paste 100 over 50 selected" "$(limited l2 --fill 32700 --select 50 --paste 100)" "32750 0 $hint"
check "é at 32767" "$(limited l3 --fill 32767 --type é)" "32767 1 $sentence"
check "Return at 32768" "$(limited l4 --fill 32768 --select 5 --key Return)" "32768 1 $sentence"
check "Tab over 5 selected" "$(limited l6 --fill 32768 --select 5 --key Tab)" "32764 0 $hint"

shot scroll-notch notch
offset=$(fact notch offset)
check "one notch" "$(test "$offset" -ge 48 && test "$offset" -le 54 && echo three-lines)" "three-lines"

shot reveal reveal
check "reveal" "$(fact reveal first) $(fact reveal again) $(fact reveal row12)" "1000 1000 1000"
finish
