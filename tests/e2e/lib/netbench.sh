# The network bench: every test that touches the network runs inside it.
#
#   . "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
#   bench_enter "$@"            # first: the rest of the script runs inside
#   bench_file /etc/resolv.conf <<EOF
#   nameserver 127.0.0.1
#   EOF
#   bench_dns 127.0.0.1 ::1 <<EOF
#   svc.bench.test A addr 127.0.0.10
#   EOF
#   bench_vantrel -- https://svc.bench.test/ --json >out.json
#
# bench_enter re-runs the script under `unshare -rnmpf` with a clean
# environment: a user, network, mount and PID namespace of its own, so no
# query leaves loopback and nothing the script starts outlives it. Inside,
# lo is up; /run is a private tmpfs that holds $BENCH, the scratch folder;
# /etc/resolv.conf (nameserver 127.0.0.1), /etc/hosts (localhost only) and
# /etc/nsswitch.conf (hosts: files dns) are private copies.
#
#   bench_file PATH             a private file with standard input as its text
#   bench_dir PATH [SOURCE]     a private folder, empty or a copy of SOURCE
#   bench_dns ADDRESS...        dnsd.py on port 53 of each address, its table
#                               on standard input; queries logged to $BENCH/dns.log
#   bench_listen HOST PORT [hold|close]   a TCP listener
#   bench_start NAME COMMAND... a background server whose standard output is
#                               $BENCH/NAME.out; waits for its "ready" line
#   bench_refuse_after_first HOST PORT   the first connection to an IPv4
#                               HOST:PORT opens, the kernel refuses the rest
#   bench_refuse_off            ends that
#   wait_port HOST PORT, wait_file PATH, wait_line FILE REGEX
#                               poll every 10 ms, give up after 30 s
#                               (BENCH_WAIT seconds)
#   bench_vantrel [VAR=value ...] -- ARGS   vantrel under env -i
#   fail TEXT, finish           count failures; finish exits 1 when any
#
# A path that does not exist yet (or is a link) is created in a private
# overlay of its nearest existing folder; the real file system is never
# written. Other layers add their helpers in files of their own beside this
# one and source this file first.

BENCH_LIB=$(CDPATH='' cd -- "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib" && pwd)
BENCH_FAILURES=0

bench_enter() {
  if [ -z "${BENCH_INSIDE:-}" ]; then
    exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin BENCH_INSIDE=1 \
      VANTREL_BUILD="${VANTREL_BUILD:-}" VANTREL_SOURCE="$(dirname "$(dirname "$(dirname "$BENCH_LIB")")")" \
      /usr/bin/unshare -rnmpf --kill-child --mount-proc /bin/sh "$0" "$@"
  fi
  ip link set lo up || exit 1
  # The scratch folder lives in the private /run, so it vanishes with the
  # namespace however the script ends.
  mount -t tmpfs run /run || exit 1
  BENCH=/run/vantrel-bench
  mkdir "$BENCH" "$BENCH/private" "$BENCH/overlay"
  : >"$BENCH/mounts"
  echo /run >"$BENCH/writable"
  echo 'nameserver 127.0.0.1' | bench_file /etc/resolv.conf || exit 1
  printf '127.0.0.1 localhost\n::1 localhost\n' | bench_file /etc/hosts || exit 1
  { sed '/^[[:space:]]*hosts[[:space:]]*:/d' /etc/nsswitch.conf; echo 'hosts: files dns'; } |
    bench_file /etc/nsswitch.conf || exit 1
}

