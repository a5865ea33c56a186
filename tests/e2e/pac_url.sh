# PAC scripts in a diagnosis: --pac-url fetched over http and https from
# servers in the bench, evaluated in the child, its answer graded and its
# proxy asked; the refusals of the fetch and the limits of the child.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/proxy_layer.sh"
. "$BENCH_LIB/tls.sh"
bench_enter "$@"

bench_file /etc/environment </dev/null
printf '127.0.0.1 localhost\n::1 localhost\n127.0.0.1 pac.bench.test\n' | bench_file /etc/hosts || exit 1
echo 'proxy.bench.test A addr 127.0.0.9' | bench_dns 127.0.0.1 || exit 1

PAC=$BENCH/pac
mkdir "$PAC"
script() { printf 'function FindProxyForURL(url, host) { %s }\n' "$2" >"$PAC/$1"; }
OUT=$BENCH/out.json
# A busy machine may take the child's whole allowance just to start it, so
# a case that wants a settled script is tried up to three times.
run() {
  for _ in 1 2 3; do
    bench_vantrel "$@" --json >"$OUT"
    [ -n "${SLOW_SCRIPT:-}" ] && return
    [ "$(l2 "$OUT" '[s["outcome"] for s in scripts].count("time_limit")')" = 0 ] && return
  done
}
outcome='[(s["url"], s["named_by"], s["fetched"], s["outcome"], s["detail"]) for s in scripts]'
grade='(l["status"], l["reason"])'

bench_start pacd python3 "$BENCH_LIB/pacd.py" 127.0.0.1 0 "$PAC" "$BENCH/requests"
P=$BENCH_PORT
bench_start rec python3 "$BENCH_LIB/recproxy.py" 127.0.0.1 0 "$BENCH/reply" "$BENCH/record"
Q=$BENCH_PORT
printf 'HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm="bench"\r\n\r\n' >"$BENCH/reply"

# The script's proxy is chosen, allowed and asked.
script choose.pac "return \"PROXY 127.0.0.1:$Q; DIRECT\";"
run -- http://example.test/ --pac-url "http://127.0.0.1:$P/choose.pac"
expect "choose: script" "$(l2 "$OUT" "$outcome")" \
  "[('http://127.0.0.1:$P/choose.pac', ['command_line'], True, 'answered', None)]"
expect "choose: selected" "$(l2 "$OUT" '[s["selected"] for s in scripts]')" \
  "[{'kind': 'PROXY', 'endpoint': '127.0.0.1:$Q', 'recognised': True}]"
expect "choose: question" "$(l2 "$OUT" '[(c["endpoint"], c["named_by"], c["asked"], c["status"]) for c in challenges]')" \
  "[('127.0.0.1:$Q', ['pac'], True, 407)]"
expect "choose: grade" "$(l2 "$OUT" "$grade")" "('UNKNOWN', 'credentials_required')"

script direct.pac 'return "DIRECT";'
run -- http://example.test/ --pac-url "http://127.0.0.1:$P/direct.pac"
expect "direct: grade" "$(l2 "$OUT" '(l["status"], l["detail"])')" \
  "('PASS', 'an automatic configuration script decides this URL: it sends http://example.test past every proxy this machine names')"

# Every framing of a body reads the same script.
for framing in chunked close; do
  run -- http://example.test/ --pac-url "http://127.0.0.1:$P/$framing/direct.pac"
  expect "$framing: grade" "$(l2 "$OUT" "$grade")" "('PASS', None)"
done

# The script's lookups go through the parent to the machine's resolver.
script lookup.pac 'return "PROXY " + dnsResolve("proxy.bench.test") + ":3128";'
run -- http://example.test/ --pac-url "http://127.0.0.1:$P/lookup.pac"
expect "lookup: answer" "$(l2 "$OUT" '[(s["answer"], s["asked"]) for s in scripts]')" \
  "[('PROXY 127.0.0.9:3128', ['proxy.bench.test'])]"

: >"$BENCH/requests"
run -- http://example.test/ --pac-url "http://127.0.0.1:$P/missing.pac"
expect "404" "$(l2 "$OUT" "$outcome")" \
  "[('http://127.0.0.1:$P/missing.pac', ['command_line'], False, '', 'the server answered 404 rather than 200, so there was no script to read')]"
run -- http://example.test/ --pac-url "http://127.0.0.1:$P/redirect/direct.pac"
expect "302" "$(l2 "$OUT" '[s["detail"] for s in scripts]')" \
  "['the server answered with a redirect, and vantrel does not follow one to fetch an automatic configuration script']"
expect "302: not followed" "$(grep '^GET' "$BENCH/requests" | tr -d '\r')" \
  "$(printf 'GET /missing.pac HTTP/1.1\nGET /redirect/direct.pac HTTP/1.1')"

run -- http://example.test/ --pac-url "http://127.0.0.1:$P/big"
expect "too large" "$(l2 "$OUT" '[(s["outcome"], s["detail"]) for s in scripts]')" \
  "[('too_large', 'the PAC file is 1048577 bytes and this run accepts at most 1048576, so it was refused before it was parsed')]"

: >"$BENCH/requests"
run -- http://example.test/ --pac-url "http://alice:hunter2@127.0.0.1:$P/direct.pac"
expect "user information: script" "$(l2 "$OUT" '[(s["url"], s["caveats"]) for s in scripts]')" \
  "[('http://127.0.0.1:$P/direct.pac', ['this address named a user and a password; vantrel dropped them and did not send them, so a script behind a login will not have been fetched'])]"
grep -qi -e hunter2 -e alice -e authorization "$BENCH/requests" && fail "user information: it reached the server"
grep -q "hunter2" "$OUT" && fail "user information: it reached the report"

