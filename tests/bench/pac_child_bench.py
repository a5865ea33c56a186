"""Speed and size of the PAC child, run by hand (never by ctest):
    python3 tests/bench/pac_child_bench.py build/vantrel
Prints medians over several fresh children, next to the start-up of
/bin/true as the machine's floor."""

import base64
import json
import statistics
import subprocess
import sys
import time

VANTREL = sys.argv[1]
RUNS = 15


def request(source, budget_ms=700):
    b = lambda s: base64.b64encode(s.encode()).decode()
    return (json.dumps({
        "protocol": 1, "program": "0.3.0", "source": b(source), "url": b("http://a.example/"),
        "host": b("a.example"), "budget_ns": budget_ms * 10**6, "ceiling": 64 << 20,
        "max_source": 1 << 20, "max_stack": 2000, "max_lookups": 4, "max_answer": 16384,
        "max_directives": 64, "resolver": False, "clock": False, "now_unix_ns": 0}) + "\n").encode()


def timed(argv, stdin=b""):
    start = time.monotonic()
    done = subprocess.run(argv, input=stdin, capture_output=True, env={})
    return time.monotonic() - start, done


def median_ms(argv, stdin=b""):
    return statistics.median(timed(argv, stdin)[0] for _ in range(RUNS)) * 1000


short = request("function FindProxyForURL(u, h) { return 'DIRECT'; }")
print(f"/bin/true start:                 {median_ms(['/bin/true']):7.1f} ms")
print(f"vantrel --version start:         {median_ms([VANTREL, '--version']):7.1f} ms")
print(f"short script, fresh child:       {median_ms([VANTREL, '--pac-sandbox'], short):7.1f} ms")

loop = request("function FindProxyForURL(u, h) { while (true) {} }", budget_ms=300)
late = statistics.median(timed([VANTREL, "--pac-sandbox"], loop)[0] for _ in range(5)) * 1000 - 300
print(f"endless loop, past its budget:   {late:7.1f} ms (budget 300 ms, start-up included)")

# A 1 MiB script of many small functions, then asked once.
body = "".join(f"function f{i}(x) {{ return x + {i}; }}\n" for i in range(40000))
body = body[: (1 << 20) - 200] + "\nfunction FindProxyForURL(u, h) { return 'DIRECT'; }\n"
big = request(body)
elapsed, done = timed([VANTREL, "--pac-sandbox"], big)
outcome = json.loads(done.stdout)["result"]["outcome"]
print(f"1 MiB script, whole evaluation:  {elapsed * 1000:7.1f} ms ({outcome})")



def peak_rss_mib(stdin):
    done = subprocess.run(["/usr/bin/time", "-f", "%M", VANTREL, "--pac-sandbox"], input=stdin,
                          capture_output=True, env={})
    return int(done.stderr.decode().split()[-1]) / 1024


print(f"child peak RSS, short script:    {peak_rss_mib(short):7.1f} MiB")
print(f"child peak RSS, 1 MiB script:    {peak_rss_mib(big):7.1f} MiB")