# bench_writable DIR: DIR can be created and written without touching the
# real file system.
bench_writable() {
  top=$1
  while [ ! -d "$top" ] || [ -L "$top" ]; do top=$(dirname "$top"); done
  while read -r root; do
    case "$top/" in "$root"/*) return 0 ;; esac
  done <"$BENCH/writable"
  [ "$top" = / ] && { echo "bench: will not lay an overlay over / for $1" >&2; exit 1; }
  n=$(wc -l <"$BENCH/writable")
  mkdir "$BENCH/overlay/$n" "$BENCH/overlay/$n.work"
  mount -t overlay overlay -o "lowerdir=$top,upperdir=$BENCH/overlay/$n,workdir=$BENCH/overlay/$n.work,userxattr" "$top" ||
    exit 1
  echo "$top" >>"$BENCH/writable"
  # The overlay hides the bench's earlier mounts beneath it: lay them again.
  while read -r source target; do
    case "$target" in "$top"/*) mount --bind "$source" "$target" || exit 1 ;; esac
  done <"$BENCH/mounts"
}

# bench_place SOURCE TARGET: SOURCE (a file or folder in $BENCH) is seen at
# TARGET from now on.
bench_place() {
  if [ -e "$2" ] && [ ! -L "$2" ]; then
    mount --bind "$1" "$2" || exit 1
    echo "$1 $2" >>"$BENCH/mounts"
  else
    bench_writable "$(dirname "$2")"
    mkdir -p "$(dirname "$2")"
    rm -rf "$2"
    cp -a "$1" "$2" || exit 1
  fi
}

# State lives in files under $BENCH, not in variables: a pipeline into one
# of these functions runs it in a subshell (end such a pipeline with
# "|| exit 1", a failure there ends only the subshell).
bench_file() {
  copy="$BENCH/private/$(ls "$BENCH/private" | wc -l).$(basename "$1")"
  cat >"$copy"
  bench_place "$copy" "$1"
}

bench_dir() {
  copy="$BENCH/private/$(ls "$BENCH/private" | wc -l).$(basename "$1")"
  mkdir "$copy"
  if [ -n "${2:-}" ]; then cp -a "$2/." "$copy/" || exit 1; fi
  bench_place "$copy" "$1"
}

# bench_until WHAT COMMAND...: COMMAND is tried every 10 ms until it
# succeeds; after BENCH_WAIT seconds (30) the script ends saying what it
# waited for. The limit is on the clock, not a count of tries: on a loaded
# machine one try of a slow command can take far longer than the pause.
bench_until() {
  what=$1
  shift
  bench_now
  bench_deadline=$((bench_t + ${BENCH_WAIT:-30} * 100))
  until "$@"; do
    bench_now
    if [ "$bench_t" -ge "$bench_deadline" ]; then
      echo "bench: gave up waiting for $what" >&2
      exit 1
    fi
    sleep 0.01
  done
}

# bench_now: bench_t is the time since boot in hundredths of a second, read
# without starting a process.
bench_now() {
  read -r bench_t _ </proc/uptime
  bench_t=${bench_t%.*}${bench_t#*.}
}

# Quiet the tries, not the wait: a redirection after bench_until would
# swallow its last words too.
wait_port() { bench_until "port $2 of $1" bash -c 'exec 2>/dev/null; : >"/dev/tcp/$1/$2"' - "$1" "$2"; }
wait_file() { bench_until "$1" test -e "$1"; }
wait_line() { bench_until "a line matching $2 in $1" grep -qs -e "$2" "$1"; }

bench_ready_or_gone() { grep -q '^ready' "$1" || ! kill -0 "$2" 2>/dev/null; }

# bench_start NAME COMMAND...: the server's pid is left in BENCH_PID and the
# port it reported in BENCH_PORT.
bench_start() {
  name=$1
  shift
  "$@" >"$BENCH/$name.out" 2>"$BENCH/$name.err" &
  BENCH_PID=$!
  bench_until "$name to be ready" bench_ready_or_gone "$BENCH/$name.out" "$BENCH_PID"
  if ! grep -q '^ready' "$BENCH/$name.out"; then
    echo "bench: $name ended before it was ready:" >&2
    cat "$BENCH/$name.err" >&2
    exit 1
  fi
  BENCH_PORT=$(sed -n 's/^ready \([0-9]*\).*/\1/p' "$BENCH/$name.out")
}

# A listener that closes after its first accept races the client's next
# dial; a packet filter refuses the next SYN whatever the scheduler does.
bench_refuse_after_first() {
  nft -f - <<EOF || exit 1
table ip bench_once {
  set seen { type ipv4_addr . inet_service; }
  chain input {
    type filter hook input priority 0;
    tcp flags & (syn | ack) == syn ip daddr . tcp dport @seen reject with tcp reset
    tcp flags & (syn | ack) == syn ip daddr $1 tcp dport $2 add @seen { ip daddr . tcp dport }
  }
}
EOF
}

bench_refuse_off() { nft delete table ip bench_once || exit 1; }

bench_dns() {
  n=$(ls "$BENCH" | grep -c '^dns[0-9]*\.table$')
  cat >"$BENCH/dns$n.table"
  bench_start "dns$n" python3 "$BENCH_LIB/dnsd.py" --log "$BENCH/dns.log" "$BENCH/dns$n.table" "$@"
}

bench_listen() {
  bench_start "listen.$1.$2" python3 "$BENCH_LIB/listener.py" "$1" "$2" "${3:-hold}"
}

bench_vantrel() {
  vars=""
  while [ "$1" != "--" ]; do
    vars="$vars $1"
    shift
  done
  shift
  # shellcheck disable=SC2086
  env -i PATH=/usr/bin:/bin $vars "${VANTREL_BUILD:?VANTREL_BUILD names the build folder}/vantrel" "$@"
}

fail() {
  echo "FAIL: $*" >&2
  BENCH_FAILURES=$((BENCH_FAILURES + 1))
}

finish() {
  if [ "$BENCH_FAILURES" -ne 0 ]; then
    echo "$BENCH_FAILURES case(s) failed" >&2
    exit 1
  fi
  exit 0
}
