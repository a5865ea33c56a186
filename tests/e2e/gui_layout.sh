#!/bin/sh
# The window's layouts and text faces from outside: gui_probe's samples drawn
# offscreen, their edges found by colour and their words read from the facts.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/probe.sh"
# shot NAME FILE [--width W]: draws the sample, failing the test when it cannot.
shot() { P shot "$@" || fail "shot $1 $* exited $?"; }
fact() { sed -n "s/^$1: //p" "$2.txt"; }
page="#16181c"
ink="#e6e8ea"

shot column "$T/c.png" --width 1000
check "column of 720 in 1000" "$(png "$T/c.png" 139,10 140,10 859,10 860,10 | tr '\n' ' ')" \
  "$page #3570d6 #3570d6 $page "
shot column "$T/c6.png" --width 600
check "column in 600" "$(png "$T/c6.png" 0,10 599,10 | tr '\n' ' ')" "#3570d6 #3570d6 "
shot column-wide "$T/cw.png" --width 1000
check "wide child keeps its width, centred" "$(png "$T/cw.png" 99,10 100,10 899,10 900,10 | tr '\n' ' ')" \
  "$page #3570d6 #3570d6 $page "
shot row-grow "$T/rg.png" --width 300
check "row grows the third child past a hidden one" \
  "$(png "$T/rg.png" 39,10 40,10 45,10 51,10 52,10 299,10 | tr '\n' ' ')" \
  "#56d364 $page $page $page #ff8d8d #ff8d8d "
check "no warn in the row" "$(png "$T/rg.png" --between "$page" "#ff8d8d" | grep -c e3b341)" 0
shot row-tall "$T/rt.png"
check "tall child fills the row" "$(png "$T/rt.png" 5,0 5,39 | tr '\n' ' ') $(fact height "$T/rt.png")" \
  "#7cb7ff #7cb7ff  40"
shot stack-hidden "$T/sh.png"
check "hidden child adds no height or gap" "$(fact height "$T/sh.png")" 50

shot title "$T/title.png"
check "title drawn in ink from its own edge" \
  "$(png "$T/title.png" --farthest "$page") $(png "$T/title.png" --extent "$page" | cut -d, -f1)" "$ink 0"
check "title words" "$(fact face "$T/title.png")" "Vantrel"
shot markup "$T/markup.png"
check "markup is shown as written" "$(fact face "$T/markup.png")" "<b>x</b>"
[ "$(fact width "$T/markup.png")" -gt 40 ] || fail "markup is $(fact width "$T/markup.png") wide, as if read as HTML"
shot tight "$T/tight.png"
line=$(fact height "$T/tight.png")
[ "$line" -ge 15 ] && [ "$line" -le 20 ] || fail "a tight line of Body is $line high"
[ "$(fact width "$T/tight.png")" -lt 30 ] || fail "tight Ag is $(fact width "$T/tight.png") wide"

shot para "$T/p.png" --width 200
[ "$(fact height "$T/p.png")" -gt $((3 * line)) ] || fail "para at 200 is $(fact height "$T/p.png") high"
check "para words" "$(fact face "$T/p.png" | wc -w)" 20
shot para "$T/p1.png" --width 2000
check "para at 2000 is one line" "$(fact height "$T/p1.png")" "$line"
shot path "$T/path.png" --width 150
[ "$(fact height "$T/path.png")" -ge $((3 * line)) ] || fail "path at 150 is $(fact height "$T/path.png") high"
check "path words" "$(fact face "$T/path.png")" "/usr/lib/jvm/java-17-openjdk-amd64/lib/security/cacerts"
shot code "$T/code.png" --width 100
[ "$(fact height "$T/code.png")" -ge $((4 * line)) ] || fail "code at 100 is $(fact height "$T/code.png") high"
# Placed as a pop-up and a page place them, never shown first: every row as
# high as its head and body need at the row's width, no line of a note cut.
shot save-menu "$T/menu.png"
check "menu: no text cut" "$(fact clipped "$T/menu.png") $(fact loose "$T/menu.png")" "0 0"
rows=$(fact row "$T/menu.png" | awk '$1 != $2' | wc -l)
check "menu rows as high as they need" "$rows" 0
third=$(fact row "$T/menu.png" | sed -n 3p | cut -d' ' -f1)
first=$(fact row "$T/menu.png" | sed -n 1p | cut -d' ' -f1)
[ "$third" -gt "$first" ] || fail "the third row's two-line note stands in a row $third high, the first $first"
shot matrix-long-path "$T/mlp.png" --width 800
check "matrix: no text cut, no row too tall" "$(fact clipped "$T/mlp.png") $(fact loose "$T/mlp.png")" "0 0"
check "matrix rows as high as they need" "$(fact row "$T/mlp.png" | awk '$1 != $2' | wc -l)" 0
# Narrower than a line's least, "Where" gets no width: it shows nothing, so
# it must not stand the rows a letter a line tall.
shot matrix-long-path "$T/narrow.png" --width 420
check "matrix narrower than a line: rows one line high" "$(fact row "$T/narrow.png" | cut -d' ' -f1 | tr '\n' ' ')" \
  "46 46 46 "

shot number "$T/n.png" --width 200
left=$(png "$T/n.png" --extent "$page" | cut -d, -f1)
[ "$left" -gt 150 ] || fail "number ink starts at x $left"
finish
