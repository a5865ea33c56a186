# Layer L5's node rows on the network bench with the machine's own node,
# which reports no certificate lists, and fake nodes first on PATH for the
# answers that cannot be read.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/trustbench.sh"
bench_enter "$@"
# No JDK: their keytools would only slow every diagnosis down.
bench_dir /usr/lib/jvm

mkdir "$BENCH/home" "$BENCH/fake"
URL=https://127.0.0.1:8443/
trust_serve 8443
needs_resolution 127.0.0.1

fake() {
  mkdir "$BENCH/fake/$1"
  printf '#!/bin/sh\n%s\n' "$2" >"$BENCH/fake/$1/node"
  chmod +x "$BENCH/fake/$1/node"
}
fake malformed 'echo "{\"node\": \"v24.6.0\", \"lists\": "'
fake inconsistent 'echo "{\"node\": \"v24.6.0\", \"lists\": {\"default\": [3]}, \"pem\": []}"'
fake failing 'echo "node: bad option: $1" >&2; exit 9'
FAKES="$BENCH/fake/malformed:$BENCH/fake/inconsistent:$BENCH/fake/failing"

# A machine busy with other work may take more than the usual ten seconds
# per probe; the rows do not depend on the time allowed.
diagnose() {
  name=$1
  shift
  bench_vantrel PATH="$FAKES:/usr/bin:/bin" HOME="$BENCH/home" "$@" -- "$URL" --json --probe-timeout=60 >"$BENCH/$name.json"
}
node_row() {
  row "$BENCH/$1.json" L5 ".findings[] | select(.kind == \"trust_store\" and .trust_store.runtime == \"node\" and .trust_store.instance == \"$2\") | $3"
}

diagnose plain
bad="node's answer was not the JSON this program asked for"
check "malformed" "$(node_row plain "$BENCH/fake/malformed/node" '[.trust_store.store_form, .trust_store.selected_by, .trust_store.not_assessed] | @json')" \
  "[\"builtin\",[\"PATH\"],\"$bad: ends before its JSON value does at byte 30\"]"
check "inconsistent" "$(node_row plain "$BENCH/fake/inconsistent/node" .trust_store.not_assessed)" \
  "$bad: a version or a certificate it points at is missing"
check "failing" "$(node_row plain "$BENCH/fake/failing/node" .trust_store.not_assessed)" \
  "node exited with 9 when asked for its certificate lists"
if [ -x /usr/bin/node ] && ! /usr/bin/node -e 'process.exit(typeof require("tls").getCACertificates === "function" ? 0 : 1)'; then
  check "the machine's node" "$(node_row plain /usr/bin/node .trust_store.not_assessed)" \
    "node $(/usr/bin/node --version) has no tls.getCACertificates, which arrived in v22.15.0 and v23.10.0, so the list it trusts cannot be read"
fi

# CA options in NODE_OPTIONS are passed on; a value node refuses asks nothing.
diagnose options NODE_OPTIONS=--use_openssl_ca
check "options: passed on" "$(node_row options "$BENCH/fake/failing/node" .trust_store.not_assessed)" \
  "node exited with 9 when started with --use-openssl-ca, the CA options NODE_OPTIONS carries, so it does not start that way and no list decides anything"
diagnose quoted NODE_OPTIONS='"x'
check "quoted: every node" "$(row "$BENCH/quoted.json" L5 '[.findings[] | select(.trust_store.runtime == "node") | .trust_store.not_assessed] | unique | @json')" \
  '["NODE_OPTIONS ends inside a quoted string, which Node refuses to start with, so no list decides anything"]'

finish
