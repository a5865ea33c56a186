#!/bin/sh
# The gallery window (vantrel-gui --catalogue) on a desktop: its title, size
# and exit, its pages as a screen reader reads them, focus and copying, the
# palette under a decimal-comma locale, and a screenshot of each page in the
# build folder (gui_catalogue_*.png) for a person to look at.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
# Tall enough to show the whole gallery at once, for the screenshots.
desktop_start 1600x12000
title="Vantrel - every part of the window"
pages="Parts|Tools - every part of a tool's page|Palette|Ladder of type"

gui_start gallery --catalogue
gui_window "$title"
check "size" "$(xdotool getwindowgeometry "$GUI_WID" | sed -n 's/.*Geometry: //p')" 1240x820
a11y wait Parts || fail "no page titled Parts"

# As a screen reader reads the gallery, and where each page begins: 32
# above its title.
a11y survey "Parts" "Tools - every part of a tool's page" "Palette" "Ladder of type" "Mono 13 muted" >"$BENCH/names" ||
  fail "the gallery could not be read"
labels() { sed -n 's/^label	//p' "$BENCH/names" | grep -xE "$1" | tr '\n' '|'; }
check "page titles" "$(labels "$pages")" "$pages|"
check "contrast lines" "$(labels 'needs (4\.5 words|3\.0 edge or mark)' | tr '|' '\n' | grep -c .)" 56
check "the line of ink on page" "$(grep -m1 -A2 -xF 'label	14.47' "$BENCH/names" | cut -f2 | tr '\n' '|')" \
  "14.47|needs 4.5 words|ink  /  page|"
rungs="Title 22 bold|Heading 16 bold|Lead 16|Body 14|Body 14 muted|Body 14 bold|Caption 12|Caption 12 muted|Caption 12 bold muted|Mono 13|Mono 13 muted"
check "the ladder" "$(labels "$rungs")" "$rungs|"
check "the filtered tool list" "$(labels 'No tool matches what is typed above\.')" "No tool matches what is typed above.|"
check "focus at start" "$(sed -n 's/^focused	[^	]*	//p' "$BENCH/names")" "keyboard focus"

a11y press_after "A tool's answer - code and text" Copy || fail "no Copy on the code card"
x5t=$(printf '0123456789abcdef%.0s' 1 2 3 4 5 6 7 8)
check "the code on the clipboard" "$(xclip -o -selection clipboard)" "$(printf '{\n  "alg": "RS256",\n  "x5t": "%s"\n}' "$x5t")"

# The whole gallery in one tall window, then one picture per page. The
# answer to a question asked after the resize comes once it is drawn.
position() { xdotool getwindowgeometry "$GUI_WID" | sed -n "s/.*Position: \([0-9]*\),\([0-9]*\).*/\\$1/p"; }
top=$(position 2)
xdotool windowsize --sync "$GUI_WID" 1240 11500
a11y focused >/dev/null
shot gui_catalogue
x=$(position 1)
y=$(position 2)
# shellcheck disable=SC2046
set -- $(sed -n 's/^at	[^	]*	[0-9]* \([0-9]*\) .*/\1/p' "$BENCH/names" | awk -v d=$((y - top)) '{print $1 - 32 + d}')
for name in parts tools palette ladder; do
  [ "$#" -gt 1 ] && bottom=$2 || bottom=$(($1 + 160))
  convert "$VANTREL_BUILD/gui_catalogue.png" -crop "1240x$((bottom - $1))+$x+$1" +repage \
    "$VANTREL_BUILD/gui_catalogue_$name.png" || fail "no screenshot of the $name page"
  shift
done
check "child processes" "$(ps -o pid= --ppid "$GUI_PID" | tr -d ' \n')" ""
wmctrl -i -c "$GUI_WID"
gui_ended 2
check "exit code after the window manager closed it" "$GUI_CODE" 0

# A decimal-comma locale changes no number on the palette page.
if [ -d /usr/share/i18n/locales ] && mkdir "$BENCH/locale" &&
   localedef -i de_DE -f UTF-8 "$BENCH/locale/de_DE.UTF-8" 2>/dev/null; then
  GUI_ENV="LOCPATH=$BENCH/locale LANG=de_DE.UTF-8" gui_start german --catalogue
  gui_window "$title"
  a11y wait "14.47" || fail "under de_DE the palette does not read 14.47"
  wmctrl -i -c "$GUI_WID"
  gui_ended 2
  check "exit code under de_DE" "$GUI_CODE" 0
else
  echo "no German locale can be built here: the palette is not read under one" >&2
fi
finish
