# Where a report goes: atomically into a file with a line saying so, or to
# standard output, whose failure is exit code 6 and never death by signal.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/isolated.sh"

U=https://example.com
WRITE_FAILED='vantrel: the report could not be written to standard output: write /dev/stdout:'

# A report written to a file, in two forms: 0600, announced with its size,
# nothing left beside it.
for form in "" --json; do
  mkdir "$SCRATCH/files"
  isolated -- $U $form --out "$SCRATCH/files/report" >"$SCRATCH/out" 2>"$SCRATCH/err"
  code=$?
  # The verdict of a run with no network depends on the machine's resolvers.
  case "$code" in 4 | 5) ;; *) fail "--out $form: exit code $code, want 4 or 5" ;; esac
  size=$(wc -c <"$SCRATCH/files/report")
  expect_stderr "--out $form" "$SCRATCH/err" "vantrel: report written to $SCRATCH/files/report, $size bytes"
  [ "$(stat -c %a "$SCRATCH/files/report")" = 600 ] || fail "--out $form: mode $(stat -c %a "$SCRATCH/files/report")"
  [ "$(ls -A "$SCRATCH/files")" = report ] || fail "--out $form: left $(ls -A "$SCRATCH/files")"
  [ -s "$SCRATCH/out" ] && fail "--out $form: wrote to standard output"
  grep -q "$(printf '\033')" "$SCRATCH/files/report" && fail "--out $form: colour in a file"
  rm -rf "$SCRATCH/files"
done

# A file-size limit below the report's size: the write fails with its
# sentence and exit code 6, never death by SIGXFSZ, and leaves nothing.
mkdir "$SCRATCH/limited"
(
  ulimit -f 4
  isolated -- $U --json --out "$SCRATCH/limited/r.json" >"$SCRATCH/out" 2>"$SCRATCH/err"
)
code=$?
[ "$code" = 6 ] || fail "ulimit -f: exit code $code, want 6"
grep -q "^vantrel: writing $SCRATCH/limited/r.json: write .*: file too large\$" "$SCRATCH/err" ||
  fail "ulimit -f: standard error was $(cat "$SCRATCH/err")"
[ -z "$(ls -A "$SCRATCH/limited")" ] || fail "ulimit -f: left $(ls -A "$SCRATCH/limited")"

# Standard output that cannot take the report.
isolated -- $U >/dev/full 2>"$SCRATCH/err"
code=$?
[ "$code" = 6 ] || fail "/dev/full: exit code $code, want 6"
expect_stderr /dev/full "$SCRATCH/err" "$WRITE_FAILED no space left on device"

# A pipe whose reader has gone before the report is written: the reader
# closes its end and says so, and only then does the diagnosis start.
rm -f "$SCRATCH/closed"
{
  while [ ! -e "$SCRATCH/closed" ]; do sleep 0.01; done
  isolated -- $U 2>"$SCRATCH/err"
  echo $? >"$SCRATCH/code"
} | {
  exec 0<&-
  : >"$SCRATCH/closed"
}
code=$(cat "$SCRATCH/code")
[ "$code" = 6 ] || fail "gone reader: exit code $code, want 6"
expect_stderr "gone reader" "$SCRATCH/err" "$WRITE_FAILED broken pipe"

finish
