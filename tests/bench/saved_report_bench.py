"""Speed and peak memory of reading a saved report back, run by hand
(never by ctest):
    python3 tests/bench/saved_report_bench.py build/vantrel
Enlarges the golden report to about 10 MB (8,636 findings, 3,044
certificates), has vantrel write it once in its own form, then times
`vantrel --from big.json` in each form against `jq . big.json`, run by run
in pairs, and prints the ratio of the medians, the best ratio of a pair and
the peak memory of each. When jsontext_bench sits beside vantrel, it then
times the in-process reader alone on the same file."""

import copy
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

FINDINGS = 8636
CERTIFICATES = 3044
RUNS = 7
TIME = "/usr/bin/time"
GOLDEN = os.path.join(os.path.dirname(__file__), "..", "golden", "json", "report.json")


def enlarged():
    doc = json.load(open(GOLDEN))
    every = [(layer, f) for layer in doc["layers"] for f in (layer["findings"] or [])]
    chained = next(f for _, f in every if (f.get("tls_handshake") or {}).get("chain"))
    chain = chained["tls_handshake"]["chain"]
    for layer in doc["layers"]:
        layer["findings"] = list(layer["findings"] or [])
    i = 0
    while sum(len(layer["findings"]) for layer in doc["layers"]) < FINDINGS:
        layer, f = every[i % len(every)]
        grown = copy.deepcopy(f)
        grown["summary"] = "%s (%d)" % (f["summary"], i)
        layer["findings"].append(grown)
        i += 1
    # The certificates go to the first chain, so the rest of the document
    # keeps the golden's shape.
    chained["tls_handshake"]["chain"] = [
        dict(chain[n % len(chain)], subject="CN=c%d.example" % n) for n in range(CERTIFICATES)
    ]
    return doc


def run(argv, out=subprocess.DEVNULL):
    # A child forked from this process starts its peak at this process's
    # size, the document held here included: GNU time, small, forks it.
    with tempfile.NamedTemporaryFile(mode="r") as peak:
        start = time.perf_counter()
        child = subprocess.run([TIME, "-f", "%M", "-o", peak.name] + argv, stdout=out,
                               stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if child.returncode != 0:
            sys.exit("%s failed: %s" % (" ".join(argv), child.stderr.decode(errors="replace")))
        return elapsed, int(peak.read().split()[-1]) * 1024


def main():
    vantrel = os.path.abspath(sys.argv[1])
    if not os.path.exists(TIME):
        sys.exit("the peaks are read with GNU time (%s), which is not installed" % TIME)
    work = tempfile.mkdtemp(prefix="saved-bench-")
    raw = os.path.join(work, "raw.json")
    big = os.path.join(work, "big.json")
    json.dump(enlarged(), open(raw, "w"), indent=2)
    run([vantrel, "--from", raw, "--json", "--out", big])
    size = os.path.getsize(big)
    again = os.path.join(work, "again.json")
    run([vantrel, "--from", big, "--json", "--out", again])
    if open(big, "rb").read() != open(again, "rb").read():
        sys.exit("--from does not write the enlarged report back byte for byte")
    print("input: %d bytes, load %s" % (size, " ".join("%.2f" % x for x in os.getloadavg())))
    # What the program holds before it reads a byte (its own code and
    # libraries, as this kernel maps them), so the peaks below can be read
    # both whole and as what the report itself costs.
    _, idle = run([vantrel, "--version"])
    _, jq_idle = run(["jq", "--version"])
    print("start-up peak: vantrel %.1f MiB, jq %.1f MiB" % (idle / 2**20, jq_idle / 2**20))
    for form in ["json", "terminal", "md", "html"]:
        ours, theirs, peak, jq_peak = [], [], 0, 0
        for _ in range(RUNS):
            t, m = run(["jq", ".", big])
            theirs.append(t)
            jq_peak = max(jq_peak, m)
            t, m = run([vantrel, "--from", big, "--format", form])
            ours.append(t)
            peak = max(peak, m)
        a, b = statistics.median(ours), statistics.median(theirs)
        best = min(x / y for x, y in zip(ours, theirs))
        print("%-8s vantrel %6.1f ms  jq %6.1f ms  ratio %.2f (best pair %.2f)  peak %5.1f MiB "
              "(%.2f x input, %.2f x above start-up; jq %.1f MiB)"
              % (form, a * 1e3, b * 1e3, a / b, best, peak / 2**20, peak / size,
                 (peak - idle) / size, jq_peak / 2**20))
    reader = os.path.join(os.path.dirname(vantrel), "jsontext_bench")
    if os.path.exists(reader):
        out = subprocess.run([reader, "--doc=" + big, "--benchmark_filter=ParseDocumentOnly",
                              "--benchmark_repetitions=5", "--benchmark_format=json"],
                             capture_output=True, check=True, text=True).stdout
        rates = [b["bytes_per_second"] for b in json.loads(out)["benchmarks"]
                 if b.get("run_type") == "iteration"]
        print("reader   median %.0f MB/s, best %.0f MB/s (CPU time)"
              % (statistics.median(rates) / 1e6, max(rates) / 1e6))
    print("load at the end: %s" % " ".join("%.2f" % x for x in os.getloadavg()))


if __name__ == "__main__":
    main()
