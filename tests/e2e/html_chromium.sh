#!/bin/sh
# The HTML page of the fixture report, opened by a real browser inside a
# network namespace with no network at all: the verdict sentence must be on
# the page as the browser built it, so the page needs nothing from outside.
set -eu

page="${VANTREL_SOURCE:?}/tests/golden/html/report.html"
sentence='<p class="sentence">The server at intranet.example.com presented a chain that was re-signed on the way here by an inspection product, and no trust store on this machine holds the authority that signed it, so every runtime will refuse the connection.</p>'

if ! command -v chromium >/dev/null 2>&1; then
  echo "html_chromium: skipped: chromium is not installed (scripts/install-deps --test installs it)"
  exit 0
fi

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

# unshare -n leaves only a loopback interface that is down: nothing can be
# fetched from anywhere, not even from this machine.
dom=$(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$profile" \
  timeout 45 unshare -rn chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$profile/data" --dump-dom "file://$page" 2>"$profile/stderr") || {
  echo "html_chromium: chromium failed:" >&2
  tail -n 20 "$profile/stderr" >&2
  exit 1
}

case "$dom" in
  *"$sentence"*) ;;
  *)
    echo "html_chromium: the verdict sentence is not on the page chromium built:" >&2
    printf '%s\n' "$dom" | head -n 40 >&2
    exit 1
    ;;
esac
# The browser read the inline style sheet and left the page whole.
case "$dom" in
  *"<footer><p>This report contains internal names and paths."*) ;;
  *)
    echo "html_chromium: the page ends early in chromium's reading" >&2
    exit 1
    ;;
esac

# In a window 500 px wide nothing sticks out sideways: the layers table's
# reason and detail wrap. A copy of the page measures itself.
{
  cat "$page"
  printf '%s\n' "<script>document.body.setAttribute('data-fits', document.documentElement.scrollWidth <= window.innerWidth ? 'yes' : 'no, ' + document.documentElement.scrollWidth + ' px');</script>"
} >"$profile/narrow.html"
fits=$(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$profile" \
  timeout 45 unshare -rn chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync --window-size=500,900 \
  --user-data-dir="$profile/data" --dump-dom "file://$profile/narrow.html" 2>"$profile/stderr" |
  grep -o 'data-fits="[^"]*"') || true
if [ "$fits" != 'data-fits="yes"' ]; then
  echo "html_chromium: the page is wider than a 500 px window: ${fits:-no answer}" >&2
  exit 1
fi
echo "html_chromium: chromium showed the verdict with no network, and the page fits 500 px"
