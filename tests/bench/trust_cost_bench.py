"""A whole loopback diagnosis beside one keytool listing, run by hand (never
by ctest):
    python3 tests/bench/trust_cost_bench.py build/vantrel [PAIRS]
Serves a chain from openssl s_server on loopback, then runs PAIRS (default
5) pairs, each one `keytool -list` of the shared Java store followed at once
by one diagnosis, so both see the same load on a busy machine. Prints each
pair's wall and CPU time (user and system, children included), the medians
and their ratios, vantrel's own peak memory (VmHWM, its children apart) and
the machine's load before and after."""

import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

VANTREL = os.path.abspath(sys.argv[1])
PAIRS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
ENV = {"PATH": "/usr/bin:/bin", "PIP_CONFIG_FILE": "/dev/null"}
KEYTOOL = ["/usr/bin/keytool", "-list", "-rfc", "-keystore", "/etc/ssl/certs/java/cacerts", "-storepass", "changeit"]


def peak_kib(pid, out):
    """Polls the process's VmHWM (its own peak resident memory) until it ends."""
    while True:
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        out[0] = max(out[0], int(line.split()[1]))
        except OSError:
            return
        if out[0] and not os.path.exists(f"/proc/{pid}/exe"):
            return
        time.sleep(0.002)


def measured(argv, env):
    """Wall seconds, CPU seconds (the process and the children it waited for) and peak KiB."""
    start = time.monotonic()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = [0]
    watcher = threading.Thread(target=peak_kib, args=(child.pid, peak))
    watcher.start()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)  # reaped here, not again by Popen
    watcher.join()
    return wall, usage.ru_utime + usage.ru_stime, peak[0]


def main():
    folder = tempfile.mkdtemp()
    home = os.path.join(folder, "home")
    os.mkdir(home)
    env = dict(ENV, HOME=home)
    key, cert = os.path.join(folder, "k.pem"), os.path.join(folder, "c.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                    "-keyout", key, "-out", cert, "-subj", "/CN=localhost", "-days", "2",
                    "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
    server = subprocess.Popen(["openssl", "s_server", "-accept", "127.0.0.1:18443", "-cert", cert, "-key", key,
                               "-www", "-quiet"], env={"OPENSSL_CONF": "/dev/null"},
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(500):  # the server's port, within 5 s
            if subprocess.run(["bash", "-c", ": </dev/tcp/127.0.0.1/18443"], capture_output=True).returncode == 0:
                break
            time.sleep(0.01)
        print(f"machine: {os.cpu_count()} CPUs, load before {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
        keytools, runs = [], []
        for i in range(PAIRS):
            keytools.append(measured(KEYTOOL, env))
            runs.append(measured([VANTREL, "https://127.0.0.1:18443/", "--json"], env))
            k, r = keytools[-1], runs[-1]
            print(f"pair {i + 1}: keytool {k[0]:.2f} s wall {k[1]:.2f} s CPU; "
                  f"diagnosis {r[0]:.2f} s wall {r[1]:.2f} s CPU, vantrel's peak {r[2] / 1024:.1f} MiB")
        kw, kc = statistics.median(k[0] for k in keytools), statistics.median(k[1] for k in keytools)
        rw, rc = statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)
        print(f"median keytool -list: {kw:.2f} s wall, {kc:.2f} s CPU")
        print(f"median diagnosis: {rw:.2f} s wall ({rw / kw:.2f} x keytool), {rc:.2f} s CPU ({rc / kc:.2f} x keytool)")
        print(f"vantrel's peak memory: {max(r[2] for r in runs) / 1024:.1f} MiB at most")
        print(f"load after {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    finally:
        server.kill()
        server.wait()
        subprocess.run(["rm", "-rf", folder])


if __name__ == "__main__":
    main()
