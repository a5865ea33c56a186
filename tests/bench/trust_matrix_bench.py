"""Time of the whole trust matrix beside one keytool run, run by hand (never
by ctest):
    python3 tests/bench/trust_matrix_bench.py build/vantrel
Serves a chain from openssl s_server on loopback, then prints the medians
of three runs each: keytool listing its JDK's store, the python child with
pip's facts for each interpreter, and a whole diagnosis."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

VANTREL = os.path.abspath(sys.argv[1])
RUNS = 3
PATH = "/root/.pyenv/versions/3.13.0/bin:/usr/bin:/bin"
ENV = {"PATH": PATH, "HOME": "/nonexistent", "PIP_CONFIG_FILE": "/dev/null"}


def median_of(run):
    times = []
    for _ in range(RUNS):
        start = time.monotonic()
        run()
        times.append(time.monotonic() - start)
    return statistics.median(times)


def main():
    folder = tempfile.mkdtemp()
    try:
        key, cert = os.path.join(folder, "k.pem"), os.path.join(folder, "c.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                        "-keyout", key, "-out", cert, "-subj", "/CN=localhost", "-days", "2",
                        "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
        server = subprocess.Popen(["openssl", "s_server", "-accept", "127.0.0.1:18443", "-cert", cert, "-key", key,
                                   "-www", "-quiet"], env={"OPENSSL_CONF": "/dev/null"},
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        keytool = median_of(lambda: subprocess.run(
            ["/usr/bin/keytool", "-list", "-cacerts", "-storepass", "changeit"], env=ENV, capture_output=True))
        print(f"keytool -list -cacerts: {keytool:.3f} s")
        sys.path.insert(0, os.path.dirname(__file__))
        for python in ("/usr/bin/python3", "/root/.pyenv/versions/3.13.0/bin/python3"):
            script = script_text()
            child = median_of(lambda: subprocess.run([python, "-I", "-S", "-B", "-c", script], env=ENV,
                                                     capture_output=True))
            print(f"python child with pip facts, {python}: {child:.3f} s ({child / keytool:.2f} x keytool)")
        runs = []
        for _ in range(RUNS):
            start = time.monotonic()
            out = subprocess.run([VANTREL, "https://127.0.0.1:18443/", "--json"], env=ENV, capture_output=True)
            runs.append(time.monotonic() - start)
            l5 = next(l for l in json.loads(out.stdout)["layers"] if l["id"] == "L5")
            rows = [f["trust_store"]["runtime"] for f in l5["findings"] or [] if f["kind"] == "trust_store"]
        median = statistics.median(runs)
        print(f"whole run, L5 rows {' '.join(rows)}: {median:.3f} s ({median / keytool:.2f} x keytool)")
        server.terminate()
    finally:
        shutil.rmtree(folder)


def script_text():
    # The script as compiled into vantrel, read back from its source.
    source = open(os.path.join(os.path.dirname(__file__), "../../internal/adapter/probe/python/script.cpp")).read()
    return source.split('R"PY(', 1)[1].split(')PY"', 1)[0]


main()
