# Layer L5 over the platform's own store, on the network bench: a private
# copy of /etc/ssl/certs, and chains made here served by openssl s_server.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/trustbench.sh"
bench_enter "$@"

mkdir "$BENCH/home" "$BENCH/nobin"
# Nor is any JDK where the java probe looks beyond PATH.
bench_dir /usr/lib/jvm
trust_no_git_files
T=$(tls_dir)
BUNDLE=/etc/ssl/certs/ca-certificates.crt
URL=https://127.0.0.1:8443/

# diagnose NAME [VAR=value ...]: vantrel --json on URL into $BENCH/NAME.json,
# its exit code into $BENCH/NAME.code. No runtime is on PATH: the platform's
# store is the one row.
diagnose() {
  name=$1
  shift
  bench_vantrel HOME="$BENCH/home" PATH="$BENCH/nobin" "$@" -- "${URL}" --json >"$BENCH/$name.json"
  echo $? >"$BENCH/$name.code"
}
# store NAME FILTER: the jq filter over the system-store row of NAME.
store() { row "$BENCH/$1.json" L5 ".findings[] | select(.kind == \"trust_store\") | .trust_store | $2"; }
authority() { row "$BENCH/$1.json" L5 ".findings[] | select(.kind == \"signing_authority\") | $2"; }

# A plain http target has no certificate for any store to judge.
URL=http://127.0.0.1:8080/ diagnose http
check "http: L5" "$(row "$BENCH/http.json" L5 '[.status, .reason, .detail] | @json')" \
  '["UNKNOWN","nothing_to_check","the target does not use TLS, so there is no certificate for any store to judge"]'

tls_root root
tls_issue inter root "/O=Bench/CN=Bench Intermediate" "" ca
tls_issue leaf inter "/CN=localhost" "IP:127.0.0.1,DNS:localhost"
tls_serve chain 127.0.0.1 8443 -cert "$T/leaf.pem" -key "$T/leaf.key" -cert_chain "$T/inter.pem"
trust_certs
ANCHORS=$(trust_anchors)

# Everything below judges the chain layer L4 hands on, which needs L1's
# address first.
[ "$BENCH_FAILURES" = 0 ] || finish
needs_resolution 127.0.0.1

# The root is in no store: the platform's row refuses for want of a signer,
# whatever SSL_CERT_FILE names.
for env in "" "SSL_CERT_FILE=$T/root.pem"; do
  diagnose nowhere $env
  what="root nowhere ${env:-}"
  check "$what: exit code" "$(cat "$BENCH/nowhere.code")" 4
  check "$what: verdict layer" "$(jq -r .verdict.layer "$BENCH/nowhere.json")" L5
  check "$what: row" "$(store nowhere '[.runtime, .instance, .store_form, .store_path, .selected_by, .trust_anchor_count, .trusts_presented_chain, .trust_failure] | @json')" \
    "[\"system-store\",\"debian\",\"file\",\"$BUNDLE\",[],$ANCHORS,false,\"unknown_authority\"]"
  check "$what: summary" "$(row "$BENCH/nowhere.json" L5 '.findings[] | select(.kind == "trust_store") | .summary')" \
    "system-store debian does NOT trust the presented chain ($ANCHORS anchors)"
done
check "fix" "$(store nowhere '.fix | [.command, .placeholders, .requires_elevation, .elevation] | @json')" \
  "[\"cat '<certificate.pem>' | sudo tee -a '$BUNDLE' > /dev/null\",[\"<certificate.pem>\"],true,\"this store is outside this account's own files, so it belongs to every account on the machine\"]"
case "$(store nowhere .fix.caveat)" in
"update-ca-certificates and update-ca-trust rebuild this file"*) ;;
*) fail "fix caveat: $(store nowhere .fix.caveat)" ;;
esac
check "first finding" "$(row "$BENCH/nowhere.json" L5 '.findings[0].kind')" signing_authority
check "authority" "$(authority nowhere '[.signing_authority.issuer, .signing_authority.held_by, .signing_authority.refusing_stores, .summary] | @json')" \
  '["CN=Bench Intermediate,O=Bench","no_stores",["system-store debian"],"CN=Bench Intermediate,O=Bench signed this certificate, and none of the 1 store(s) assessed here holds an anchor for it"]'

