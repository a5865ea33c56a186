# Helpers of the proxy layer's tests; source netbench.sh first.
#
#   l2 FILE EXPR     prints EXPR, a Python expression over the report's L2
#                    row `l` and its findings of each kind (`stacks`,
#                    `challenges`, `scripts`), evaluated on the JSON report
#                    in FILE
#   expect NAME GOT WANT   counts a failure when GOT is not WANT

l2() {
  python3 - "$1" "$2" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
l = next(x for x in report["layers"] if x["id"] == "L2")
found = l["findings"] or []
def kind(k): return [f for f in found if f["kind"] == k]
stacks = [f["proxy_stack"] for f in kind("proxy_stack")]
challenges = [f["proxy_challenge"] for f in kind("proxy_challenge")]
scripts = [f["pac_script"] for f in kind("pac_script")]
print(eval(sys.argv[2]))
PY
}

expect() {
  [ "$2" = "$3" ] || fail "$1: got '$2', want '$3'"
}
