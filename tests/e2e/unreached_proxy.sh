# A proxy the question never reached: one that refuses connections is named
# in the verdict rather than offered as the way through, and one that was
# never dialled because layer L2's time ran out is neither silent nor refused.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/proxy_layer.sh"
bench_enter "$@"

bench_file /etc/environment </dev/null
echo 'svc.bench.test A addr 127.0.0.10' | bench_dns 127.0.0.1 || exit 1
OUT=$BENCH/out.json

# Nothing listens on the target's port nor on the proxy's.
bench_vantrel https_proxy=http://127.0.0.1:1 -- https://svc.bench.test:8443/ --json >"$OUT"
expect "refusing proxy: L2" "$(l2 "$OUT" '(l["status"], [c["asked"] for c in challenges])')" "('FAIL', [False])"
sentence=$(jq -r .verdict.sentence "$OUT")
case "$sentence" in
  *", and the proxy it would go through, 127.0.0.1:1, could not be reached either."*) ;;
  *) fail "refusing proxy: the verdict does not name the proxy: $sentence" ;;
esac
case "$sentence" in
  *"goes through the proxy instead"*) fail "refusing proxy: the verdict offers the dead proxy as the way through: $sentence" ;;
esac

# The script's server accepts and never answers, so fetching it takes all of
# L2's time, and the proxy's recording stays empty.
bench_listen 127.0.0.1 0 hold
PAC=$BENCH_PORT
bench_start rec python3 "$BENCH_LIB/recproxy.py" 127.0.0.1 0 "$BENCH/reply" "$BENCH/record"
REC=$BENCH_PORT
printf 'HTTP/1.1 407 Proxy Authentication Required\r\n\r\n' >"$BENCH/reply"
bench_vantrel https_proxy=http://127.0.0.1:$REC -- https://svc.bench.test/ --json --probe-timeout 3 \
  --pac-url "http://127.0.0.1:$PAC/proxy.pac" >"$OUT"
[ -e "$BENCH/record" ] && fail "out of time: the proxy was dialled"
expect "out of time: question" "$(l2 "$OUT" '[(c["endpoint"], c["asked"], c["detail"]) for c in challenges]')" \
  "[('127.0.0.1:$REC', False, 'this proxy was not asked: the time for this layer ran out first')]"
case "$(l2 "$OUT" 'l["detail"]')" in
  *"did not answer in the time this run allows"* | *"could not be connected to"*)
    fail "out of time: L2 blames the proxy: $(l2 "$OUT" 'l["detail"]')" ;;
esac

finish
