# Layer L5's java rows on the network bench: every JDK under /usr/lib/jvm
# with its real keytool, a private copy of the shared cacerts with the
# bench's root imported by keytool itself, and fake JDKs first on PATH for
# the failures.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/trustbench.sh"
bench_enter "$@"

# The JDKs the probe should find.
JDKS=$(trust_jdks)
[ -n "$JDKS" ] || { echo "skipped: no JDK under /usr/lib/jvm" >&2; exit 77; }
[ -f /etc/ssl/certs/java/cacerts ] || { echo "skipped: no shared /etc/ssl/certs/java/cacerts" >&2; exit 77; }
mkdir "$BENCH/home" "$BENCH/fake"
T=$(tls_dir)
URL=https://127.0.0.1:8443/

trust_serve 8443
needs_resolution 127.0.0.1

# A machine busy with other work may take more than the usual ten seconds
# per probe; the rows do not depend on the time allowed.
diagnose() {
  name=$1
  shift
  began=$(date +%s%N)
  bench_vantrel PATH=/usr/bin:/bin HOME="$BENCH/home" "$@" -- "$URL" --json --probe-timeout=60 >"$BENCH/$name.json"
  echo "$name: vantrel took $((($(date +%s%N) - began) / 1000000)) ms" >&2
}
# java_row NAME INSTANCE FILTER: the jq filter over that java row of NAME.
java_row() {
  row "$BENCH/$1.json" L5 ".findings[] | select(.kind == \"trust_store\" and .trust_store.runtime == \"java\" and .trust_store.instance == \"$2\") | $3"
}
# What keytool itself lists in a store.
listed() { "$1/bin/keytool" -list -rfc -keystore "$2" -storepass changeit 2>/dev/null | grep -c -e '-----BEGIN CERTIFICATE-----'; }

FIRST=${JDKS# }
FIRST=${FIRST%% *}
ANCHORS=$(listed "$FIRST" /etc/ssl/certs/java/cacerts)
DEBIAN=$(dirname "$(dirname "$(readlink -f /usr/bin/java 2>/dev/null || echo /none/bin/java)")")

# As the machine stands: every JDK refuses for want of the bench's root.
# The JDKs whose cacerts lead to the shared file share one store: the
# first row carries the one command, the others name it.
diagnose plain
SHARER=$(row "$BENCH/plain.json" L5 '[.findings[] | select(.trust_store.runtime == "java" and .trust_store.fix != null)][0].trust_store.instance')
for d in $JDKS; do
  [ "$(readlink -f "$d/lib/security/cacerts")" = /etc/ssl/certs/java/cacerts ] || continue
  variant=jre
  [ -e "$d/bin/javac" ] && variant=jdk
  selected='[]'
  [ "$d" = "$DEBIAN" ] && selected='["PATH"]'
  check "plain: $d" "$(java_row plain "$d" '[.trust_store.variant, .trust_store.store_path, .trust_store.trust_anchor_count, .trust_store.trusts_presented_chain, .trust_store.trust_failure, .trust_store.selected_by] | @json')" \
    "[\"$variant\",\"$d/lib/security/cacerts\",$ANCHORS,false,\"unknown_authority\",$selected]"
  if [ "$d" = "$SHARER" ]; then
    check "plain: $d fix" "$(java_row plain "$d" '[.trust_store.fix.command, .trust_store.fix.placeholders, .trust_store.fix.caveat] | @json')" \
      "[\"'$d/bin/keytool' -importcert -trustcacerts -keystore '$d/lib/security/cacerts' -storepass changeit -alias '<alias>' -file '<certificate.pem>'\",[\"<alias>\",\"<certificate.pem>\"],\"this store is the file /etc/ssl/certs/java/cacerts, which lies outside the install, so every Java whose store leads there trusts the certificate too, and whatever maintains that file - on Debian, ca-certificates-java - may rebuild it without the certificate\"]"
  else
    check "plain: $d names the one command" "$(java_row plain "$d" '[.trust_store.fix, .summary] | @json')" \
      "[null,\"java $d does NOT trust the presented chain ($ANCHORS anchors) - the command offered for java $SHARER adds the certificate here as well, so it is not offered again\"]"
  fi
done
check "plain: one row per JDK" "$(row "$BENCH/plain.json" L5 '[.findings[] | select(.trust_store.runtime == "java")] | length')" \
  "$(echo $JDKS | wc -w)"

# The bench's root imported into a private copy of the shared store.
cp /etc/ssl/certs/java/cacerts "$BENCH/cacerts"
"$FIRST/bin/keytool" -importcert -noprompt -alias bench-root -file "$T/root.pem" -keystore "$BENCH/cacerts" \
  -storepass changeit >/dev/null 2>&1 || fail "keytool could not import the bench's root"
bench_place "$BENCH/cacerts" /etc/ssl/certs/java/cacerts
diagnose imported
for d in $JDKS; do
  [ "$(readlink -f "$d/lib/security/cacerts")" = /etc/ssl/certs/java/cacerts ] || continue
  check "imported: $d" "$(java_row imported "$d" '[.trust_store.trusts_presented_chain, .trust_store.trust_anchor_count] | @json')" \
    "[true,$((ANCHORS + 1))]"
done

# A trust store the Java options name is the one every JDK judges, never
# its cacerts (which now holds the root); one that cannot be read says why.
diagnose named JAVA_TOOL_OPTIONS="-Djavax.net.ssl.trustStore=$BENCH/other.jks"
for d in $JDKS; do
  check "named, missing: $d" "$(java_row named "$d" '[.trust_store.trusts_presented_chain, .trust_store.store_path, .trust_store.not_assessed, .trust_store.selected_by[-1]] | @json')" \
    "[null,\"$BENCH/other.jks\",\"the trust store could not be read: keytool exited with 1: keytool error: java.lang.Exception: Keystore file does not exist: $BENCH/other.jks\",\"JAVA_TOOL_OPTIONS\"]"
done

# Fake JDKs first on PATH: a keytool that fails, and one that says too much.
fake() {
  mkdir -p "$BENCH/fake/$1/bin" "$BENCH/fake/$1/lib/security"
  printf '#!/bin/sh\n%s\n' "$2" >"$BENCH/fake/$1/bin/keytool"
  printf '#!/bin/sh\nexit 0\n' >"$BENCH/fake/$1/bin/java"
  chmod +x "$BENCH/fake/$1/bin/keytool" "$BENCH/fake/$1/bin/java"
  echo store >"$BENCH/fake/$1/lib/security/cacerts"
}
fake exit1 'exit 1'
fake loud 'head -c 1100000 /dev/zero | tr "\0" x'
diagnose fake PATH="$BENCH/fake/exit1/bin:$BENCH/fake/loud/bin:/usr/bin:/bin" JAVA_HOME="$BENCH/fake/exit1"
check "fake: exit 1" "$(java_row fake "$BENCH/fake/exit1" '[.trust_store.variant, .trust_store.not_assessed, .trust_store.selected_by] | @json')" \
  '["jre","the trust store could not be read: keytool exited with 1",["JAVA_HOME","PATH"]]'
check "fake: too much" "$(java_row fake "$BENCH/fake/loud" '[.trust_store.not_assessed, .trust_store.selected_by] | @json')" \
  '["the trust store could not be read: keytool listed more than this program keeps, so the store was not read in full",["PATH"]]'
[ -n "$DEBIAN" ] && [ -d "$DEBIAN" ] &&
  check "fake: the first java is another's" "$(java_row fake "$DEBIAN" '.trust_store.selected_by | @json')" '[]'

finish
