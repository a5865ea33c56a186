# The bench itself: its namespaces, its private files and the DNS responder,
# checked through glibc's own resolver (which shares nothing with ours).
# getent ahosts asks for any family: with loopback alone, glibc's
# address-configuration check would drop an IPv4-only question unasked.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
bench_enter "$@"

[ "$$" = 1 ] || fail "the script is not the first process of its own PID namespace"
links=$(ip -o link show | wc -l)
[ "$links" = 1 ] || fail "the namespace has $links links, want lo alone"
ip -o link show lo | grep -q 'UP' || fail "lo is not up"
grep -qx 'hosts: files dns' /etc/nsswitch.conf || fail "nsswitch.conf has no 'hosts: files dns' line"
[ "$(grep -c '^hosts' /etc/nsswitch.conf)" = 1 ] || fail "nsswitch.conf keeps another hosts line"
grep -v localhost /etc/hosts | grep -q . && fail "/etc/hosts holds more than localhost"
[ -e /run/systemd ] && fail "/run is not private"

# A file that does not exist is laid in an overlay, and the files placed
# before it stay private.
bench_file /etc/vantrel-bench-probe/file <<EOF
probe
EOF
[ "$(cat /etc/vantrel-bench-probe/file)" = probe ] || fail "a new file under /etc was not placed"
[ "$(cat /etc/resolv.conf)" = 'nameserver 127.0.0.1' ] || fail "resolv.conf is not the bench's after an overlay"
echo "nameserver 127.0.0.53" | bench_file /run/systemd/resolve/resolv.conf || exit 1
[ -f /run/systemd/resolve/resolv.conf ] || fail "a file under /run was not placed"
bench_dir /etc/ssl/certs
[ -z "$(ls /etc/ssl/certs)" ] || fail "bench_dir did not give an empty folder"

# A wait gives up on the clock, however long each try takes.
bench_now
started=$bench_t
(BENCH_WAIT=1 && bench_until "a slow answer" sh -c 'sleep 0.3; exit 1') 2>"$BENCH/wait.err" &&
  fail "a wait for what never came succeeded"
bench_now
[ $((bench_t - started)) -lt 500 ] || fail "a wait of 1 s took $(((bench_t - started) * 10)) ms"
grep -qx 'bench: gave up waiting for a slow answer' "$BENCH/wait.err" || fail "a wait gave up without saying for what"
# The waits built on it say so too, whatever their command prints meanwhile.
for wait in "wait_port 127.0.0.1 1|port 1 of 127.0.0.1" "wait_line $BENCH/none ^x|a line matching ^x in $BENCH/none"; do
  (BENCH_WAIT=1 && ${wait%|*}) 2>"$BENCH/wait.err" && fail "${wait%|*} succeeded"
  [ "$(cat "$BENCH/wait.err")" = "bench: gave up waiting for ${wait#*|}" ] ||
    fail "${wait%|*} gave up saying '$(cat "$BENCH/wait.err")'"
done

bench_dns 127.0.0.1 ::1 <<'EOF'
# comments and blank lines are skipped

svc.bench.test A addr 127.0.0.10
svc.bench.test AAAA addr fd00::10
gone.bench.test * nxdomain
big.bench.test A truncate addr 127.0.0.21 127.0.0.22 127.0.0.23
big.bench.test AAAA nodata
EOF
[ "$BENCH_PORT" = 53 ] || fail "dnsd reported port $BENCH_PORT"

got=$(getent ahosts svc.bench.test | awk '{print $1}' | sort -u | tr '\n' ' ')
[ "$got" = "127.0.0.10 fd00::10 " ] || fail "svc.bench.test resolved to '$got'"
getent hosts gone.bench.test >/dev/null
[ $? = 2 ] || fail "gone.bench.test was not answered as a name that does not exist"
got=$(getent ahosts big.bench.test | awk '{print $1}' | sort -u | tr '\n' ' ')
[ "$got" = "127.0.0.21 127.0.0.22 127.0.0.23 " ] || fail "the truncated answer gave '$got' after TCP"
grep -q '^tcp 127.0.0.1 big.bench.test A$' "$BENCH/dns.log" || fail "no TCP query logged for big.bench.test"
grep -q '^udp 127.0.0.1 svc.bench.test AAAA$' "$BENCH/dns.log" || fail "no UDP query logged for svc.bench.test"

