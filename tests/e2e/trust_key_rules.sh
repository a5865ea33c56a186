# Each runtime's own key and algorithm rules, row by row against the real
# runtime on the network bench: a 1024-bit RSA leaf, a SHA-1-signed
# intermediate and a P-192 intermediate under one root that every store
# here is pointed at. curl, git (GnuTLS), every JDK under /usr/lib/jvm and
# python's urllib are the oracles.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/trustbench.sh"
bench_enter "$@"

for tool in /usr/bin/curl /usr/bin/git /usr/bin/python3; do
  [ -x "$tool" ] || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
JDKS=$(trust_jdks)
mkdir "$BENCH/home"
T=$(tls_dir)
trust_weak
needs_resolution 127.0.0.1

ROOT="$T/weakroot.pem"
STORE="$BENCH/weak.p12"
for d in $JDKS; do
  "$d/bin/keytool" -importcert -noprompt -alias weakroot -file "$ROOT" -keystore "$STORE" -storepass changeit \
    -storetype PKCS12 >/dev/null 2>&1 || fail "keytool could not make the bench's store"
  break
done
JAVA_OPTS="-Djavax.net.ssl.trustStore=$STORE -Djavax.net.ssl.trustStorePassword=changeit"
cat >"$BENCH/Client.java" <<'JAVA'
public class Client {
  public static void main(String[] a) throws Exception {
    javax.net.ssl.HttpsURLConnection c = (javax.net.ssl.HttpsURLConnection) new java.net.URL(a[0]).openConnection();
    try { c.getResponseCode(); System.out.println("true"); } catch (javax.net.ssl.SSLException e) { System.out.println("false " + e); }
  }
}
JAVA

# The oracles: "true" when the runtime accepts the chain, else "false".
said() { [ "$1" = 0 ] && echo true || echo false; }
oracle_curl() { env -i PATH=/usr/bin:/bin /usr/bin/curl -s -o /dev/null --cacert "$ROOT" "$1"; said $?; }
# git stops after the handshake here (no repository is served); only a
# refused certificate counts.
oracle_git() {
  env -i PATH=/usr/bin:/bin HOME="$BENCH/home" GIT_SSL_CAINFO="$ROOT" /usr/bin/git ls-remote "${1}x.git" 2>&1 |
    grep -q 'certificate verification failed' && echo false || echo true
}
oracle_python() {
  env -i SSL_CERT_FILE="$ROOT" /usr/bin/python3 -c '
import ssl, sys, urllib.request
try:
    urllib.request.urlopen(sys.argv[1], context=ssl.create_default_context())
    print("true")
except urllib.error.URLError as e:
    print("false" if isinstance(e.reason, ssl.SSLError) else "true")' "$1"
}
oracle_java() { env -i PATH=/usr/bin:/bin "$1/bin/java" $JAVA_OPTS "$BENCH/Client.java" "$2" 2>&1 | tail -1 | cut -d' ' -f1; }

# verdict NAME RUNTIME [INSTANCE]: the row's verdict in NAME's report.
verdict() {
  row "$BENCH/$1.json" L5 "[.findings[] | select(.kind == \"trust_store\" and .trust_store.runtime == \"$2\"${3:+ and .trust_store.instance == \"$3\"})][0] | .trust_store.trusts_presented_chain"
}
summary() {
  row "$BENCH/$1.json" L5 "[.findings[] | select(.kind == \"trust_store\" and .trust_store.runtime == \"$2\")][0] | .summary"
}

for server in r1024:9441 sha1:9442 p192:9444; do
  name=${server%%:*}
  url="https://127.0.0.1:${server#*:}/"
  bench_vantrel PATH=/usr/bin:/bin HOME="$BENCH/home" CURL_CA_BUNDLE="$ROOT" GIT_SSL_CAINFO="$ROOT" SSL_CERT_FILE="$ROOT" \
    JAVA_TOOL_OPTIONS="-Djavax.net.ssl.trustStore=$STORE" _JAVA_OPTIONS=-Djavax.net.ssl.trustStorePassword=changeit \
    -- "$url" --json --probe-timeout=60 >"$BENCH/$name.json"
  check "$name: curl" "$(verdict "$name" curl)" "$(oracle_curl "$url")"
  check "$name: git" "$(verdict "$name" git)" "$(oracle_git "$url")"
  check "$name: python" "$(verdict "$name" python /usr/bin/python3)" "$(oracle_python "$url")"
  for d in $JDKS; do
    check "$name: java $d" "$(verdict "$name" java "$d")" "$(oracle_java "$d" "$url")"
  done
done

# The root in the platform's bundle and no variable set: Debian's curl and
# git take the platform store's path, each under its own library's rules.
trust_certs
cat "$ROOT" >>/etc/ssl/certs/ca-certificates.crt
oracle_curl() { env -i PATH=/usr/bin:/bin /usr/bin/curl -s -o /dev/null "$1"; said $?; }
oracle_git() {
  env -i PATH=/usr/bin:/bin HOME="$BENCH/home" /usr/bin/git ls-remote "${1}x.git" 2>&1 |
    grep -q 'certificate verification failed' && echo false || echo true
}
for server in r1024:9441 sha1:9442 p192:9444; do
  name=platform-${server%%:*}
  url="https://127.0.0.1:${server#*:}/"
  bench_vantrel PATH=/usr/bin:/bin HOME="$BENCH/home" -- "$url" --json --probe-timeout=60 >"$BENCH/$name.json"
  check "$name: curl" "$(verdict "$name" curl)" "$(oracle_curl "$url")"
  check "$name: git" "$(verdict "$name" git)" "$(oracle_git "$url")"
done

# A refusal of class other names the library's reason, and for curl and
# python the key size.
for runtime in curl python; do
  case "$(summary r1024 $runtime)" in
  *" - EE certificate key too weak (OpenSSL): the server's RSA key of 1024 bits is under the 2048 this runtime requires") ;;
  *) fail "r1024: $runtime summary '$(summary r1024 $runtime)'" ;;
  esac
done
case "$(summary sha1 git)" in
*" - The certificate chain uses insecure algorithm (GnuTLS): CN=SHA-1 Intermediate is signed with SHA1, which this runtime refuses") ;;
*) fail "sha1: git summary '$(summary sha1 git)'" ;;
esac

finish
