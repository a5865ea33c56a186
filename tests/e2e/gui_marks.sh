#!/bin/sh
# Status marks, badges, chips, buttons and pressable rows from outside: the
# marks' SVG texts, and each sample's size, pixels and facts.
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/probe.sh"

svg='<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">'
stroke='fill="none" stroke="#16181c" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"'
check "svg 1" "$(P svg 1)" "$svg"'<circle cx="10" cy="10" r="9.2" fill="#56d364"/><path d="M5.8 10.4 L8.7 13.2 L14.3 7.2" '"$stroke"'/></svg>'
check "svg 2" "$(P svg 2)" "$svg"'<path d="M10 2.4 L18.6 17.2 L1.4 17.2 Z" fill="#e3b341" stroke="#e3b341" stroke-width="1.6" stroke-linejoin="round"/><path d="M10 7.6 L10 11.6" '"$stroke"'/><circle cx="10" cy="14.4" r="1.25" fill="#16181c"/></svg>'
check "svg 3" "$(P svg 3)" "$svg"'<path d="M18.68 13.60 L13.60 18.68 L6.40 18.68 L1.32 13.60 L1.32 6.40 L6.40 1.32 L13.60 1.32 L18.68 6.40 Z" fill="#ff8d8d" stroke="#ff8d8d" stroke-width="1.2" stroke-linejoin="round"/><path d="M7 7 L13 13 M13 7 L7 13" '"$stroke"'/></svg>'
check "svg 4" "$(P svg 4)" "$svg"'<rect x="1.4" y="1.4" width="17.2" height="17.2" rx="4.4" fill="#7cb7ff"/><path d="M7.5 7.7 C7.5 6.2 8.6 5.2 10 5.2 C11.5 5.2 12.5 6.2 12.5 7.6 C12.5 9.4 10 9.6 10 11.6" '"$stroke"'/><circle cx="10" cy="14.6" r="1.25" fill="#16181c"/></svg>'
check "svg 0" "$(P svg 0)" "$svg"'<circle cx="10" cy="10" r="4" fill="#a0a6ad"/></svg>'
check "svg 7 is neutral" "$(P svg 7)" "$(P svg 0)"
check "marknames" "$(P markname 1) $(P markname 3)" "mark-1-#56d364-#16181c.svg mark-3-#ff8d8d-#16181c.svg"
P svg pass >/dev/null 2>"$T/err"
check "svg of a word" "$(cat "$T/err")" "gui_probe: svg takes one tone, a whole number"

P shots "$T" mark-1 mark-3 badge-PASS badge-pass chip chip-icon \
  button-primary-rest button-primary-hover button-primary-press button-primary-focused button-primary-disabled \
  button-secondary-rest button-secondary-hover button-secondary-press button-secondary-focused button-secondary-disabled \
  button-quiet-rest button-quiet-hover button-quiet-press button-quiet-focused button-quiet-disabled \
  button-plain button-icon button-copy button-fits button-copied tap-button tap-disabled \
  pressable-head pressable-body || fail "shots exited $?"
check "the samples" "$(python3 "$VANTREL_SOURCE/tests/e2e/gui_marks.py" "$T" 2>&1)" ""
finish
