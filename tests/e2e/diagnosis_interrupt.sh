# A second interrupt ends the program at once, even while it is stuck
# writing a report into a pipe that nobody reads.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/isolated.sh"

# A value larger than any pipe holds makes the report block half-written.
big=$(head -c 100000 /dev/zero | tr '\0' a)
mkfifo "$SCRATCH/pipe"
# Held open for reading and writing, and never read.
exec 3<>"$SCRATCH/pipe"

# Started directly rather than through a function, so that $! is the
# program itself (env and unshare exec into it).
env -i PATH=/usr/bin:/bin "HTTP_PROXY=http://$big" /usr/bin/unshare -rn "$VANTREL" \
  https://example.com >"$SCRATCH/pipe" 2>"$SCRATCH/err" &
pid=$!

# Wait until the main thread sits in write(2) (system call 1 on x86-64), for
# as long as a run on a loaded machine may take to reach it.
blocked=""
for _ in $(seq 1 3000); do
  read -r call _ <"/proc/$pid/syscall" 2>/dev/null || break
  if [ "$call" = 1 ]; then
    blocked=yes
    break
  fi
  sleep 0.01
done
[ -n "$blocked" ] || fail "the report never blocked on the full pipe"

# Interrupts do not queue: keep interrupting until the program has left.
for _ in $(seq 1 600); do
  kill -INT "$pid" 2>/dev/null || break
  sleep 0.05
done
# Whatever happened, the program does not outlive the test.
kill -KILL "$pid" 2>/dev/null
wait "$pid"
code=$?
exec 3<&-

[ "$code" = 130 ] || fail "exit code $code, want 130"
expect_stderr "second interrupt" "$SCRATCH/err" "vantrel: interrupted again, leaving at once - no report was produced"

finish
