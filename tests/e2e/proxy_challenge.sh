# Layer L2 asking real proxies whether they want credentials: tinyproxy with
# BasicAuth, a recording proxy of our own, a silent listener, a closed port.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/proxy_layer.sh"
bench_enter "$@"

bench_file /etc/environment </dev/null
printf '127.0.0.1 localhost\n::1 localhost\n127.0.0.1 proxy.bench.test\n' | bench_file /etc/hosts || exit 1

OUT=$BENCH/out.json
run() {
  bench_vantrel "$@" --json >"$OUT"
}
asked='[(c["asked"], c["query"], c["status"], [(s["scheme"], s["realm"]) for s in c["schemes"]]) for c in challenges]'
demand="the proxy this URL goes through demands credentials before it will pass a request, and this run offered none - so whether this URL can be reached through it was not established"

cat >"$BENCH/tinyproxy.conf" <<CONF
Port 3128
Listen 127.0.0.1
Timeout 30
MaxClients 8
BasicAuth bench secret
LogLevel Critical
CONF
tinyproxy -d -c "$BENCH/tinyproxy.conf" >"$BENCH/tinyproxy.log" 2>&1 &
wait_port 127.0.0.1 3128

for proxy in 127.0.0.1:3128 proxy.bench.test:3128; do
  run https_proxy=http://$proxy -- https://example.test/
  expect "tinyproxy $proxy: grade" "$(l2 "$OUT" '(l["status"], l["reason"], l["detail"])')" \
    "('UNKNOWN', 'credentials_required', '$demand')"
  expect "tinyproxy $proxy: answer" "$(l2 "$OUT" "$asked")" "[(True, 'connect', 407, [('Basic', 'Tinyproxy')])]"
done

bench_start rec python3 "$BENCH_LIB/recproxy.py" 127.0.0.1 0 "$BENCH/reply" "$BENCH/record"
REC=$BENCH_PORT
reply() { printf "$1" >"$BENCH/reply"; }
received() { od -An -c "$BENCH/record" | tr -s ' \n' ' '; }
want() { printf "$1" | od -An -c | tr -s ' \n' ' '; }

reply 'HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Negotiate\r\nProxy-Authenticate: Basic realm="corp"\r\n\r\n'
run http_proxy=http://u:pw@127.0.0.1:$REC -- http://example.test/
expect "head: request" "$(received)" \
  "$(want 'HEAD http://example.test:80/ HTTP/1.1\r\nHost: example.test:80\r\nConnection: close\r\n\r\n')"
expect "head: answer" "$(l2 "$OUT" "$asked")" "[(True, 'absolute_form', 407, [('Negotiate', ''), ('Basic', 'corp')])]"
expect "head: caveats" "$(l2 "$OUT" '[c["caveats"] for c in challenges]')" \
  "[['the configuration naming this proxy carries a credential, which vantrel cut off where it read it and did not send - so this proxy may well accept the one this machine holds']]"
expect "head: detail" "$(l2 "$OUT" 'l["detail"]')" \
  "$demand, and the configuration naming it carries a credential vantrel cut off where it read it, so this machine may not be missing anything"
grep -q pw "$BENCH/record" && fail "head: the password reached the proxy"

reply 'HTTP/1.1 407 x\r\nProxy-Authenticate: Basic realm="a, b", charset="UTF-8"\r\nProxy-Authenticate: Negotiate\r\nProxy-Authenticate: Negotiate YIIBhgYGKwYBBQUCoA==\r\nProxy-Authenticate: Digest nonce="n", realm="r"\r\n\r\n'
run https_proxy=http://127.0.0.1:$REC -- https://example.test/
expect "awkward: answer" "$(l2 "$OUT" "$asked")" \
  "[(True, 'connect', 407, [('Basic', 'a, b'), ('Negotiate', ''), ('Negotiate', ''), ('Digest', '')])]"

run -- https://example.test:8443/
ask_grade=$(l2 "$OUT" '(l["status"], l["reason"])')
reply 'HTTP/1.1 200 Connection established\r\n\r\n'
run https_proxy=http://127.0.0.1:$REC -- https://example.test:8443/
expect "connect: request" "$(received)" "$(want 'CONNECT example.test:8443 HTTP/1.1\r\nHost: example.test:8443\r\n\r\n')"
expect "connect: answer" "$(l2 "$OUT" "$asked")" "[(True, 'connect', 200, [])]"
expect "connect: caveats" "$(l2 "$OUT" '[c["caveats"] for c in challenges]')" \
  "[['only a 407 answers whether a proxy wants credentials, and this code says something else - so what it means for this URL is outside what this run established']]"
expect "connect: grade of the reading" "$(l2 "$OUT" '(l["status"], l["reason"])')" "$ask_grade"

python3 -c 'import sys; sys.stdout.write("HTTP/1.1 407 x\r\nX-Pad: " + "p" * 70000 + "\r\n\r\n")' >"$BENCH/reply"
run https_proxy=http://127.0.0.1:$REC -- https://example.test/
expect "long head: answer" "$(l2 "$OUT" '[(c["asked"], c["detail"]) for c in challenges]')" \
  "[(False, 'this proxy answered with something vantrel could not read as an HTTP response')]"

run https_proxy=http://127.0.0.1:1 -- https://example.test/
expect "closed: grade" "$(l2 "$OUT" '(l["status"], l["detail"])')" \
  "('FAIL', 'the proxy this URL goes through could not be connected to, so a program set to use that proxy does not reach this URL through it - the row below says what happened')"

bench_listen 127.0.0.1 0 hold
start=$(date +%s)
run https_proxy=http://127.0.0.1:$BENCH_PORT -- https://example.test/ --probe-timeout 1
took=$(($(date +%s) - start))
expect "silent: grade" "$(l2 "$OUT" '(l["status"], l["reason"])')" "('UNKNOWN', 'timeout')"
[ "$took" -le 5 ] || fail "silent: the run took ${took}s"

finish
