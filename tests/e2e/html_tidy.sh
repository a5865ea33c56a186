#!/bin/sh
# The HTML page of the fixture report is valid HTML: tidy finds neither an
# error nor a warning in it.
set -eu

page="${VANTREL_SOURCE:?}/tests/golden/html/report.html"

if ! command -v tidy >/dev/null 2>&1; then
  echo "html_tidy: skipped: tidy is not installed (scripts/install-deps --test installs it)"
  exit 0
fi

if ! out=$(tidy -q -e "$page" 2>&1) || [ -n "$out" ]; then
  echo "html_tidy: tidy found problems in $page:" >&2
  printf '%s\n' "$out" >&2
  exit 1
fi
echo "html_tidy: no errors and no warnings"
