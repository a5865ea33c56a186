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
finish
