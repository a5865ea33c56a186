"""The PAC child's request as the diagnosing run writes it, and a child
started the way the tests start one: `vantrel --pac-sandbox` over pipes."""

import base64
import json
import subprocess


def b64(text):
    return base64.b64encode(text.encode()).decode()


def request(source, **over):
    r = {
        "protocol": 1, "program": "0.3.0", "source": b64(source),
        "url": b64("http://a.example/x"), "host": b64("a.example"),
        "budget_ns": 300_000_000, "ceiling": 64 << 20, "max_source": 1 << 20,
        "max_stack": 2000, "max_lookups": 4, "max_answer": 16384, "max_directives": 64,
        "resolver": True, "clock": False, "now_unix_ns": 0,
    }
    r.update(over)
    return json.dumps(r) + "\n"


def start(vantrel, env=None):
    return subprocess.Popen([vantrel, "--pac-sandbox"], env=env or {}, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def fn(body):
    return "function FindProxyForURL(url, host) { " + body + " }"
