# Layer L2 over the environment the program was started with: which proxy
# applies, how each runtime reads NO_PROXY, and which proxies would be asked.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/proxy_layer.sh"
bench_enter "$@"

# The machine's own settings file must not leak in.
bench_file /etc/environment </dev/null

OUT=$BENCH/out.json
run() {
  bench_vantrel "$@" --json >"$OUT"
}

run -- http://example.test/
expect "no proxy: status" "$(l2 "$OUT" 'l["status"]')" PASS
expect "no proxy: detail" "$(l2 "$OUT" 'l["detail"]')" \
  "no place this machine keeps proxy settings in names a proxy, an automatic configuration script or automatic discovery, so a program that follows these settings reaches this URL directly"
expect "no proxy: stacks" "$(l2 "$OUT" '[(s["stack"], s["servers"]) for s in stacks]')" "[('environment', [])]"

run http_proxy=http://u:pw@127.0.0.1:3128 -- http://example.test/
expect "credentials: servers" "$(l2 "$OUT" 'stacks[0]["servers"]')" \
  "[{'protocol': 'http', 'scheme': 'http', 'address': '127.0.0.1:3128', 'carried_credentials': True}]"
expect "credentials: selected" "$(l2 "$OUT" 'stacks[0]["selected"]["address"]')" 127.0.0.1:3128
expect "credentials: challenge" "$(l2 "$OUT" '[(c["endpoint"], c["named_by"], c["carried_credentials"]) for c in challenges]')" \
  "[('127.0.0.1:3128', ['environment'], True)]"
grep -q pw "$OUT" && fail "credentials: the password reached the report"

rows='[(r["rule"], r["bypasses"]) for r in stacks[0]["bypass_rules"]]'
run https_proxy=http://127.0.0.1:3128 NO_PROXY=example.test -- https://ci.example.test/
expect "apex: rows" "$(l2 "$OUT" "$rows")" \
  "[('no_proxy_curl', True), ('no_proxy_dotnet', False), ('no_proxy_dotnet_11', False)]"
expect "apex: summary" "$(l2 "$OUT" 'l["findings"][0]["summary"]')" \
  "the proxy environment variables this process was started with: a proxy is named, and programs reading its exception list differently disagree about whether https://ci.example.test goes past it"
expect "apex: asked" "$(l2 "$OUT" 'len(challenges)')" 1

run https_proxy=http://127.0.0.1:3128 NO_PROXY=.example.test -- https://ci.example.test/
expect "dotted: rows" "$(l2 "$OUT" "$rows")" \
  "[('no_proxy_curl', True), ('no_proxy_dotnet', True), ('no_proxy_dotnet_11', True)]"
expect "dotted: asked" "$(l2 "$OUT" 'len(challenges)')" 0

run https_proxy=http://127.0.0.1:3128 NO_PROXY=10.0.0.0/8 -- https://10.1.2.3/
expect "network: rows" "$(l2 "$OUT" "$rows")" \
  "[('no_proxy_curl', True), ('no_proxy_dotnet', False), ('no_proxy_dotnet_11', True)]"

run ALL_PROXY=socks5://u:pw@127.0.0.1:1080 -- https://example.test/
expect "socks: status" "$(l2 "$OUT" 'l["status"]')" PASS
expect "socks: challenge" "$(l2 "$OUT" '[(c["asked"], c["detail"]) for c in challenges]')" \
  "[(False, 'this entry names a SOCKS proxy, and vantrel asks this question over HTTP, which a SOCKS proxy does not answer')]"

run https_proxy=proxyhost -- https://example.test/
expect "no port: challenge" "$(l2 "$OUT" '[(c["endpoint"], c["asked"], c["detail"]) for c in challenges]')" \
  "[('proxyhost', False, 'this entry names no port and no scheme that implies one, and runtimes do not agree on what a bare proxy name means - so vantrel did not guess a port for it')]"

finish
