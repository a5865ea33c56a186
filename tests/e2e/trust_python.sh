# Layer L5's python rows on the network bench: the interpreters on PATH are
# asked for real, and a server whose intermediate leaves its basic
# constraints not critical tells OpenSSL 3's strict checking apart from
# the ordinary one.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/layers.sh"
bench_enter "$@"

PYENV=/root/.pyenv/versions/3.13.0/bin
if [ ! -x /usr/bin/python3 ] || [ ! -x "$PYENV/python3" ]; then
  echo "skipped: this machine lacks Debian's /usr/bin/python3 or pyenv's Python 3.13" >&2
  exit 77
fi

mkdir "$BENCH/home"
T=$(tls_dir)
URL=https://127.0.0.1:8443/
tls_root root
tls_issue inter root "/O=Bench/CN=Bench Intermediate" "" loose-ca
tls_issue leaf inter "/CN=localhost" "IP:127.0.0.1,DNS:localhost"
tls_serve chain 127.0.0.1 8443 -cert "$T/leaf.pem" -key "$T/leaf.key" -cert_chain "$T/inter.pem"
[ "$BENCH_FAILURES" = 0 ] || finish
needs_resolution 127.0.0.1

# diagnose NAME VAR=value...: vantrel --json on URL into $BENCH/NAME.json.
diagnose() {
  name=$1
  shift
  # Each interpreter also imports its pip: on a loaded machine that takes
  # longer than the default limit.
  bench_vantrel HOME="$BENCH/home" "$@" -- "$URL" --json --probe-timeout 60 --timeout 300 >"$BENCH/$name.json"
}
# python NAME FILTER: the jq filter over each python row of NAME.
python() {
  row "$BENCH/$1.json" L5 ".findings[] | select(.kind == \"trust_store\") | select(.trust_store.runtime == \"python\") | $2"
}

# Debian's interpreter checks no strict rules: the root alone settles it.
diagnose debian PATH=/usr/bin:/bin SSL_CERT_FILE="$T/root.pem"
check "debian: row" "$(python debian '.trust_store | [.instance, .selected_by, .store_form, .store_path, .trusts_presented_chain] | @json')" \
  "[\"/usr/bin/python3\",[\"PATH\",\"python3\",\"pip\",\"pip3\"],\"file\",\"$T/root.pem\",true]"
diagnose debianbundle PATH=/usr/bin:/bin
check "debian, its own bundle: row" "$(python debianbundle '.trust_store | [.store_path, .trusts_presented_chain, .trust_failure] | @json')" \
  '["/etc/ssl/certs/ca-certificates.crt",false,"unknown_authority"]'

# Python 3.13 first on PATH asks for strict checking, and refuses.
diagnose pyenv PATH="$PYENV:/usr/bin:/bin" SSL_CERT_FILE="$T/root.pem"
check "3.13: row" "$(python pyenv '.trust_store | [.instance, .trusts_presented_chain, .trust_failure] | @json' | head -1)" \
  "[\"$PYENV/python\",false,\"nonconforming_certificate\"]"
case "$(python pyenv .summary | head -1)" in
*"the intermediate"*"is a certificate authority whose basic constraints are not marked critical, which OpenSSL's strict checking refuses") ;;
*) fail "3.13: summary $(python pyenv .summary | head -1)" ;;
esac
# The interpreters themselves agree.
if env -i SSL_CERT_FILE="$T/root.pem" "$PYENV/python3" -c "import urllib.request; urllib.request.urlopen('$URL')" 2>"$BENCH/313.err"; then
  fail "python 3.13's own urllib accepted the server"
fi
grep -q "not marked critical" "$BENCH/313.err" || fail "python 3.13 refused for another reason: $(tail -1 "$BENCH/313.err")"
env -i SSL_CERT_FILE="$T/root.pem" /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('$URL')" ||
  fail "python 3.11's own urllib refused the server"

# A version manager's pip shim runs bash, which is no Python; a python
# that exits 1 still has its row.
mkdir "$BENCH/shims" "$BENCH/broken"
printf '#!/usr/bin/env bash\nexec true\n' >"$BENCH/shims/pip"
printf '#!/bin/sh\nexit 1\n' >"$BENCH/broken/python"
chmod +x "$BENCH/shims/pip" "$BENCH/broken/python"
diagnose shims PATH="$BENCH/shims:$BENCH/broken:/usr/bin:/bin" SSL_CERT_FILE="$T/root.pem"
check "shims: no bash" "$(python shims '.trust_store.instance' | grep -c bash)" 0
check "shims: broken python" "$(python shims '.trust_store | select(.instance | endswith("/broken/python")) | .not_assessed')" \
  "python exited with 1 when asked for its certificate list"

# A relative CA directory beside a refusal leaves the answer open.
diagnose relative PATH=/usr/bin:/bin SSL_CERT_DIR=certs
check "relative directory" "$(python relative '.trust_store.not_assessed')" \
  "SSL_CERT_DIR names certs, a relative directory each program looks up from wherever it starts, so what this python makes of the chain is undetermined"

finish
