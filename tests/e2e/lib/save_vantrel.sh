#!/bin/sh
# A vantrel for the window's save tests, put beside a copy of vantrel-gui.
# A diagnosis is the real vantrel's, its report kept in diagnosis.out. A
# save is logged (N.args one argument a line, N.in its standard input) and
# then answered as the file "mode" beside it says:
#   real      the real vantrel writes it (its standard error kept in N.err)
#   exit6     exit code 6, nothing said
#   writing   "vantrel: writing x failed", exit code 6
#   sleep     never ends; its pid is in N.pid
here=$(dirname "$0")
if [ "$1" = --json ]; then
  "$here/vantrel-real" "$@" >"$here/diagnosis.out"
  code=$?
  cat "$here/diagnosis.out"
  exit $code
fi
n=$(ls "$here/log" | grep -c '\.args$')
printf '%s\n' "$@" >"$here/log/$n.args.part"
cat >"$here/log/$n.in"
mv "$here/log/$n.args.part" "$here/log/$n.args"
case $(cat "$here/mode") in
real)
  "$here/vantrel-real" "$@" <"$here/log/$n.in" 2>"$here/log/$n.err"
  code=$?
  cat "$here/log/$n.err" >&2
  exit $code
  ;;
exit6) exit 6 ;;
writing)
  echo "vantrel: writing x failed" >&2
  exit 6
  ;;
sleep)
  echo $$ >"$here/log/$n.pid"
  exec sleep 600
  ;;
esac
exit 1
