#!/bin/sh
# The window on a desktop: its title, size and minimum, how it ends, its
# launch switches, and what the program links.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start

gui_start plain
gui_window
shot gui_window
check "size" "$(xdotool getwindowgeometry "$GUI_WID" | sed -n 's/.*Geometry: //p')" 1240x820
check "minimum told to the window manager" \
  "$(xprop -id "$GUI_WID" WM_NORMAL_HINTS | sed -n 's/^[[:space:]]*program specified minimum size: //p')" \
  "1000 by 640"
# As a screen reader sees it: the start screen's sections, Diagnose waiting
# for an address, and the options behind their fold.
a11y wait Diagnose "push button"
a11y names >"$BENCH/closed.names"
for name in "Diagnose a connection" "What should Vantrel reach?" "Options"; do
  grep -qxF "label	$name" "$BENCH/closed.names" || fail "no label \"$name\" on the start screen"
done
labels="PAC script|Time limit|Layer time limit|Mask names"
check "option labels while closed" "$(grep -cE "^label	($labels)\$" "$BENCH/closed.names")" 0
a11y press Options
a11y wait "PAC script"
check "option labels once open" "$(a11y names | grep -E "^label	($labels)\$" | cut -f2 | tr '\n' ,)" \
  "PAC script,Time limit,Layer time limit,Mask names,"
check "Diagnose with a blank box" "$(a11y enabled Diagnose "push button")" no
a11y type "What should Vantrel reach?" x
check "Diagnose after x" "$(a11y enabled Diagnose "push button")" yes
check "the header's places" "$(a11y names | grep '^page tab' | cut -f2 | tr '\n' ,)" "Diagnose,Tools,"
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code after the window manager closed it" "$GUI_CODE" 0

# The first interrupt closes the window as its close button does.
gui_start interrupted
gui_window
kill -INT "$GUI_PID"
gui_ended
check "exit code after an interrupt" "$GUI_CODE" 0

gui_start software --software-gl
gui_window
check "--software-gl line" "$(head -1 "$BENCH/software.err")" \
  "No software renderer ships for this system, so --software-gl changes nothing here."
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code with --software-gl" "$GUI_CODE" 0

# Near misses of the switch are other arguments: the main window opens.
gui_start near --Catalogue --catalogue=1 -catalogue
gui_window
wmctrl -i -c "$GUI_WID"
gui_ended
check "exit code with near misses of --catalogue" "$GUI_CODE" 0

# The switch itself opens the gallery in place of the main window.
gui_start catalogue --catalogue
bench_until "the gallery window" sh -c 'wmctrl -l | grep -q " Vantrel - every part of the window$"'
wmctrl -c "Vantrel - every part of the window"
gui_ended
check "exit code with --catalogue" "$GUI_CODE" 0

# The header's source link, in a build that has its address: the desktop's
# opener gets it, and without one the notice says the page did not open.
source_url=$(sed -n 's/^VANTREL_SOURCE_URL:STRING=//p' "$VANTREL_BUILD/CMakeCache.txt")
support_url=$(sed -n 's/^VANTREL_SUPPORT_URL:STRING=//p' "$VANTREL_BUILD/CMakeCache.txt")
# A link without an address is not shown at all.
gui_start links
gui_window
a11y wait Diagnose "push button"
header=$(a11y names | grep -E '^push button	(GitHub|Donate)$' | cut -f2 | tr '\n' ,)
check "header links" "$header" "${source_url:+GitHub,}${support_url:+Donate,}"
wmctrl -i -c "$GUI_WID"
gui_ended
if [ -n "$source_url" ]; then
  mkdir "$BENCH/bin" "$BENCH/nobin"
  printf '#!/bin/sh\necho "$@" >"%s"\n' "$BENCH/opened" >"$BENCH/bin/xdg-open"
  chmod +x "$BENCH/bin/xdg-open"
  GUI_PATH=$BENCH/bin gui_start opener
  gui_window
  a11y press GitHub
  bench_until "the opener to be handed the address" test -s "$BENCH/opened"
  check "address handed to xdg-open" "$(cat "$BENCH/opened")" "$source_url"
  wmctrl -i -c "$GUI_WID"
  gui_ended
  GUI_PATH=$BENCH/nobin gui_start noopener
  gui_window
  a11y press GitHub
  a11y wait "The page did not open"
  shot gui_link_notice
  wmctrl -i -c "$GUI_WID"
  gui_ended
fi

case $(ldd "$VANTREL_BUILD/vantrel-gui") in *libQt6Network*) fail "vantrel-gui links libQt6Network" ;; esac
finish
