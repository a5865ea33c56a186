# How long a whole diagnosis takes next to one keytool run, run by hand
# (never by ctest):
#   VANTREL_BUILD=$PWD/build sh tests/bench/trust_java_bench.sh
# On the network bench, against a loopback TLS server, with every JDK under
# /usr/lib/jvm found: the median of three diagnoses, the median of three
# runs of one keytool listing its store, and their ratio. The java probe
# runs its keytools at once, so the ratio stays near 1 however many JDKs
# there are; asked one after another it would be near their number.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/trustbench.sh"
bench_enter "$@"

trust_serve 8443
mkdir "$BENCH/home"

JDKS=$(trust_jdks)
FIRST=${JDKS# }
FIRST=${FIRST%% *}
[ -n "$FIRST" ] || { echo "no JDK under /usr/lib/jvm" >&2; exit 1; }

ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
median() { sort -n | sed -n 2p; }

for i in 1 2 3; do
  began=$(date +%s%N)
  "$FIRST/bin/keytool" -list -rfc -keystore "$FIRST/lib/security/cacerts" -storepass changeit >/dev/null 2>&1
  ms "$began"
done | median >"$BENCH/keytool"
for i in 1 2 3; do
  began=$(date +%s%N)
  bench_vantrel PATH=/usr/bin:/bin HOME="$BENCH/home" -- https://127.0.0.1:8443/ --json >"$BENCH/run.json"
  ms "$began"
done | median >"$BENCH/run"
# The same with nothing on PATH: the JDKs under /usr/lib/jvm and the
# platform's store are the only stores asked.
mkdir "$BENCH/nobin"
for i in 1 2 3; do
  began=$(date +%s%N)
  bench_vantrel PATH="$BENCH/nobin" HOME="$BENCH/home" -- https://127.0.0.1:8443/ --json >"$BENCH/java.json"
  ms "$began"
done | median >"$BENCH/java"

keytool=$(cat "$BENCH/keytool")
run=$(cat "$BENCH/run")
echo "JDKs:$JDKS"
echo "java rows: $(jq '[.layers[] | select(.id == "L5") | .findings[] | select(.trust_store.runtime == "java")] | length' "$BENCH/run.json")"
echo "one keytool run (median of 3): $keytool ms"
echo "whole diagnosis (median of 3): $run ms"
echo "ratio: $(echo "scale=2; $run / $keytool" | bc)"
echo "diagnosis with only the JDKs and the platform's store (median of 3): $(cat "$BENCH/java") ms, ratio $(echo "scale=2; $(cat "$BENCH/java") / $keytool" | bc)"
echo "the run itself, as the report times it: $(jq .run.duration_ms "$BENCH/run.json") ms"
