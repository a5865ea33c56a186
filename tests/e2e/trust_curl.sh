# Layer L5's curl rows on the network bench: the real /usr/bin/curl against
# a chain made here, with curl itself as the oracle, and fake curls first on
# PATH for the backends and the failures.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/trustbench.sh"
bench_enter "$@"

[ -x /usr/bin/curl ] || { echo "skipped: /usr/bin/curl is not installed" >&2; exit 77; }
mkdir "$BENCH/home" "$BENCH/fake"
T=$(tls_dir)
URL=https://127.0.0.1:8443/

trust_served_chain

# diagnose NAME [VAR=value ...]: vantrel --json on URL into $BENCH/NAME.json,
# with /usr/bin as PATH unless the caller names another.
diagnose() {
  name=$1
  shift
  bench_vantrel PATH=/usr/bin HOME="$BENCH/home" "$@" -- "$URL" --json >"$BENCH/$name.json"
}
# curl NAME INSTANCE FILTER: the jq filter over that curl row of NAME.
curl_row() {
  row "$BENCH/$1.json" L5 ".findings[] | select(.kind == \"trust_store\" and .trust_store.runtime == \"curl\" and .trust_store.instance == \"$2\") | $3"
}
# The oracle: what curl itself makes of the chain, 0 when it connects.
curl_says() { env -i PATH=/usr/bin HOME="$BENCH/home" /usr/bin/curl -s -o /dev/null "$@" "$URL"; }

# No CA variable: Debian's own curl reads the platform's bundle, and says so.
diagnose plain
check "plain: row" "$(curl_row plain /usr/bin/curl '[.trust_store.backend, .trust_store.store_form, .trust_store.defers_to, .trust_store.selected_by] | @json')" \
  '["openssl","system",{"runtime":"system-store","instance":"debian"},["PATH"]]'
check "plain: summary" "$(curl_row plain /usr/bin/curl .summary)" \
  "curl /usr/bin/curl does NOT trust the presented chain ($ANCHORS anchors) - it judges by system-store debian, which refuses it"
curl_says
check "oracle: curl without a CA variable" "$?" 60

# CURL_CA_BUNDLE naming the root.
diagnose bundle CURL_CA_BUNDLE="$T/root.pem"
check "bundle: row" "$(curl_row bundle /usr/bin/curl '[.trust_store.store_form, .trust_store.store_path, .trust_store.trusts_presented_chain] | @json')" \
  "[\"file\",\"$T/root.pem\",true]"
curl_says --cacert "$T/root.pem"
check "oracle: curl --cacert root" "$?" 0

# An unrelated CA named, the root in the private /etc/ssl/certs.
cp "$T/root.pem" "/etc/ssl/certs/$(openssl x509 -hash -noout -in "$T/root.pem").0"
diagnose beside CURL_CA_BUNDLE="$T/other.pem"
check "beside: row" "$(curl_row beside /usr/bin/curl '[.trust_store.trusts_presented_chain, .trust_store.not_assessed] | @json')" \
  '[null,"the file CURL_CA_BUNDLE names does not close this chain and a certificate in /etc/ssl/certs does - a curl built to read that directory as well trusts it, so what this one makes of the chain is undetermined"]'
rm "/etc/ssl/certs/$(openssl x509 -hash -noout -in "$T/root.pem").0"

# A configuration file, even an empty one, stops the judgement.
: >"$BENCH/home/.curlrc"
diagnose curlrc
check "curlrc" "$(curl_row curlrc /usr/bin/curl .trust_store.not_assessed)" \
  "curl reads the configuration file $BENCH/home/.curlrc on every run, and a line in it can name a CA file or switch a certificate check off - this program does not read it"
rm "$BENCH/home/.curlrc"

# XDG_CONFIG_HOME: curl reads .curlrc there and never curlrc, which the real
# curl shows by connecting only with the first.
mkdir "$BENCH/cfg"
echo insecure >"$BENCH/cfg/.curlrc"
diagnose xdg XDG_CONFIG_HOME="$BENCH/cfg"
check "xdg .curlrc" "$(curl_row xdg /usr/bin/curl .trust_store.not_assessed)" \
  "curl reads the configuration file $BENCH/cfg/.curlrc on every run, and a line in it can name a CA file or switch a certificate check off - this program does not read it"
