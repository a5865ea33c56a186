#!/bin/sh
# A stand-in for vantrel's tool command, for the window's tests: it logs its
# arguments and standard input under @RUNS@ and answers by what the request
# holds; a token is handed to the real vantrel, @REAL@. The
# test puts it beside a copy of vantrel-gui as "vantrel".
runs=@RUNS@
printf '%s\n' "$@" >"$runs/$$.argv"
cat >"$runs/$$.stdin"
request=$(cat "$runs/$$.stdin")

# document VERSION BLOCKS: a tool document for the tool that was run.
document() {
  printf '{"schema_version":"1.0","program":{"name":"vantrel","version":"%s"},"tool":"%s",' "$1" "$2"
  printf '"evaluated_at":"2026-01-01T00:00:00Z","notes":["answered"],"checks":[],"data":{},"view":[%s]}\n' "$3"
  exit 0
}

case $request in
*sleeper*)
  echo $$ >"$runs/sleeper.pid"
  exec sleep 60
  ;;
*nul-byte*)
  echo "vantrel: the token has a NUL byte at byte 5, so it is not text" >&2
  exit 3
  ;;
*old.example*)
  document 0.2.9 "$2" ""
  ;;
*big.example*)
  document 0.3.0 "$2" "{\"kind\":\"code\",\"title\":\"Forty KiB\",\"language\":\"text\",\"body\":\"$(head -c 40960 /dev/zero | tr '\0' a)\"}"
  ;;
esac
[ "$2" = jwt ] && exec @REAL@ "$@" <"$runs/$$.stdin"
document 0.3.0 "$2" ""
