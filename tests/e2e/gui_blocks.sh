#!/bin/sh
# Panels, messages, command blocks, the verdict card and the trust matrix
# from outside: the words each sample shows, in order, and a few pixels; all
# again under a German locale, whose decimal comma must not reach a number.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/probe.sh"
# The words sample $1 shows, joined by "|"; the rest are shot's arguments.
shown() {
  name=$1
  shift
  P shot "$name" "$T/$name.png" "$@" || fail "shot $name $* exited $?"
  sed -n 's/^shown: //p' "$T/$name.png.txt" | paste -sd'|' -
}
fact() { sed -n "s/^$1: //p" "$T/$2.png.txt"; }
height() { fact height "$1"; }

"$VANTREL_BUILD/gui_probe" example >"$T/example.json" || fail "example exited $?"
report() { jq "$1" "$T/example.json" >"$T/$2.json"; }
report '.run.duration_ms = 0' ms0
report '.run.duration_ms = 49' ms49
report '.run.duration_ms = 50' ms50
report '.verdict.status = "MAYBE"' maybe
report '.run.privilege_level = "" | .run.platform.os = "" | .run.platform.arch = ""' bare
python_row=$(jq '[.layers[] | select(.id == "L5") | .findings[] | select(.trust_store != null)] | map(.trust_store.runtime) | index("python")' "$T/example.json")
python_fix=$(jq -r '.layers[] | select(.id == "L5") | .findings[] | select(.trust_store.runtime == "python") | .trust_store.fix.command' "$T/example.json")
sentence=$(jq -r .verdict.sentence "$T/example.json")

blocks() {
  check "problem$1" "$(shown problem)" "T|W.|What vantrel printed|P|Copy|D.|A"
  check "problem with a title only$1" "$(shown problem-title)" "T"
  check "card without a title$1" "$(shown card-notitle)" "B"
  check "command that needs an administrator$1" "$(shown command-admin)" "cmd|Copy|Needs administrator rights|"
  check "check$1" "$(shown check)" "S.|WARN"
  check "copy pressed$1" "$(shown copy-press)|$(fact clipboard copy-press)" "Copied|line"
  check "copy after 1.9 s$1" "$(shown copy-press --wait 1.9)" "Copied"
  check "copy after 2.2 s$1" "$(shown copy-press --wait 2.2)" "Copy"

  check "verdict of the example$1" "$(shown verdict --report "$T/example.json")" \
    "FAIL|$sentence|exit code 4|took 4.4 s|ran elevated|on linux/amd64"
  mid=$(($(height verdict) / 2))
  check "verdict stripe, mark and cross$1" "$(png "$T/verdict.png" 9,$mid 40,38 50,38 | paste -sd' ' -)" \
    "#ff8d8d #ff8d8d #16181c"
  for ms in 0 49 50; do
    took=$(shown verdict --report "$T/ms$ms.json" | cut -d'|' -f4)
    check "verdict after $ms ms$1" "$took" "took 0.$([ "$ms" = 50 ] && echo 1 || echo 0) s"
  done
  check "verdict of an unknown status$1" "$(shown verdict --report "$T/maybe.json" | cut -d'|' -f1)" "MAYBE"
  mid=$(($(height verdict) / 2))
  check "stripe of an unknown status$1" "$(png "$T/verdict.png" 9,$mid)" "#a0a6ad"
  check "verdict with empty run facts$1" "$(shown verdict --report "$T/bare.json" | cut -d'|' -f5,6)" "ran |on /"

  heads="Trusts this chain|Runtime|Where|Anchors"
  wide=$(shown matrix --report "$T/example.json" --width 712)
  case $wide in "$heads|Found by|"*) ;; *) fail "the matrix at 712 does not begin with every title: $wide" ;; esac
  answers=$(sed -n 's/^shown: \(Yes\|No\|Not assessed\)$/\1/p' "$T/matrix.png.txt" | LC_ALL=C sort | uniq -c | awk '{$1=$1; print}' | paste -sd',' -)
  check "the matrix's answers$1" "$answers" "1 No,4 Not assessed,12 Yes"
  narrow=$(shown matrix --report "$T/example.json" --width 711)
  case $narrow in "$heads|Yes"*|"$heads|Not assessed|"*) ;; *) fail "the matrix at 711 still shows Found by: $narrow" ;; esac
  case $wide in *"$python_fix"*) fail "a closed matrix shows a fix command" ;; esac
  opened=$(shown matrix --report "$T/example.json" --width 712 --open "$python_row")
  case $opened in *"|python|"*"|$python_fix|Copy|"*) ;; *) fail "opening the python row does not show its command and Copy: $opened" ;; esac
}

blocks ""
if [ -d /usr/share/i18n/locales ] && mkdir "$T/locale" &&
   localedef -i de_DE -f UTF-8 "$T/locale/de_DE.UTF-8" 2>/dev/null &&
   [ "$(env -i LOCPATH="$T/locale" LC_ALL=de_DE.UTF-8 /usr/bin/printf '%.1f' 4.4)" = "4,4" ]; then
  E="LOCPATH=$T/locale LANG=de_DE.UTF-8"
  blocks " under de_DE"
  finish
fi
[ "$BENCH_FAILURES" -ne 0 ] && finish
echo "skipped: no German locale can be built here, so the samples are not shown under it" >&2
exit 77
