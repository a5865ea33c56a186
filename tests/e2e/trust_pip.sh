# Layer L5's pip rows on the network bench: the pips of Debian's python3
# and of pyenv's Python 3.13 report their facts for real, and each row
# follows the list that pip would verify this server against.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/layers.sh"
bench_enter "$@"

PYENV=/root/.pyenv/versions/3.13.0/bin
if ! env -i /usr/bin/python3 -c 'import pip' 2>/dev/null || ! env -i "$PYENV/python3" -c 'import pip' 2>/dev/null; then
  echo "skipped: this machine lacks Debian's python3 with pip (python3-pip) or pyenv's Python 3.13 with its pip" >&2
  exit 77
fi

mkdir "$BENCH/home"
T=$(tls_dir)
URL=https://127.0.0.1:8443/
tls_root root
tls_issue inter root "/O=Bench/CN=Bench Intermediate" "" ca
tls_issue leaf inter "/CN=localhost" "IP:127.0.0.1,DNS:localhost"
tls_serve chain 127.0.0.1 8443 -cert "$T/leaf.pem" -key "$T/leaf.key" -cert_chain "$T/inter.pem"
[ "$BENCH_FAILURES" = 0 ] || finish
needs_resolution 127.0.0.1

# diagnose NAME VAR=value...: vantrel --json on URL into $BENCH/NAME.json,
# with no pip configuration file (this machine's /etc/pip.conf names one).
diagnose() {
  name=$1
  shift
  # Other tests load this machine too: the interpreters get time to answer.
  bench_vantrel HOME="$BENCH/home" PIP_CONFIG_FILE=/dev/null "$@" -- "$URL" --json --probe-timeout 60 --timeout 300 \
    >"$BENCH/$name.json"
}
# stores NAME FILTER: the jq filter over the trust-store findings of NAME.
stores() {
  row "$BENCH/$1.json" L5 "[.findings[] | select(.kind == \"trust_store\")] | $2"
}
# pip NAME INSTANCE FILTER: the filter over that interpreter's pip row.
pip() {
  stores "$1" ".[] | select(.trust_store.runtime == \"pip\" and .trust_store.instance == \"$2\") | $3"
}

# Debian's pip 23.0.1 reads its certifi, which Debian points at the
# distribution's bundle.
diagnose debian PATH=/usr/bin:/bin
check "debian: the pip row follows its python's" \
  "$(stores debian 'map(.trust_store | [.runtime, .instance]) | index([["python", "/usr/bin/python3"], ["pip", "/usr/bin/python3"]]) != null')" true
check "debian: row" "$(pip debian /usr/bin/python3 '.trust_store | [.variant, .store_form, .store_path, .trusts_presented_chain, .trust_failure] | @json')" \
  '["certifi","file","/etc/ssl/certs/ca-certificates.crt",false,"unknown_authority"]'
case "$(pip debian /usr/bin/python3 .summary)" in
*" - no command is offered for it: this pip trusts the one file certifi names, and naming another with cert or REQUESTS_CA_BUNDLE would replace that file rather than add to it - pip 24.2 and later, without --use-deprecated=legacy-certs, read this machine's store as well") ;;
*) fail "debian: summary $(pip debian /usr/bin/python3 .summary)" ;;
esac

diagnose named PATH=/usr/bin:/bin REQUESTS_CA_BUNDLE="$T/root.pem"
check "debian, REQUESTS_CA_BUNDLE: row" "$(pip named /usr/bin/python3 '.trust_store | [.store_path, .trusts_presented_chain, .selected_by[-1]] | @json')" \
  "[\"$T/root.pem\",true,\"REQUESTS_CA_BUNDLE\"]"
# pip itself agrees: it reaches the server through that file.
if ! env -i PIP_CONFIG_FILE=/dev/null REQUESTS_CA_BUNDLE="$T/root.pem" /usr/bin/python3 -c "
from pip._internal.network.session import PipSession
PipSession().get('$URL').raise_for_status()" 2>"$BENCH/pip.err"; then
  fail "debian's pip refused the server through REQUESTS_CA_BUNDLE: $(tail -1 "$BENCH/pip.err")"
fi

# pip 24.2 runs on truststore with urllib3 1.26, which cannot reach an IP
# address at all.
diagnose pyenv PATH="$PYENV:/usr/bin:/bin"
check "3.13: row" "$(pip pyenv "$PYENV/python" '.trust_store | [.variant, .trusts_presented_chain, .not_assessed] | @json')" \
  "[\"truststore\",null,\"this pip runs on truststore with urllib3 1.26.18, which opens https to an IP address without the server's name, and truststore refuses that before any certificate is read - so this pip cannot reach this target whatever it trusts. pip 26.1 or later, a host name in place of the address, or --use-deprecated=legacy-certs reaches it\"]"

# Under legacy-certs it reads its own certifi bundle alone.
diagnose legacy PATH="$PYENV:/usr/bin:/bin" PIP_USE_DEPRECATED=legacy-certs
check "3.13, legacy-certs: row" "$(pip legacy "$PYENV/python" '.trust_store | [.variant, .store_path, .trusts_presented_chain, .trust_failure] | @json')" \
  "[\"certifi\",\"$("$PYENV/python3" -c 'import pip._vendor.certifi as c; print(c.where())')\",false,\"unknown_authority\"]"

# By host name truststore is asked, and it loads OpenSSL's default paths,
# which SSL_CERT_FILE names.
URL=https://localhost:8443/
bench_dns 127.0.0.1 <<'EOF2'
localhost A addr 127.0.0.1
localhost AAAA nodata
EOF2
diagnose byname PATH="$PYENV:/usr/bin:/bin" SSL_CERT_FILE="$T/root.pem"
check "3.13 by name: row" "$(pip byname "$PYENV/python" '.trust_store | [.variant, .store_path, .trusts_presented_chain] | @json')" \
  "[\"truststore\",\"$T/root.pem\",true]"
if ! env -i PIP_CONFIG_FILE=/dev/null SSL_CERT_FILE="$T/root.pem" "$PYENV/python3" -c "
from pip._internal.cli.index_command import _create_truststore_ssl_context
from pip._internal.network.session import PipSession
PipSession(ssl_context=_create_truststore_ssl_context()).get('$URL').raise_for_status()" 2>"$BENCH/pip.err"; then
  fail "pip 24.2 on truststore refused the server named by SSL_CERT_FILE: $(tail -1 "$BENCH/pip.err")"
fi

finish