script random.pac 'return "PROXY " + Math.random() + ":1";'
run -- http://example.test/ --pac-url "http://127.0.0.1:$P/random.pac"
expect "random" "$(l2 "$OUT" '[(s["answer"], s["caveats"]) for s in scripts]')" \
  "[('PROXY 0.4977440861790998:1', ['this script chose with Math.random, so this is one of the answers a client could get rather than the only one'])]"

run -- http://example.test/ --pac-url "http://127.0.0.1:$P/slow/direct.pac" --probe-timeout 0.5
expect "slow body" "$(l2 "$OUT" '[s["detail"] for s in scripts]')" \
  "['fetching the automatic configuration script ran past the time this run allows']"

# A script that never ends: the child's stopwatch answers for a loop and for
# a script stuck in the regular expression engine, and neither child
# outlives the run.
script loop.pac 'while (true) {}'
script stuck.pac '/(a+)+b/.test("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"); return "DIRECT";'
for name in loop stuck; do
  SLOW_SCRIPT=1 run -- http://example.test/ --pac-url "http://127.0.0.1:$P/$name.pac"
  expect "$name: script" "$(l2 "$OUT" '[s["outcome"] for s in scripts]')" "['time_limit']"
  expect "$name: grade" "$(l2 "$OUT" "$grade")" "('UNKNOWN', 'timeout')"
  ps -eo args | grep -q '^[^ ]*vantrel --pac-sandbox' && fail "$name: a PAC child outlived its run"
done
SLOW_SCRIPT=

# The child is started with no variable of the run's, though they name a
# proxy with a password.
bench_vantrel HTTPS_PROXY=http://alice:hunter2@127.0.0.1:9 -- http://example.test/ \
  --pac-url "http://127.0.0.1:$P/loop.pac" --json >"$OUT" &
run_pid=$!
child=""
for _ in $(seq 2000); do
  child=$(ps -eo pid=,args= | awk '$NF == "--pac-sandbox" { print $1; exit }')
  [ -n "$child" ] && break
  sleep 0.005
done
if [ -z "$child" ]; then
  fail "environment: no PAC child was seen"
else
  expect "environment: child variables" "$(wc -c <"/proc/$child/environ")" 0
fi
wait "$run_pid"

# What a script is told of the target: scheme, host and port of an https
# one; all but the fragment of an http one. Whatever it repeats of that in
# its answer, its lookups or its error is masked in every report form as
# the target is.
script echo.pac 'dnsResolve(url.replace(/[^a-z0-9]+/g, "-").slice(-30) + ".bench.test"); return "PROXY 127.0.0.1:9; DIRECT " + url;'
script throw.pac 'throw "no answer for " + url;'
for target in "https://example.test:8443/inbox/2026?session=plantedtoken42#frag" \
  "http://example.test/inbox/2026?session=plantedtoken42#frag"; do
  run -- "$target" --pac-url "http://127.0.0.1:$P/echo.pac"
  case $target in
  https:*) seen='https://example.test:8443/' ;;
  *) seen='http://example.test/[redacted]?session=[redacted]' ;;
  esac
  expect "$target: answer" "$(l2 "$OUT" '[s["answer"] for s in scripts]')" "['PROXY 127.0.0.1:9; DIRECT $seen']"
  for name in echo throw; do
    for form in json terminal markdown html; do
      bench_vantrel -- "$target" --pac-url "http://127.0.0.1:$P/$name.pac" --format "$form" >"$BENCH/form" 2>&1
      grep -q -e plantedtoken42 -e inbox "$BENCH/form" && fail "$target: $name: the $form form shows the planted token"
    done
  done
done

# https: the chain is checked against the default roots, SSL_CERT_FILE
# counting, and the name against the certificate.
T=$(tls_dir)
tls_root root
tls_issue leaf root "/CN=pac.bench.test" "DNS:pac.bench.test"
cd "$PAC" || exit 1
tls_serve pacs 127.0.0.1 8443 -cert "$T/leaf.pem" -key "$T/leaf.key" -WWW
cd / || exit 1
run SSL_CERT_FILE="$T/root.pem" -- http://example.test/ --pac-url https://pac.bench.test:8443/direct.pac
expect "https: trusted" "$(l2 "$OUT" '[(s["fetched"], s["outcome"], s["detail"]) for s in scripts]')" "[(True, 'answered', None)]"
unfetched="[(False, 'the automatic configuration script could not be fetched')]"
run -- http://example.test/ --pac-url https://pac.bench.test:8443/direct.pac
expect "https: untrusted" "$(l2 "$OUT" '[(s["fetched"], s["detail"]) for s in scripts]')" "$unfetched"
run SSL_CERT_FILE="$T/root.pem" -- http://example.test/ --pac-url https://127.0.0.1:8443/direct.pac
expect "https: another name" "$(l2 "$OUT" '[(s["fetched"], s["detail"]) for s in scripts]')" "$unfetched"

refusal="vantrel: --pac-url was given an address vantrel cannot fetch a script from:"
bench_vantrel -- http://example.test/ --pac-url ftp://h/p.pac >/dev/null 2>"$BENCH/stderr"
expect "ftp: code" "$?" 3
expect "ftp: message" "$(cat "$BENCH/stderr")" \
  "$refusal vantrel fetches an automatic configuration script over http or https and over nothing else"
bench_vantrel -- http://example.test/ --pac-url http://h:0/p.pac >/dev/null 2>"$BENCH/stderr"
expect "port 0: code" "$?" 3
expect "port 0: message" "$(cat "$BENCH/stderr")" "$refusal \"http://h:0/p.pac\" asks for port \"0\", which is not a port"

finish
