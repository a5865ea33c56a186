#!/bin/sh
# The window's memory after a large report, on a desktop: a report of 5,000
# findings (or FINDINGS) on its first page, from a vantrel beside a copy of
# the window that prints it; then back to the start page, where the window
# is left alone and its resident memory is read every 5 s for 120 s. Run by
# hand with the build folder:
#   VANTREL_BUILD=build VANTREL_SOURCE=. sh tests/bench/gui_start_memory.sh [FINDINGS]
set -u
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/desktop.sh"
desktop_start
findings=${1:-5000}

# The program's example report, of this build's version, with the findings
# on the verdict's layer, which the report screen shows first.
version=$("$VANTREL_BUILD/vantrel" --version | sed -n 's/^vantrel: //p')
jq --argjson n "$findings" --arg version "$version" '.tool.version = $version
  | .verdict.layer = "L4" | .run.target = "https://big.example/"
  | (.layers[] | select(.id == "L4")) |= (.findings = [range(0; $n) | {kind: "tls_handshake",
    summary: "Finding \(.) names /etc/ssl/certs/ca-certificates.crt and a sentence long enough to wrap at the width of the page, as real ones do."}])' \
  "$VANTREL_SOURCE/internal/gui/model/example_report.json" >"$BENCH/report.json" || exit 1
mkdir "$BENCH/fake"
cp "$VANTREL_BUILD/vantrel-gui" "$BENCH/fake/"
printf '#!/bin/sh\ncat "%s"\nexit %s\n' "$BENCH/report.json" "$(jq .verdict.exit_code "$BENCH/report.json")" \
  >"$BENCH/fake/vantrel"
chmod +x "$BENCH/fake/vantrel"

rss() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$GUI_PID/status"; }
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
GUI_BIN=$BENCH/fake/vantrel-gui gui_start memory
gui_window
echo "start page at start: $(rss) MiB"
a11y type "What should Vantrel reach?" "https://big.example/"
a11y press Diagnose "push button"
a11y wait "Run again" "push button"
echo "report of $findings findings shown: $(rss) MiB"
a11y press "New target" "push button"
a11y wait "Diagnose a connection"
back=$(date +%s)
for at in $(seq 0 5 120); do
  while [ $(($(date +%s) - back)) -lt "$at" ]; do sleep 0.2; done
  echo "start page, $at s after going back: $(rss) MiB"
done
kill -INT "$GUI_PID"
gui_ended
