#!/bin/sh
# The help, version and licence texts as the program prints them from a copy
# in a folder of its own, with nothing of the source tree beside it.
set -u
B="$VANTREL_BUILD/vantrel"
G="$VANTREL_SOURCE/tests/golden/cli"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failed=0

cp "$B" "$T/vantrel"
cd "$T" || exit 1
for pair in "--help help.txt" "-h help.txt" "--version version.txt" "--license license.txt"; do
  set -- $pair
  env -i "$T/vantrel" "$1" --format pdf >"$T/out" 2>"$T/err"
  code=$?
  [ "$code" -eq 0 ] || { echo "FAIL: $1 exit $code" >&2; failed=1; }
  [ -s "$T/err" ] && { echo "FAIL: $1 wrote to standard error" >&2; failed=1; }
  cmp -s "$G/$2" "$T/out" || { echo "FAIL: $1 differs from $2" >&2; failed=1; }
done

env -i "$T/vantrel" --help --license >"$T/out" 2>"$T/err"
code=$?
[ "$code" -eq 3 ] || { echo "FAIL: --help --license exit $code" >&2; failed=1; }
printf '%s\n' "vantrel: --help and --license each print something different and only one of them can be answered. Use one" | cmp -s - "$T/err" || { echo "FAIL: --help --license said $(cat "$T/err")" >&2; failed=1; }
[ -s "$T/out" ] && { echo "FAIL: --help --license wrote to standard output" >&2; failed=1; }
exit $failed
