#!/bin/sh
# The window's look from outside: the theme's answers, the sample parts'
# pixels, what gui_probe links, the notices, and numbers under a German locale.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/probe.sh"

tints=""
for tone in 1 2 3 4; do
  for over in page surface raised hovered sunken; do
    tints="$tints$(P look tint $tone $over);"
  done
done
check "the twenty tints" "$tints" "#1f3226 #31673a;#263a2f #366c40;#2e4339 #3b7247;#344941 #3f764c;#1b2e22 #2e6437;#332e21 #6c592c;#3a352a #715e31;#413e34 #766438;#47453c #7a693e;#2e291d #695629;#37282c #78494b;#3e3034 #7d4e51;#45393f #825458;#4b4046 #86595d;#322428 #754649;#242e3c #415b7b;#2b3644 #456081;#333f4f #4b6688;#394556 #4f6a8d;#202a37 #3e5878;"
check "tint of tone 7" "$(P look tint 7 page | cut -d' ' -f1)" "#292c30"
check "contrast" "$(P look contrast ink page) $(P look contrast page ink)" "14.47 14.47"
check "unknown role" "$(P look role nope)" "#ff00ff"
for pair in "hover #e6e8ea10" "pressed #e6e8ea1c" "scrollBar #e6e8ea55" "shadow #00000066" "focus #8ab4f8ff"; do
  name=${pair% *}
  check "colour $name" "$(P look colour "$name" light) $(P look colour "$name" dark)" "${pair#* } ${pair#* }"
done
sizes=""
for name in text padding separator text.lead text.mono helperText iconInline headingText inputBorder inputRadius innerPadding subHeadingText selectionRadius lineSpacing; do
  sizes="$sizes $(P look size "$name")"
done
check "sizes" "$sizes" " 14 4 1 16 13 12 16 22 1 6 8 16 6 4"
check "bold face" "$(P look font bold)" "Inter 700"
check "plain face" "$(P look font)" "Inter 400"
check "monospace face" "$(P look font monospace)" "DejaVu Sans Mono 400"
P look font heavy >/dev/null 2>"$T/err"
check "unknown style word" "$(cat "$T/err")" "gui_probe: heavy is not bold, italic, monospace or symbol"

P shot pill "$T/pill.png" || fail "shot pill exited $?"
check "pill face, edge, corner" "$(png "$T/pill.png" 30,11 30,0 0,0 | tr '\n' ' ')" "#263a2f #366c40 #16181c "
check "pill facts" "$(cat "$T/pill.png.txt")" "$(printf 'sample: pill\nwidth: 60\nheight: 22')"
P shot band "$T/band.png" || fail "shot band exited $?"
check "band corners" "$(png "$T/band.png" 1,1 1,38 | tr '\n' ' ')" "#16181c #2e333b "
P shot band "$T/wide.png" --width 200 || fail "shot band --width exited $?"
check "band at a width" "$(sed -n 2p "$T/wide.png.txt") $(png "$T/wide.png" 199,39)" "width: 200 #2e333b"
P shot icon "$T/icon.png" || fail "shot icon exited $?"
check "icon holds page, ink.muted and blends only" "$(png "$T/icon.png" --between "#16181c" "#a0a6ad")" ""
check "icon is drawn" "$(png "$T/icon.png" 8,2 8,13 2,8 13,8 | grep -c a0a6ad)" 4
# At scale 2 a picture is drawn with the screen's own pixels, not doubled from
# its size at scale 1.
E="QT_SCALE_FACTOR=2"
for sample in icon:16 mark-1:28; do
  P shot "${sample%:*}" "$T/x2.png" || fail "shot ${sample%:*} at scale 2 exited $?"
  side=$((${sample#*:} * 2))
  png "$T/x2.png" --blocks >"$T/blocks"
  check "${sample%:*} at scale 2" "$(cut -d' ' -f1 "$T/blocks") $(test "$(cut -d' ' -f2 "$T/blocks")" -gt 0 && echo sharp)" \
    "${side}x$side sharp"
done
E=""
P shot nope "$T/x.png" 2>"$T/err"
check "unknown sample" "$(cat "$T/err")" "gui_probe: nope is not a sample (gui_probe samples lists them)"

libs=$(ldd "$VANTREL_BUILD/gui_probe")
case $libs in *libQt6Widgets*) ;; *) fail "gui_probe does not link libQt6Widgets" ;; esac
case $libs in *libQt6Svg*) ;; *) fail "gui_probe does not link libQt6Svg" ;; esac
case $libs in *libQt6Network*) fail "gui_probe links libQt6Network" ;; esac
notices=$(env -i "$VANTREL_BUILD/vantrel" --license)
for notice in "## Qt" "GNU LESSER GENERAL PUBLIC LICENSE" "## Inter" "SIL OPEN FONT LICENSE Version 1.1" \
  "## DejaVu Sans Mono" "Bitstream Vera is a trademark" "GNOME Project" "CC BY-SA 3.0"; do
  case $notices in *"$notice"*) ;; *) fail "vantrel --license lacks \"$notice\"" ;; esac
done

# Qt sets the process locale from the environment; numbers must not follow it.
# The locale is built in the test's own folder where the system can build it.
if [ -d /usr/share/i18n/locales ] && mkdir "$T/locale" &&
   localedef -i de_DE -f UTF-8 "$T/locale/de_DE.UTF-8" 2>/dev/null &&
   [ "$(env -i LOCPATH="$T/locale" LC_ALL=de_DE.UTF-8 /usr/bin/printf '%.1f' 4.4)" = "4,4" ]; then
  E="LOCPATH=$T/locale LANG=de_DE.UTF-8"
  check "contrast under de_DE" "$(P look contrast ink page)" "14.47"
  check "tint under de_DE" "$(P look tint 1 page)" "#1f3226 #31673a"
  finish
fi
[ "$BENCH_FAILURES" -ne 0 ] && finish
echo "skipped: no German locale can be built here, so numbers under it are not checked" >&2
exit 77
