# scripts/install-deps on a machine where another package run holds the
# package lock, as a fresh machine's own updates at boot do: it says it is
# waiting, starts no apt-get while the lock is held, and installs once it is
# let go. apt-get and dpkg-query are stand-ins that log what they are asked.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"

FAKE=$BENCH/fake
mkdir "$FAKE"
# Nothing is installed; apt-get logs its arguments, one run a line.
printf '#!/bin/sh\nexit 1\n' >"$FAKE/dpkg-query"
printf '#!/bin/sh\necho "$*" >>%s/apt.log\n' "$BENCH" >"$FAKE/apt-get"
chmod 755 "$FAKE/dpkg-query" "$FAKE/apt-get"
for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
  bench_file "$lock" </dev/null
done

deps() { env PATH="$FAKE:$PATH" sh "$VANTREL_SOURCE/scripts/install-deps" 2>"$BENCH/deps.err"; }
gone() { ! kill -0 "$1" 2>/dev/null; }
waiting='install-deps: waiting up to 600 s for another package run to let go of /var/lib/dpkg/lock-frontend'

# Free locks: straight to apt-get, without a word about waiting.
deps || fail "install-deps with free locks ended $?"
grep -q 'waiting' "$BENCH/deps.err" && fail "it waited for free locks: $(cat "$BENCH/deps.err")"
[ "$(wc -l <"$BENCH/apt.log")" -eq 2 ] || fail "apt-get runs with free locks: $(cat "$BENCH/apt.log")"
rm "$BENCH/apt.log"

# The dpkg front-end lock held by another process until the fifo is written.
mkfifo "$BENCH/release"
bench_start holder python3 -c '
import fcntl, os, sys
fd = os.open("/var/lib/dpkg/lock-frontend", os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX)
print("ready 0", flush=True)
open(sys.argv[1]).read()' "$BENCH/release"
holder=$BENCH_PID
deps &
deps=$!
said() { grep -qx "$waiting (process $holder)" "$BENCH/deps.err"; }
bench_until "install-deps to say it waits, or to end" eval 'said || gone "$deps"'
said || fail "install-deps did not say it waits: $(cat "$BENCH/deps.err")"
[ -e "$BENCH/apt.log" ] && fail "apt-get ran while the lock was held: $(cat "$BENCH/apt.log")"
: >"$BENCH/release"
bench_until "install-deps to end once the lock was let go" gone "$deps"
wait "$deps" || fail "install-deps after the wait ended $?"
[ "$(grep -c "$waiting" "$BENCH/deps.err")" -eq 1 ] || fail "the wait was not said once: $(cat "$BENCH/deps.err")"
sed -n 1p "$BENCH/apt.log" | grep -qx 'update -q' || fail "no apt-get update: $(cat "$BENCH/apt.log")"
sed -n 2p "$BENCH/apt.log" | grep -q '^install .*-o DPkg::Lock::Timeout=600 ' ||
  fail "apt-get install does not wait for the lock itself: $(cat "$BENCH/apt.log")"
finish