curl_says_with() { env -i PATH=/usr/bin HOME="$BENCH/home" "$@" /usr/bin/curl -s -o /dev/null "$URL"; }
curl_says_with XDG_CONFIG_HOME="$BENCH/cfg"
check "oracle: curl with XDG_CONFIG_HOME/.curlrc" "$?" 0
mv "$BENCH/cfg/.curlrc" "$BENCH/cfg/curlrc"
diagnose xdgnodot XDG_CONFIG_HOME="$BENCH/cfg"
check "xdg curlrc" "$(curl_row xdgnodot /usr/bin/curl '[.trust_store.trusts_presented_chain, .trust_store.defers_to.runtime] | @json')" \
  '[false,"system-store"]'
curl_says_with XDG_CONFIG_HOME="$BENCH/cfg"
check "oracle: curl with XDG_CONFIG_HOME/curlrc" "$?" 60

echo ID=arch | bench_file /etc/os-release || exit 1
diagnose arch
check "arch" "$(curl_row arch /usr/bin/curl .trust_store.not_assessed)" \
  'this build reads a CA file and none of CURL_CA_BUNDLE, SSL_CERT_FILE and SSL_CERT_DIR is set, so the bundle it reads is its build-time default - which file that is, this program knows only for the packages of almalinux, alpine, centos, debian, fedora, rhel, rocky and ubuntu, and this distribution is "arch"'

# Fake curls first on PATH, one folder each.
fake() {
  mkdir "$BENCH/fake/$1"
  printf '#!/bin/sh\n%s\n' "$2" >"$BENCH/fake/$1/curl"
  chmod +x "$BENCH/fake/$1/curl"
}
fake exit1 'exit 1'
fake gnutls 'echo "curl 8.5.0 (x86_64-pc-linux-gnu) libcurl/8.5.0 GnuTLS/3.8.3 zlib/1.3"'
fake slow "sleep 100 & echo \$! >>$BENCH/pids; setsid sh -c 'echo \$\$ >>$BENCH/pids; exec sleep 100' & wait"
for f in exit1 gnutls; do
  diagnose "$f" PATH="$BENCH/fake/$f:/usr/bin"
done
check "exit 1" "$(curl_row exit1 "$BENCH/fake/exit1/curl" .trust_store.not_assessed)" \
  "the backend could not be established: curl did not report its version"
check "gnutls" "$(curl_row gnutls "$BENCH/fake/gnutls/curl" '[.trust_store.backend, .trust_store.not_assessed] | @json')" \
  '["gnutls","this build uses gnutls, which reads the CA file curl hands it - the one CURL_CA_BUNDLE, SSL_CERT_FILE or SSL_CERT_DIR names, or its build-time default - and how gnutls judges a chain against that file was not measured"]'

began=$(date +%s%N)
bench_vantrel PATH="$BENCH/fake/slow:/usr/bin" HOME="$BENCH/home" -- "$URL" --json --probe-timeout=1 >"$BENCH/slow.json"
took=$((($(date +%s%N) - began) / 1000000))
echo "slow curl: vantrel took ${took} ms" >&2
[ "$took" -lt 4000 ] || fail "slow: vantrel took ${took} ms"
check "slow" "$(curl_row slow "$BENCH/fake/slow/curl" .trust_store.not_assessed)" \
  "the backend could not be established: $BENCH/fake/slow/curl was stopped before it answered: context deadline exceeded"
check "slow: grandchildren" "$(wc -l <"$BENCH/pids")" 2
while read -r pid; do
  state=$(sed 's/.*) \(.\).*/\1/' "/proc/$pid/stat" 2>/dev/null)
  [ -z "$state" ] || [ "$state" = Z ] || fail "slow: grandchild $pid is still there ($state)"
done <"$BENCH/pids"

finish