# Over ::1 as well, and over TCP with two queries on one connection.
printf 'nameserver ::1\noptions use-vc\n' | bench_file /etc/resolv.conf
got=$(getent ahosts svc.bench.test | awk '{print $1}' | sort -u | tr '\n' ' ')
[ "$got" = "127.0.0.10 fd00::10 " ] || fail "svc.bench.test over ::1 and TCP resolved to '$got'"
grep -q '^tcp ::1 svc.bench.test AAAA$' "$BENCH/dns.log" || fail "no TCP query logged on ::1"

# Stray replies come first, each with another identifier, then the answer.
bench_dns 127.0.0.2 <<'EOF'
stray.bench.test A strays 2 addr 127.0.0.30
other.bench.test A other
EOF
python3 - <<'EOF' || fail "the stray and other-question replies are wrong"
import socket, struct
def query(ident, name):
    q = struct.pack("!HHHHHH", ident, 0x0100, 1, 0, 0, 0)
    q += b"".join(bytes([len(l)]) + l.encode() for l in name.split(".")) + b"\0" + struct.pack("!HH", 1, 1)
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.settimeout(5)
    s.connect(("127.0.0.2", 53))
    s.send(q)
    return s
s = query(0x1234, "stray.bench.test")
ids = [struct.unpack("!H", s.recv(512)[:2])[0] for _ in range(3)]
assert ids[:2] != [0x1234, 0x1234] and 0x1234 not in ids[:2] and ids[2] == 0x1234, ids
s = query(7, "other.bench.test")
reply = s.recv(512)
assert reply[:2] == b"\0\7" and b"\5other" in reply[12:20], reply
EOF

bench_listen 127.0.0.1 0
wait_port 127.0.0.1 "$BENCH_PORT"

# The desktop's X server compiles its keymap into a file named after its
# display, the same number in every bench: that folder is the bench's own,
# or a server started or reset while another bench's replaces that file dies.
. "$BENCH_LIB/desktop.sh"
exec 8</var/lib/xkb
desktop_server 640x480
probe=vantrel-bench-probe.$(cat /proc/sys/kernel/random/uuid)
: >"/var/lib/xkb/$probe"
if [ -e "/proc/$$/fd/8/$probe" ]; then
  fail "the X server's keymap folder is shared with other benches"
  rm -f "/proc/$$/fd/8/$probe"
fi
exec 8<&-
# A server that resets when its last client leaves drops a client that
# connects as it resets (openbox, starting beside a wmctrl try): it keeps
# its state, the root window's properties with it, when its clients go.
xprop -root -f _VANTREL_BENCH 8s -set _VANTREL_BENCH kept
[ "$(xprop -root _VANTREL_BENCH)" = '_VANTREL_BENCH(STRING) = "kept"' ] ||
  fail "the X server resets when its last client leaves"
# An X server that ends or cannot start is reported at once, in its own
# words, not after a wait for a window manager that cannot come.
kill "$DESKTOP_XVFB"
wait "$DESKTOP_XVFB"
for ends in "desktop_wm|" "desktop_server bad|Invalid screen configuration badx24"; do
  bench_now
  started=$bench_t
  (${ends%|*}) 2>"$BENCH/desktop.err" && fail "${ends%|*} after Xvfb ended succeeded"
  bench_now
  [ $((bench_t - started)) -lt 1500 ] || fail "${ends%|*} took $(((bench_t - started) * 10)) ms to see Xvfb gone"
  { head -1 "$BENCH/desktop.err" | grep -qx 'bench: Xvfb ended, saying:' &&
    grep -q "${ends#*|}" "$BENCH/desktop.err"; } || fail "${ends%|*} said '$(cat "$BENCH/desktop.err")'"
done

finish
