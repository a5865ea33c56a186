# What --pac-url adds to a diagnosis, run by hand (never by ctest):
#   VANTREL_BUILD=build sh tests/bench/pac_url_bench.sh
# Inside the network bench, diagnoses the same http target with and without
# a --pac-url to a loopback server whose script says DIRECT, alternating,
# and prints the medians of wall-clock and processor time (the program and
# its children; on a busy machine the wall clock mostly measures the queue),
# their difference, and the PAC children left over.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"

RUNS=${RUNS:-21}
mkdir "$BENCH/pac"
echo 'function FindProxyForURL(url, host) { return "DIRECT"; }' >"$BENCH/pac/direct.pac"
bench_start pacd python3 "$BENCH_LIB/pacd.py" 127.0.0.1 0 "$BENCH/pac" "$BENCH/requests"
URL=http://127.0.0.1:$BENCH_PORT/direct.pac

# One diagnosis: "wall-ms cpu-ms" appended to the file $1.
timed() {
  out=$1
  shift
  python3 - "$VANTREL_BUILD/vantrel" "$@" >>"$out" <<'PY'
import os, subprocess, sys, time
start = time.monotonic()
child = subprocess.Popen([sys.argv[1], "http://example.test/", "--json"] + sys.argv[2:],
                         env={"PATH": "/usr/bin:/bin"}, stdout=subprocess.DEVNULL)
_, _, used = os.wait4(child.pid, 0)
print(round((time.monotonic() - start) * 1000), round((used.ru_utime + used.ru_stime) * 1000))
PY
}
: >"$BENCH/without"
: >"$BENCH/with"
i=0
while [ "$i" -lt "$RUNS" ]; do
  timed "$BENCH/without"
  timed "$BENCH/with" --pac-url "$URL"
  i=$((i + 1))
done
median() { cut -d' ' -f"$2" "$1" | sort -n | sed -n "$(((RUNS + 1) / 2))p"; }
for column in 1 2; do
  without=$(median "$BENCH/without" $column)
  with=$(median "$BENCH/with" $column)
  [ $column = 1 ] && what=wall-clock || what=processor
  echo "median $what time of $RUNS diagnoses: without --pac-url ${without} ms, with ${with} ms, added $((with - without)) ms"
done
echo "PAC children left: $(ps -eo args | grep -c '^[^ ]*vantrel --pac-sandbox')"
