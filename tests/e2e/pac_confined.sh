# Native code inside the confined PAC child, standing in for a fault of the
# script engine: as root and as an unprivileged user (setpriv to nobody),
# every call it tries beyond what an evaluation makes is refused.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/isolated.sh"

LIB="$(dirname "$0")/lib"
cc -shared -fPIC -O1 -Wall -o "$SCRATCH/probe.so" "$LIB/confined_probe.c" || {
  echo "the probe could not be built" >&2
  exit 1
}
chmod 755 "$SCRATCH"
python3 "$LIB/pac_confined.py" "$VANTREL" "$SCRATCH/probe.so" || fail "as root"
setpriv --reuid=65534 --regid=65534 --clear-groups \
  /usr/bin/python3 "$LIB/pac_confined.py" "$VANTREL" "$SCRATCH/probe.so" || fail "as an unprivileged user"

# A child that cannot make a user namespace of its own runs no script.
: | unshare -Ur sh -c 'echo 0 >/proc/sys/user/max_user_namespaces && exec "$0" --pac-sandbox' "$VANTREL" \
  >"$SCRATCH/out" 2>"$SCRATCH/err"
code=$?
[ "$code" = 64 ] || fail "no user namespace: exit code $code, want 64"
[ "$(cat "$SCRATCH/out")" = '{"refused":"the process running PAC files could not shut itself off from the network and the files of this machine, so it did not run the script: a user and network namespace of its own could not be made: no space left on device"}' ] ||
  fail "no user namespace: answered $(cat "$SCRATCH/out")"
finish
