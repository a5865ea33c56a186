# Shared by the diagnosis tests: the binary, a scratch folder, and a way to
# run it with a clean environment in a network namespace of its own, so no
# case can reach beyond loopback or see this machine's proxy variables.

VANTREL="${VANTREL_BUILD:?VANTREL_BUILD names the build folder}/vantrel"
[ -x "$VANTREL" ] || { echo "no binary at $VANTREL" >&2; exit 1; }

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
FAILURES=0

# isolated [VAR=value ...] -- args...: runs vantrel under env -i and unshare.
isolated() {
  vars=""
  while [ "$1" != "--" ]; do
    vars="$vars $1"
    shift
  done
  shift
  # shellcheck disable=SC2086
  env -i PATH=/usr/bin:/bin $vars /usr/bin/unshare -rn "$VANTREL" "$@"
}

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# expect_stderr NAME FILE TEXT: the file holds exactly TEXT and a line end.
expect_stderr() {
  printf '%s\n' "$3" >"$SCRATCH/want"
  if ! cmp -s "$SCRATCH/want" "$2"; then
    fail "$1: standard error differs"
    diff "$SCRATCH/want" "$2" >&2
  fi
}

# refused CODE STDERR ARGS...: the run ends with CODE, writes STDERR and a
# line end to standard error and nothing to standard output.
refused() {
  want_code=$1
  want_err=$2
  shift 2
  isolated -- "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"
  code=$?
  [ "$code" = "$want_code" ] || fail "$*: exit code $code, want $want_code"
  expect_stderr "$*" "$SCRATCH/err" "$want_err"
  [ -s "$SCRATCH/out" ] && fail "$*: wrote to standard output"
  return 0
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES case(s) failed" >&2
    exit 1
  fi
  exit 0
}
