# The window's reading of a real report: vantrel --json against a TLS server
# on the network bench, read back by gui_probe model, agrees with the JSON
# field by field.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/trustbench.sh"
bench_enter "$@"

mkdir "$BENCH/home"
T=$(tls_dir)
tls_root root
tls_issue leaf root "/CN=localhost" "IP:127.0.0.1,DNS:localhost"
tls_serve server 127.0.0.1 8443 -cert "$T/leaf.pem" -key "$T/leaf.key"
trust_certs

# agrees REPORT: the model of REPORT against the report itself.
agrees() {
  "$VANTREL_BUILD/gui_probe" model "$1" >"$BENCH/model.json" || { fail "gui_probe model $1 failed"; return; }
  python3 - "$1" "$BENCH/model.json" <<'PY' || fail "the model of $1 differs from the report"
import json, sys
report, model = (json.load(open(p)) for p in sys.argv[1:])
def text(v):
    return "" if v is None else v
def trust(v):
    return {None: 0, True: 1, False: 2}[v]
def store(t):
    fix = t.get("fix") or {}
    return {"Runtime": t["runtime"], "Instance": t["instance"], "Anchors": t["trust_anchor_count"],
            "Trust": trust(t["trusts_presented_chain"]), "ChosenBy": t["selected_by"],
            "Command": fix.get("command", ""), "NeedsAdmin": fix.get("requires_elevation", False),
            "Elevation": text(fix.get("elevation")), "Caveat": text(fix.get("caveat"))}
def layer(l):
    found = l["findings"] or []
    return {"ID": l["id"], "Name": l["name"], "Status": l["status"], "Reason": text(l["reason"]),
            "Detail": text(l["detail"]),
            "Findings": [{"Kind": f["kind"], "Summary": f["summary"]} for f in found if f["trust_store"] is None],
            "Stores": [store(f["trust_store"]) for f in found if f["trust_store"] is not None]}
run, verdict = report["run"], report["verdict"]
want = {"Schema": report["schema_version"], "Target": run["target"], "DurationMS": run["duration_ms"],
        "Privilege": run["privilege_level"], "OS": run["platform"]["os"], "Arch": run["platform"]["arch"],
        "Version": report["tool"]["version"],
        "Verdict": {"Status": verdict["status"], "Sentence": verdict["sentence"],
                    "ExitCode": verdict["exit_code"], "Layer": text(verdict["layer"])},
        "Layers": [layer(l) for l in report["layers"]]}
def first_difference(path, a, b):
    if isinstance(a, dict) and isinstance(b, dict) and a.keys() == b.keys():
        return next((d for k in a if (d := first_difference(f"{path}.{k}", a[k], b[k]))), None)
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        return next((d for i, x in enumerate(a) if (d := first_difference(f"{path}[{i}]", x, b[i]))), None)
    return None if a == b else f"{path}: model {json.dumps(b)}, report {json.dumps(a)}"
difference = first_difference("model", want, model)
if difference:
    sys.exit(difference)
PY
}

bench_vantrel HOME="$BENCH/home" -- https://127.0.0.1:8443/ --json >"$BENCH/run.json"
code=$?
[ -s "$BENCH/run.json" ] || fail "vantrel wrote no report (exit $code)"
agrees "$BENCH/run.json"
# The run reached the server, so the model has trust-store rows to compare.
stores=$(jq '[.layers[].findings // [] | .[] | select(.trust_store != null)] | length' "$BENCH/run.json")
[ "$stores" -gt 0 ] || fail "the run judged the chain in no trust store"
[ "$(jq .verdict.exit_code "$BENCH/run.json")" = "$code" ] || fail "the report's exit code is not the process's ($code)"

# A run that reached nothing: null reasons and details, empty finding lists.
bench_vantrel HOME="$BENCH/home" -- https://127.0.0.1:9/ --json >"$BENCH/refused.json"
agrees "$BENCH/refused.json"

# The example the gallery draws from reads the same way.
"$VANTREL_BUILD/gui_probe" example >"$BENCH/example.json"
agrees "$BENCH/example.json"
finish
