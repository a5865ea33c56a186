# Layer L5's node row for a node that reports its certificate lists, with
# that node itself as the oracle: refused with the fix that names a file,
# refused with the ready fix when the platform's store would close the
# chain, and trusted through NODE_EXTRA_CA_CERTS.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/trustbench.sh"
. "$BENCH_LIB/node24.sh"
[ -n "${BENCH_INSIDE:-}" ] || node24_fetch
bench_enter "$@"
# No JDK: their keytools would only slow every diagnosis down.
bench_dir /usr/lib/jvm

NODE24=$(node24_dir)
[ -n "$NODE24" ] || { echo "skipped: npm could not fetch node $NODE24_VERSION" >&2; exit 77; }
NODE=$NODE24/bin/node
mkdir "$BENCH/home"
T=$(tls_dir)
URL=https://127.0.0.1:8443/
trust_serve 8443
trust_certs
needs_resolution 127.0.0.1

# A machine busy with other work may take more than the usual ten seconds
# per probe; the rows do not depend on the time allowed.
diagnose() {
  name=$1
  shift
  bench_vantrel PATH="$NODE24/bin:/usr/bin:/bin" HOME="$BENCH/home" "$@" -- "$URL" --json --probe-timeout=60 >"$BENCH/$name.json"
}
node_row() {
  row "$BENCH/$1.json" L5 ".findings[] | select(.kind == \"trust_store\" and .trust_store.instance == \"$NODE\") | $2"
}
# The oracle: the error code node meets fetching the target, or ok.
node_says() {
  env -i HOME="$BENCH/home" "$@" "$NODE" -e '
    require("https").get(process.argv[1], () => { console.log("ok"); process.exit(0); })
      .on("error", (e) => { console.log(e.code); process.exit(0); });' "$URL"
}

diagnose plain
check "plain: row" "$(node_row plain '[.trust_store.runtime, .trust_store.store_form, .trust_store.trusts_presented_chain, .trust_store.trust_failure, .trust_store.selected_by] | @json')" \
  '["node","builtin",false,"unknown_authority",["PATH"]]'
check "plain: fix" "$(node_row plain '[.trust_store.fix.command, .trust_store.fix.placeholders] | @json')" \
  "[\"export NODE_EXTRA_CA_CERTS='<certificate.pem>'\",[\"<certificate.pem>\"]]"
check "oracle: plain" "$(node_says)" UNABLE_TO_GET_ISSUER_CERT_LOCALLY

# The root in the platform's store: asking node for that list would do.
cp "$T/root.pem" "/etc/ssl/certs/$(openssl x509 -hash -noout -in "$T/root.pem").0"
diagnose system
check "system: fix" "$(node_row system '[.trust_store.trusts_presented_chain, .trust_store.fix.command, .trust_store.fix.placeholders] | @json')" \
  '[false,"export NODE_USE_SYSTEM_CA=1",[]]'
check "oracle: NODE_USE_SYSTEM_CA=1" "$(node_says NODE_USE_SYSTEM_CA=1)" ok
diagnose system_on NODE_USE_SYSTEM_CA=1
check "system on: row" "$(node_row system_on '[.trust_store.trusts_presented_chain, .trust_store.selected_by] | @json')" \
  '[true,["PATH","NODE_USE_SYSTEM_CA"]]'

diagnose extra NODE_EXTRA_CA_CERTS="$T/root.pem"
check "extra: row" "$(node_row extra '[.trust_store.trusts_presented_chain, .trust_store.selected_by, .trust_store.fix] | @json')" \
  '[true,["PATH","NODE_EXTRA_CA_CERTS"],null]'
check "oracle: NODE_EXTRA_CA_CERTS" "$(node_says NODE_EXTRA_CA_CERTS="$T/root.pem")" ok

finish