# The root in the copy's bundle, or only as a hashed file.
cp "$BUNDLE" "$BENCH/bundle.orig"
cat "$T/root.pem" >>"$BUNDLE"
diagnose appended
check "appended: L5" "$(row "$BENCH/appended.json" L5 .status)" PASS
check "appended: row" "$(store appended '[.trusts_presented_chain, .trust_anchor_count] | @json')" "[true,$((ANCHORS + 1))]"
check "appended: authority" "$(authority appended '[.signing_authority.held_by, .signing_authority.trusting_stores] | @json')" \
  '["all_stores",["system-store debian"]]'
cp "$BENCH/bundle.orig" "$BUNDLE"
cp "$T/root.pem" "/etc/ssl/certs/$(openssl x509 -hash -noout -in "$T/root.pem").0"
diagnose hashed
check "hashed: row" "$(store hashed '[.trusts_presented_chain, .trust_anchor_count] | @json')" "[true,$((ANCHORS + 1))]"
rm "/etc/ssl/certs/$(openssl x509 -hash -noout -in "$T/root.pem").0"

# A bundle whose last line is open takes no command.
printf '%s' "$(cat "$BENCH/bundle.orig")" >"$BUNDLE"
diagnose open
check "open bundle: fix" "$(store open .fix)" null
case "$(row "$BENCH/open.json" L5 '.findings[] | select(.kind == "trust_store") | .summary')" in
*"- no command is offered for it: the file does not end with a line break"*) ;;
*) fail "open bundle: summary $(row "$BENCH/open.json" L5 '.findings[] | select(.kind == "trust_store") | .summary')" ;;
esac

# A block OpenSSL cannot parse that bears the root's name may end the chain
# for a runtime that reads it; beside the root itself it changes nothing.
trust_unparsable root >"$BENCH/broken.pem"
cat "$BENCH/bundle.orig" "$BENCH/broken.pem" >"$BUNDLE"
diagnose broken
case "$(store broken .not_assessed)" in
"this store holds 1 certificate(s) the OpenSSL could not read (the first: "*) ;;
*) fail "broken: not assessed '$(store broken .not_assessed)'" ;;
esac
cat "$T/root.pem" >>"$BUNDLE"
diagnose brokenbeside
check "broken beside the root" "$(row "$BENCH/brokenbeside.json" L5 '.findings[] | select(.kind == "trust_store") | .summary')" \
  "system-store debian trusts the presented chain ($((ANCHORS + 1)) anchors, and 1 certificate(s) in the store OpenSSL could not read)"
cp "$BENCH/bundle.orig" "$BUNDLE"

# A leaf signed by an authority named after an inspection product.
tls_key mitm
openssl req -x509 -new -key "$T/mitm.key" -subj "/O=mitmproxy/CN=mitmproxy" -days 2 -out "$T/mitm.pem" \
  -addext basicConstraints=critical,CA:TRUE 2>/dev/null || exit 1
tls_issue mitmleaf mitm "/CN=localhost" "IP:127.0.0.1,DNS:localhost"
tls_serve mitmserver 127.0.0.1 8444 -cert "$T/mitmleaf.pem" -key "$T/mitmleaf.key"
URL=https://127.0.0.1:8444/ diagnose mitm
check "inspection" "$(authority mitm '.signing_authority.inspection | [.product, .matched_attribute] | @json')" '["mitmproxy","CN"]'
case "$(authority mitm .summary)" in
*"- and that issuer names mitmproxy, a TLS inspection product, so this connection is being intercepted and re-signed between here and the server") ;;
*) fail "inspection summary: $(authority mitm .summary)" ;;
esac

# No bundle at any of the places, and the distribution's name.
bench_dir /etc/ssl/certs
diagnose nobundle
check "no bundle" "$(store nobundle '[.store_form, .store_path, .not_assessed] | @json')" \
  '["system","","no CA bundle is at any of the places the platform'"'"'s own store is looked for"]'
echo ID=arch | bench_file /etc/os-release || exit 1
diagnose arch
check "os-release arch" "$(store arch .instance)" arch
: | bench_file /etc/os-release || exit 1
diagnose noid
check "empty os-release" "$(store noid .instance)" linux

finish
