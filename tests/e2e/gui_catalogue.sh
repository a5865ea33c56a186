#!/bin/sh
# The gallery window (vantrel-gui --catalogue) on a desktop: its title, size
# and exit, its pages as a screen reader reads them, focus and copying, and
# a picture of each page for a person to look at: the build folder keeps a
# screenshot of the window as it opens (gui_catalogue.png) and the pages as
# gui_probe draws them under a decimal-comma locale (catalogue.parts.png,
# .tools, .palette, .ladder), where the palette must still read 14.47.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start
# After the desktop, whose /tmp is the bench's own layer.
. "$BENCH_LIB/probe.sh"
title="Vantrel - every part of the window"

gallery() { /usr/bin/python3 -B "$BENCH_LIB/gallery_atspi.py" "$GUI_PID" "$@"; }
gallery_shown() { GUI_WID=$(xdotool search --onlyvisible --pid "$GUI_PID" --name "^$title\$" 2>/dev/null | head -1) && [ -n "$GUI_WID" ]; }

gui_start gallery --catalogue
bench_until "the gallery window" gallery_shown
check "size" "$(xdotool getwindowgeometry "$GUI_WID" | sed -n 's/.*Geometry: //p')" 1240x820
gallery survey Parts >"$BENCH/names" || fail "the gallery could not be read"
shot gui_catalogue
check "focus at start" "$(sed -n 's/^focused	[^	]*	//p' "$BENCH/names")" "keyboard focus"

# As a screen reader reads the pages: their titles, the measured contrast,
# the ladder and the save dialogs in order, and the tool list filtered to
# nothing.
labels() { sed -n 's/^label	//p' "$BENCH/names" | grep -xE "$1" | tr '\n' '|'; }
pages="Parts|Tools - every part of a tool's page|Palette|Ladder of type"
check "page titles" "$(labels "$pages")" "$pages|"
check "contrast lines" "$(labels 'needs (4\.5 words|3\.0 edge or mark)' | tr '|' '\n' | grep -c .)" 56
check "the line of ink on page" "$(grep -m1 -A2 -xF 'label	14.47' "$BENCH/names" | cut -f2 | tr '\n' '|')" \
  "14.47|needs 4.5 words|ink  /  page|"
rungs="Title 22 bold|Heading 16 bold|Lead 16|Body 14|Body 14 muted|Body 14 bold|Caption 12|Caption 12 muted|Caption 12 bold muted|Mono 13|Mono 13 muted"
check "the ladder" "$(labels "$rungs")" "$rungs|"
saves="asking, with the name chosen|a name that cannot be used|a file of that name in the folder|saving|not saved, in the command line's words|saved"
check "the save dialogs" "$(labels "$saves")" "$saves|"
check "the filtered tool list" "$(labels 'No tool matches what is typed above\.')" "No tool matches what is typed above.|"

gallery press_after "A tool's answer - code and text" Copy || fail "no Copy on the code card"
x5t=$(printf '0123456789abcdef%.0s' 1 2 3 4 5 6 7 8)
check "the code on the clipboard" "$(xclip -o -selection clipboard)" "$(printf '{\n  "alg": "RS256",\n  "x5t": "%s"\n}' "$x5t")"
check "child processes" "$(ps -o pid= --ppid "$GUI_PID" | tr -d ' \n')" ""
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code after the window manager closed it" "$GUI_CODE" 0

# The pages drawn again, under a decimal-comma locale where one can be
# built: it changes no number on the palette page.
if [ -d /usr/share/i18n/locales ] && mkdir "$T/locale" &&
   localedef -i de_DE -f UTF-8 "$T/locale/de_DE.UTF-8" 2>/dev/null; then
  E="LOCPATH=$T/locale LANG=de_DE.UTF-8"
else
  echo "no German locale can be built here: the palette is drawn under the C locale" >&2
fi
P shots "$VANTREL_BUILD" catalogue.parts catalogue.tools catalogue.palette catalogue.ladder ||
  fail "gui_probe drew no page of the gallery"
grep -qxF "shown: 14.47" "$VANTREL_BUILD/catalogue.palette.png.txt" || fail "the palette does not read 14.47"
finish
