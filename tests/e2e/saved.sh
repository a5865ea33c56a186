#!/bin/sh
# --from end to end: a saved JSON report written again in every form, from a
# file and from a pipe, and the refusals with their sentences and codes.
set -u
B="$VANTREL_BUILD/vantrel"
REPORT="$VANTREL_SOURCE/tests/golden/json/report.json"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# run <stdin file> <args...>: output in $T/out and $T/err, code in $code.
run() {
  input=$1
  shift
  env -i PATH=/usr/bin:/bin "$B" "$@" <"$input" >"$T/out" 2>"$T/err"
  code=$?
}

expect_code() {
  [ "$code" -eq "$1" ] || fail "$2: exit $code, want $1 ($(cat "$T/err"))"
}

expect_err() {
  printf '%s\n' "$1" >"$T/want"
  cmp -s "$T/want" "$T/err" || fail "$2: stderr was '$(cat "$T/err")', want '$1'"
}

# The saved report says FAIL; writing it again still ends with 0.
run /dev/null --from "$REPORT" --json
expect_code 0 "json from a file"
cmp -s "$REPORT" "$T/out" || fail "json from a file differs from the saved report"

run "$REPORT" --from=- --format json
expect_code 0 "json from a pipe"
cmp -s "$REPORT" "$T/out" || fail "json from standard input differs from the saved report"

run "$REPORT" --from - --format md
expect_code 0 "md"
head -c 2 "$T/out" | grep -q '^# ' || fail "md does not begin with a heading"

run /dev/null --from "$REPORT" --format=html
expect_code 0 "html"
head -n 1 "$T/out" | grep -qi '^<!DOCTYPE html>' || fail "html does not begin with its doctype"

run /dev/null --from "$REPORT"
expect_code 0 "terminal"
[ -s "$T/out" ] || fail "terminal form is empty"
grep -q "$(printf '\033')" "$T/out" && fail "terminal form off a terminal carries colour"

run /dev/null --from "$REPORT" --format md --out "$T/r.md"
expect_code 0 "md to a file"
[ -s "$T/out" ] && fail "a report written to a file also went to standard output"
size=$(wc -c <"$T/r.md" | tr -d ' ')
expect_err "vantrel: report written to $T/r.md, $size bytes" "md to a file"

# Refusals: exit code 3, nothing on standard output, no --out file.
printf 'not a report\n' >"$T/notes.txt"
run /dev/null --from "$T/notes.txt" --out "$T/never.md"
expect_code 3 "text file"
expect_err "vantrel: $T/notes.txt is not a report vantrel can write again: it is not JSON. Save a report with --json, or with --format json" "text file"
[ -e "$T/never.md" ] && fail "a refused report created its --out file"
[ -s "$T/out" ] && fail "a refused report wrote to standard output"

printf '{"schema_version": "1.0"}' >"$T/old.json"
run "$T/old.json" --from=-
expect_code 3 "old schema"
expect_err 'vantrel: standard input is not a report vantrel can write again: it was written with report schema "1.0" and this vantrel writes "2.5". Write it again with the vantrel that saved it - its tool.version names which one' "old schema"

# /dev/null is a character device, as a console is: nothing is piped in.
run /dev/null --from -
expect_code 3 "nothing piped"
expect_err "vantrel: --from - reads a saved report from standard input, and nothing is piped in. Pipe one in, as in vantrel --from - < report.json, or name the file" "nothing piped"

run /dev/null --from "$T/missing.json"
expect_code 3 "missing file"
expect_err "vantrel: --from names $T/missing.json, and nothing is there" "missing file"

run /dev/null --from "$T"
expect_code 3 "folder"
expect_err "vantrel: --from names $T, which is a folder. Name the report file in it" "folder"

mkfifo "$T/pipe"
run /dev/null --from "$T/pipe"
expect_code 3 "named pipe"
expect_err "vantrel: --from names $T/pipe, which is not a file, and reading it could wait for ever" "named pipe"

run /dev/null --from "$REPORT" https://example.com
expect_code 3 "with a URL"
expect_err 'vantrel: --from writes a report saved earlier, and "https://example.com" asks for a new run. Use one of them' "with a URL"

run /dev/null --from "$REPORT" --timeout 5
expect_code 3 "with a run switch"
expect_err "vantrel: --timeout shapes a run, and --from runs nothing - it writes a report saved earlier. Leave --timeout out" "with a run switch"

exit $failed
