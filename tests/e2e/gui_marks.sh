#!/bin/sh
# Status marks, badges, chips, buttons and pressable rows from outside: the
# marks' SVG texts, and each sample's size, pixels and facts.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
mkdir -m 700 "$T/run"
E=""
P() {
  # shellcheck disable=SC2086
  env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$T/run" QT_QPA_PLATFORM=offscreen $E "$VANTREL_BUILD/gui_probe" "$@"
}
png() { python3 "$VANTREL_SOURCE/tests/e2e/gui_look_png.py" "$@"; }
count() { png "$1" --count "$2"; }
shot() { P shot "$1" "$T/$1.png" || fail "shot $1 exited $?"; }
fact() { sed -n "s/^$2: //p" "$T/$1.png.txt"; }

svg='<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">'
stroke='fill="none" stroke="#16181c" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"'
check "svg 1" "$(P svg 1)" "$svg"'<circle cx="10" cy="10" r="9.2" fill="#56d364"/><path d="M5.8 10.4 L8.7 13.2 L14.3 7.2" '"$stroke"'/></svg>'
check "svg 2" "$(P svg 2)" "$svg"'<path d="M10 2.4 L18.6 17.2 L1.4 17.2 Z" fill="#e3b341" stroke="#e3b341" stroke-width="1.6" stroke-linejoin="round"/><path d="M10 7.6 L10 11.6" '"$stroke"'/><circle cx="10" cy="14.4" r="1.25" fill="#16181c"/></svg>'
check "svg 3" "$(P svg 3)" "$svg"'<path d="M18.68 13.60 L13.60 18.68 L6.40 18.68 L1.32 13.60 L1.32 6.40 L6.40 1.32 L13.60 1.32 L18.68 6.40 Z" fill="#ff8d8d" stroke="#ff8d8d" stroke-width="1.2" stroke-linejoin="round"/><path d="M7 7 L13 13 M13 7 L7 13" '"$stroke"'/></svg>'
check "svg 4" "$(P svg 4)" "$svg"'<rect x="1.4" y="1.4" width="17.2" height="17.2" rx="4.4" fill="#7cb7ff"/><path d="M7.5 7.7 C7.5 6.2 8.6 5.2 10 5.2 C11.5 5.2 12.5 6.2 12.5 7.6 C12.5 9.4 10 9.6 10 11.6" '"$stroke"'/><circle cx="10" cy="14.6" r="1.25" fill="#16181c"/></svg>'
check "svg 0" "$(P svg 0)" "$svg"'<circle cx="10" cy="10" r="4" fill="#a0a6ad"/></svg>'
check "svg 7 is neutral" "$(P svg 7)" "$(P svg 0)"
check "markname 1" "$(P markname 1)" "mark-1-#56d364-#16181c.svg"
check "markname 3" "$(P markname 3)" "mark-3-#ff8d8d-#16181c.svg"
P svg pass >/dev/null 2>"$T/err"
check "svg of a word" "$(cat "$T/err")" "gui_probe: svg takes one tone, a whole number"

shot mark-1
shot mark-3
check "mark-1" "$(fact mark-1 height) $(png "$T/mark-1.png" 4,14)" "28 #56d364"
check "mark-3" "$(fact mark-3 height) $(png "$T/mark-3.png" 14,4 14,14 | tr '\n' ' ')" "28 #ff8d8d #16181c "

# Badges over surface: face near the right end, top edge, the neutral dot.
shot badge-PASS
shot badge-pass
w=$(fact badge-PASS width)
check "badge-PASS" "$(fact badge-PASS height) $(png "$T/badge-PASS.png" $((w - 4)),11 $((w / 2)),0 | tr '\n' ' ')" "22 #263a2f #366c40 "
check "badge-PASS word" "$(test "$(count "$T/badge-PASS.png" "#56d364")" -gt 10 && echo inked)" "inked"
w=$(fact badge-pass width)
check "badge-pass" "$(fact badge-pass height) $(png "$T/badge-pass.png" $((w - 4)),11 $((w / 2)),0 15,11 | tr '\n' ' ')" "22 #272b32 #2c3138 #a0a6ad "
check "badge-pass has no pass colour" "$(count "$T/badge-pass.png" "#56d364")" "0"

shot chip
shot chip-icon
for s in chip chip-icon; do
  w=$(fact $s width)
  check "$s" "$(fact $s height) $(png "$T/$s.png" $((w - 4)),11 $((w / 2)),0 | tr '\n' ' ')" "22 #1e2126 #6b7280 "
done
check "the chip's icon adds 20" "$(($(fact chip-icon width) - $(fact chip width)))" "20"

# "Diagnose" in every kind and state: the face at (4,18), the edge or ring at (0,18).
for row in "primary-rest #3570d6 #3570d6" "primary-hover #2f66c6 #2f66c6" "primary-press #2a5bb2 #2a5bb2" \
  "primary-focused #3570d6 #8ab4f8" "primary-disabled #272b32 #272b32" \
  "secondary-rest #272b32 #6b7280" "secondary-hover #2e333b #6b7280" "secondary-press #1e2126 #6b7280" \
  "secondary-focused #272b32 #8ab4f8" "secondary-disabled #1e2126 #2c3138" \
  "quiet-rest #16181c #16181c" "quiet-hover #272b32 #272b32" "quiet-press #2e333b #2e333b" \
  "quiet-focused #16181c #8ab4f8" "quiet-disabled #16181c #16181c"; do
  set -- $row
  shot "button-$1"
  check "button-$1" "$(fact "button-$1" height) $(png "$T/button-$1.png" 4,18 0,18 | tr '\n' ' ')" "36 $2 $3 "
done
check "primary label" "$(test "$(count "$T/button-primary-rest.png" "#ffffff")" -gt 10 && echo inked)" "inked"
check "disabled label" "$(test "$(count "$T/button-primary-disabled.png" "#5f666f")" -gt 10 && echo inked)" "inked"
check "no white on a disabled primary" "$(count "$T/button-primary-disabled.png" "#ffffff")" "0"

for s in button-plain button-icon button-copy button-fits button-copied; do shot "$s"; done
check "the icon adds 24" "$(($(fact button-icon width) - $(fact button-plain width))) $(fact button-icon height)" "24 36"
check "fits as wide as the wider word" "$(fact button-fits width)" "$(fact button-copied width)"
check "Copy alone is narrower" "$(test "$(fact button-copy width)" -lt "$(fact button-fits width)" && echo narrower)" "narrower"

shot tap-button
shot tap-disabled
check "a click and three keys" "$(fact tap-button tapped)" "4"
check "a disabled button refuses them" "$(fact tap-disabled tapped)" "0"

shot pressable-head
shot pressable-body
check "a tap on the head" "$(fact pressable-head height) $(fact pressable-head open) $(fact pressable-head tapped)" "20 false 1"
check "a tap on the body" "$(fact pressable-body height) $(fact pressable-body open) $(fact pressable-body tapped)" "50 true 0"

# Qt sets the process locale from the environment; the marks' numbers must not follow it.
if [ -d /usr/share/i18n/locales ] && mkdir "$T/locale" &&
   localedef -i de_DE -f UTF-8 "$T/locale/de_DE.UTF-8" 2>/dev/null; then
  want=$(P svg 3)
  E="LOCPATH=$T/locale LANG=de_DE.UTF-8"
  check "svg 3 under de_DE" "$(P svg 3)" "$want"
fi
finish
