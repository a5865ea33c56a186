"""Drives `vantrel --pac-sandbox` over its pipes as the diagnosing run would:
one request line in, lookup answers on demand, one result or refusal out."""

import base64
import json
import os
import re
import sys
import time

import pac_wire
from pac_wire import fn, request

VANTREL = sys.argv[1]
failures = []


def start():
    return pac_wire.start(VANTREL)


def run(line, answers=None):
    """Sends one request line, answers lookups from `answers` (name -> line);
    gives (exit code, the last line read, every line read)."""
    child = start()
    child.stdin.write(line.encode())
    child.stdin.flush()
    if not line.endswith("\n"):
        child.stdin.close()
    lines = []
    for raw in child.stdout:
        got = json.loads(raw)
        lines.append(got)
        if "lookup" in got:
            child.stdin.write((json.dumps(answers[got["lookup"]]) + "\n").encode())
            child.stdin.flush()
    if not child.stdin.closed:
        child.stdin.close()
    code = child.wait(timeout=10)
    return code, (lines[-1] if lines else None), lines


def check(name, cond, detail=""):
    if not cond:
        failures.append(f"{name}: {detail}")


def result_of(name, source, **over):
    code, last, _ = run(request(source, **over))
    check(name, code == 0, f"exit code {code}")
    res = (last or {}).get("result") or {}
    res["raw"] = base64.b64decode(res.get("raw", "")).decode()
    res["detail"] = base64.b64decode(res.get("detail", "")).decode()
    return res


# A fixed random source.
r = result_of("random", fn('return "PROXY a:1; DIRECT " + Math.random();'))
check("random", r["outcome"] == "answered" and r["raw"].endswith("0.4977440861790998")
      and r["used_randomness"] is True, r)

# The parent's clock, pinned: Saturday 19 December 2026, noon UTC.
noon = 1797681600 * 10**9
r = result_of("clock", fn('return "DIRECT " + weekdayRange("SAT", "GMT") + " " + Date.now();'),
              clock=True, now_unix_ns=noon)
check("clock", r["raw"] == f"DIRECT true {noon // 10**6}" and r["used_clock"] is True, r)

# Limits.
started = time.monotonic()
r = result_of("loop", fn("while (true) {}"))
elapsed = time.monotonic() - started
check("loop", r["outcome"] == "time_limit" and r["detail"] ==
      "the PAC file failed while answering: it was stopped for running past the time this run allows", r)
check("loop", elapsed < 2.0, f"took {elapsed:.2f} s")
# Loops whose every step is one long call into the engine: the child stops
# each itself at the live budget and answers (about 750 ms after its start
# on a quiet machine), where its watchdog would otherwise end it silently at
# 2.7 s. The bound leaves room for a loaded machine's slow start.
for name, source in [
        ("join", fn('var a = []; for (;;) a.push(new Array(100001).join("x"));')),
        ("regex backtracking", fn('for (;;) /^(a+)+$/.test("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!");')),
        ("shExpMatch", 'var t = new Array(200001).join("a");' + fn('for (;;) shExpMatch(t, "*a*a*a*a*a*b");')),
        ("RegExp construction", fn('for (;;) new RegExp("(a{1000}){1000}");')),
        ("growing string", fn('var s = ""; for (;;) s += "\u2026";')),
        ("repeat", fn('for (;;) "xy".repeat(1 << 22);'))]:
    child = start()
    started = time.monotonic()
    child.stdin.write(request(source, budget_ns=700_000_000).encode())
    child.stdin.close()
    line = child.stdout.readline()
    elapsed = time.monotonic() - started
    code = child.wait(timeout=10)
    r = json.loads(line or "{}").get("result") or {}
    check(name, code == 0 and r.get("outcome") == "time_limit", f"{code} {line}")
    check(name, elapsed < 2.0, f"answered after {elapsed:.3f} s")
# The engine keeps one copy of equal strings, so the strings kept differ;
# the budget is long, so memory and not time must end it.
r = result_of("allocation", fn('var a = []; for (;;) a.push("x".repeat(100000) + a.length);'),
              budget_ns=5_000_000_000, ceiling=8 << 20)
check("allocation", r["outcome"] == "memory_ceiling", r)

# A thrown value is the script's to choose; the detail keeps 4 KiB of it.
r = result_of("thrown", fn('throw "x".repeat(700000);'))
kept, _, ending = r["detail"].partition(" [… ")
check("thrown", r["outcome"] == "malformed" and len(kept.encode()) == 4096
      and kept.startswith("the PAC file failed while answering: xxx")
      and re.fullmatch(r"\d+ more bytes\]", ending) and int(ending.split()[0]) > 695000, r["detail"][-60:])

for name, source in [
        ("recursion", "function r(n) { return r(n + 1); }" + fn("return r(0);")),
        ("caught recursion", "function r(n) { return r(n + 1); }" +
         fn('try { r(0); } catch (e) {} return "DIRECT";'))]:
    r = result_of(name, source)
    check(name, r["outcome"] == "stack_limit", r)
r = result_of("dateRange", fn('return dateRange("FOO");'))
check("dateRange", r["outcome"] == "malformed" and "dateRange" in r["detail"], r)
r = result_of("too large", "x" * 1001, max_source=1000)
check("too large", r["outcome"] == "too_large" and r["detail"] ==
      "the PAC file is 1001 bytes and this run accepts at most 1000, so it was refused before it was parsed", r)

# Refusals.
for name, line, want in [
        ("other version", request("", program="9.9.9"),
         "the program file is vantrel 0.3.0 and the run that started it is vantrel 9.9.9, "
         "so the file was replaced while the run was going"),
        ("unreadable", "not json\n", "the process running PAC files was asked something it cannot read"),
        ("cut short", '{"protocol": 1', "the process running PAC files could not read what it was "
         "asked: unexpected end of input")]:
    code, last, _ = run(line)
    check(name, code == 64 and last == {"refused": want}, f"{code} {last}")

# Lookups answered by the parent, failures included.
code, last, lines = run(request(fn('return "PROXY " + dnsResolve("x.example") + ":3128; PROXY " + '
                                   'dnsResolve("bad.example") + ":1";')),
                        {"x.example": {"addresses": ["2001:db8::1", "192.0.2.7"]},
                         "bad.example": {"addresses": None, "failure": "no such name"}})
res = last["result"]
check("lookup", code == 0 and base64.b64decode(res["raw"]) == b"PROXY 192.0.2.7:3128; PROXY null:1"
      and res["asked"] == ["x.example", "bad.example"] and res["lookups_failed"] is True, lines)

# A lookup nobody answers: the child stays confined while it waits, and its
# watchdog ends it at the hard time limit.
child = start()
child.stdin.write(request(fn('return dnsResolve("x.example");'), budget_ns=100_000_000).encode())
child.stdin.flush()
check("waiting", json.loads(child.stdout.readline()) == {"lookup": "x.example"})
status = open(f"/proc/{child.pid}/status").read()
check("no_new_privs", "\nNoNewPrivs:\t1\n" in status, status)
check("seccomp", "\nSeccomp:\t2\n" in status, status)
check("network namespace", os.readlink(f"/proc/{child.pid}/ns/net") != os.readlink("/proc/self/ns/net"))
code = child.wait(timeout=10)
check("unanswered", code == 71, f"exit code {code}")

for f in failures:
    print("FAIL:", f, file=sys.stderr)
sys.exit(1 if failures else 0)
