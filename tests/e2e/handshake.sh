# Layer L4 in the network bench: a second connection to each address that
# accepted one, a TLS handshake that verifies nothing, and the grade of the
# chains and the name they were shown.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/tls.sh"
bench_enter "$@"

OUT=$BENCH/out.json
run() {
  bench_vantrel "$@" --json >"$OUT"
  CODE=$?
}
l4() { row "$OUT" L4 "$1"; }
first() { l4 ".findings[0].tls_handshake | $1"; }
TAIL=" - clients refuse that whatever they trust, so this is a fact about the server or about the name used to reach it"

bench_dns 127.0.0.1 <<'EOF2'
svc.bench.test A addr 127.0.0.10
svc.bench.test AAAA nodata
two.bench.test A addr 127.0.0.10 127.0.0.11
two.bench.test AAAA nodata
EOF2
needs_resolution svc.bench.test

tls_root root
tls_root root2
tls_issue mid root "/O=Bench/CN=Bench Intermediate" "" ca
# The same intermediate, key and name, vouched for by another root.
tls_issue mid2 root2 "/O=Bench/CN=Bench Intermediate" "" ca mid
tls_issue leaf mid "/CN=svc.bench.test" "DNS:svc.bench.test,DNS:two.bench.test"
tls_issue other mid "/CN=other.bench.test" "DNS:other.bench.test"
tls_issue cnonly mid "/CN=svc.bench.test"
T=$BENCH/tls
cat "$T/mid.pem" >"$T/mid.chain"
cat "$T/mid2.pem" >"$T/mid2.chain"
serve() {
  name=$1 address=$2 cert=$3
  shift 3
  tls_serve "$name" "$address" 443 -cert "$T/$cert.pem" -key "$T/$cert.key" "$@"
}
stop() { kill "$BENCH_PID"; wait "$BENCH_PID" 2>/dev/null; }

# Leaf and intermediate, h2: the whole row.
serve full 127.0.0.10 leaf -cert_chain "$T/mid.chain" -alpn h2
# The peak resident size of the run, in KiB, from the kernel's own count.
# The count takes the largest of all descendants, so no runtime a trust
# probe would start is within reach: neither on PATH nor under /usr/lib/jvm.
mkdir "$BENCH/nobin"
bench_dir /usr/lib/jvm
python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[3:], stdout=open(sys.argv[1], "w"), env={"PATH": sys.argv[2]})
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$OUT" "$BENCH/nobin" "$VANTREL_BUILD/vantrel" \
  https://svc.bench.test/ --json >"$BENCH/rss"
check "chain: status" "$(l4 .status)" PASS
check "chain: detail" "$(l4 .detail)" \
  "1 of 1 address(es) completed a handshake and presented the same chain of 2 certificate(s)"
check "chain: negotiated" "$(first '"\(.version) \(.cipher_suite) \(.cipher_suite_name) \(.alpn) \(.server_name)"')" \
  "TLS 1.3 4866 TLS_AES_256_GCM_SHA384 h2 svc.bench.test"
want=$(for c in leaf mid; do tls_der $c | sha256sum | cut -d' ' -f1; done | tr '\n' ' ')
check "chain: fingerprints" "$(first '[.chain[].fingerprint_sha256] | join(" ")') " "$want"
check "chain: complete and covered" "$(first '"\(.chain_complete) \(.name_covered) \(.client_certificate_requested)"')" \
  "true true false"
rss=$(cat "$BENCH/rss")
[ "$rss" -lt 25600 ] || fail "chain: peak RSS $rss KiB"
stop

# SNI goes to a name, never to an address.
serve sni 127.0.0.10 other -servername svc.bench.test -cert2 "$T/leaf.pem" -key2 "$T/leaf.key"
run -- https://svc.bench.test/
check "sni by name" "$(first '.chain[0].subject')" "CN=svc.bench.test"
run -- https://127.0.0.10/
check "no sni for an address" "$(first '.chain[0].subject')" "CN=other.bench.test"
stop

serve tls12 127.0.0.10 leaf -cert_chain "$T/mid.chain" -no_tls1_3 -verify 1
run -- https://svc.bench.test/
check "client certificate" "$(first '"\(.version) \(.client_certificate_requested)"')" "TLS 1.2 true"
check "client certificate: status" "$(l4 .status)" PASS
stop

serve lone 127.0.0.10 leaf
run -- https://svc.bench.test/
check "lone leaf" "$(l4 '"\(.status) \(.detail)"')" \
  "WARN the server presented 1 certificate(s) and did not send the issuer of the first one, so only a client that already holds it can build a path"
stop

serve cnonly 127.0.0.10 cnonly -cert_chain "$T/mid.chain"
run -- https://svc.bench.test/
check "common name only" "$(l4 '"\(.status) \(.detail)"')" \
  "WARN the server presented a certificate with no subjectAltName, naming svc.bench.test only in its common name - clients following RFC 9525 refuse that and older ones may still accept it, so whether this connection works depends on the client"
stop

serve one 127.0.0.10 leaf -cert_chain "$T/mid.chain"
pid1=$BENCH_PID
serve two 127.0.0.11 leaf -cert_chain "$T/mid2.chain"
run -- https://two.bench.test/
check "two chains" "$(l4 '"\(.status) \(.detail)"')" \
  "WARN 2 of 2 address(es) completed a handshake, and they did not all present the same chain"
check "two chains: second row" "$(l4 '.findings[1] | "\(.summary) \(.tls_handshake.matches_first_address)"')" \
  "127.0.0.11 on port 443 presented the same certificate as the first address, in a DIFFERENT chain true"
stop
kill "$pid1"

serve named 127.0.0.10 other -cert_chain "$T/mid.chain"
run -- https://svc.bench.test/
check "another host" "$(l4 '"\(.status) \(.detail)"')" \
  "FAIL the server presented a certificate for other.bench.test, and that does not cover svc.bench.test$TAIL"
check "another host: exit" "$CODE $(jq -r .verdict.layer "$OUT")" "4 L4"
stop

# Servers that do not complete a handshake.
tls_canned http 127.0.0.10 443 http
run -- https://svc.bench.test/
check "plain HTTP" "$(l4 '"\(.status) \(.detail) / \(.findings[0].tls_handshake.not_completed)"')" \
  "FAIL none of the 1 address(es) completed a TLS handshake / the server did not complete a TLS handshake"
kill "$BENCH_PID"

serve old 127.0.0.10 leaf -tls1 -cipher DEFAULT@SECLEVEL=0
run -- https://svc.bench.test/
check "TLS 1.0 server" "$(l4 '"\(.status) \(.findings[0].tls_handshake.not_completed)"')" \
  "FAIL the server did not complete a TLS handshake"
stop

tls_canned hello 127.0.0.10 443 tls10hello
run -- https://svc.bench.test/
check "old hello" "$(l4 '"\(.status) \(.reason) \(.detail)"')" \
  "UNKNOWN undetermined this program's own TLS library ended the handshake with 1 of 1 address(es) itself (unsupported protocol), so whether another client would complete it cannot be told here"
kill "$BENCH_PID"

# The listener stays, but only L3's connection gets through.
tls_canned once 127.0.0.10 443 silent
bench_refuse_after_first 127.0.0.10 443
run -- https://svc.bench.test/
check "one accept" "$(l4 '"\(.status) \(.reason) \(.findings[0].tls_handshake.not_completed)"')" \
  "UNKNOWN transport_error layer L3 connected to this address, and the second connection made for the handshake did not open (the connection was refused)"
bench_refuse_off
kill "$BENCH_PID"
wait "$BENCH_PID" 2>/dev/null

tls_canned silent 127.0.0.10 443 silent
start=$(date +%s%N)
run -- --probe-timeout 1 https://svc.bench.test/
took=$((($(date +%s%N) - start) / 1000000))
check "silence" "$(l4 '"\(.status) \(.findings[0].tls_handshake.not_completed)"')" \
  "FAIL nothing answered before the deadline"
[ "$took" -lt 4000 ] || fail "silence: the run took $took ms"
run -- http://svc.bench.test:443/
check "http target" "$(l4 '"\(.status) \(.reason)"')" "UNKNOWN nothing_to_check"
kill "$BENCH_PID"

# A small DH group completes: this layer describes, the next one judges.
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$T/rsa.key" 2>/dev/null
tls_issue rsa mid "/CN=svc.bench.test" "DNS:svc.bench.test" "" rsa
openssl dhparam -dsaparam -out "$T/dh1024.pem" 1024 2>/dev/null
serve dhe 127.0.0.10 rsa -cert_chain "$T/mid.chain" -no_tls1_3 -cipher DHE-RSA-AES128-GCM-SHA256@SECLEVEL=0 \
  -dhparam "$T/dh1024.pem"
run -- https://svc.bench.test/
check "1024-bit DHE" "$(first '"\(.completed) \(.cipher_suite_name)"')" "true TLS_DHE_RSA_WITH_AES_128_GCM_SHA256"

# A configuration file that would forbid TLS 1.2 changes nothing.
printf 'openssl_conf = c\n[c]\nssl_conf = s\n[s]\nsystem_default = d\n[d]\nMinProtocol = TLSv1.3\n' >"$T/strict.cnf"
run "OPENSSL_CONF=$T/strict.cnf" -- https://svc.bench.test/
check "OPENSSL_CONF" "$(first '"\(.completed) \(.version)"')" "true TLS 1.2"
stop

finish
