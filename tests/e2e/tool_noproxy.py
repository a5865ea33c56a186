"""vantrel tool noproxy run as a user runs it: two piped lines or named files."""

import json
import os
import subprocess
import sys
import tempfile

VANTREL = os.path.join(os.environ["VANTREL_BUILD"], "vantrel")
failures = []


def run(args, stdin=b""):
    done = subprocess.run(["env", "-i", "PATH=/usr/bin:/bin", "/usr/bin/unshare", "-rn", VANTREL,
                           "tool", "noproxy"] + args, input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def check(name, ok, detail=""):
    if not ok:
        failures.append(name)
        print(f"FAIL: {name} {detail}", file=sys.stderr)


def lines(list_text, address):
    return f"{list_text}\n{address}\n".encode()


def document(list_text, address):
    code, out, err = run(["--json"], lines(list_text, address))
    check(f"exit 0 for {list_text!r} {address!r}", code == 0, err)
    return json.loads(out) if code == 0 else {"checks": [{}], "data": {"readings": []}, "notes": []}


def page(list_text, address):
    code, out, err = run([], lines(list_text, address))
    check(f"page exit 0 for {list_text!r} {address!r}", code == 0, err)
    return out


# Every reading side by side, for an http address with no port: one column
# per list and host, one cell per reading in the tool's order.
RULES = ["curl", "dotnet", "dotnet_11", "go", "python", "requests", "requests_2_34", "node_http",
         "node_http_24_16", "node_fetch", "node_fetch_24_14_1", "node_fetch_26_8",
         "node_fetch_26_8_2", "node_fetch_26_11"]
E, N, W, L = "entry", "no", "whole_value", "local"
COLUMNS = [
    (".build.lan", "build.lan", [E, E, E, N, E, E, E, E, E, N, E, E, E, E]),
    ("build.lan", "badbuild.lan", [N, N, N, N, N, E, N, N, N, N, N, N, N, N]),
    ("build.lan", "ci.build.lan", [E, N, N, E, E, E, E, N, N, N, E, E, E, E]),
    ("*", "build.lan", [W, N, N, E, W, W, W, E, E, W, W, W, W, E]),
    ("10.0.0.0/8", "10.1.2.3", [E, N, E, E, N, E, E, N, N, N, N, N, N, N]),
    ("::1", "[::1]", [E, N, N, L, N, E, E, E, E, N, N, E, E, E]),
    ("[::1]", "[::1]", [N, E, E, L, E, N, N, N, N, E, E, E, E, E]),
    ("*.build.lan", "build.lan", [N, N, N, N, N, N, N, N, N, N, E, E, E, N]),
]
for list_text, host, cells in COLUMNS:
    readings = document(list_text, f"http://{host}")["data"]["readings"]
    check(f"{list_text} for {host}: 14 readings", len(readings) == 14, str(len(readings)))
    for rule, cell, r in zip(RULES, cells, readings):
        want_entry = list_text if cell in (E, W) else None
        got = (r["direct"], r["basis"], r["entry"])
        want = (cell != N, "no_entry" if cell == N else cell, want_entry)
        check(f"{list_text} for {host} under {rule}", got == want, f"got {got}, want {want}")

check("Go's loopback on the page",
      "a loopback address is never proxied" in page("::1", "http://[::1]"))

# The agreement check and the address record.
doc = document(".build.lan", "http://build.lan")
check("build.lan disagreement", doc["checks"][0] == {
    "id": "agreement", "status": "WARN",
    "summary": "The programs disagree about build.lan: 5 of the 7 go to it directly, 1 through "
               "the proxy and for 1 it depends on the release."}, str(doc["checks"]))
doc = document("[::1]", "http://[::1]")
check("[::1] disagreement", doc["checks"][0].get("summary") ==
      "The programs disagree about [::1]: 4 of the 7 go to it directly and 3 through the proxy.",
      str(doc["checks"]))
check("IPv6 host without brackets", doc["data"]["address"] ==
      {"scheme": "http", "host": "::1", "port": None}, str(doc["data"]["address"]))
doc = document("", "http://h:8080")
check("named port", doc["data"]["address"]["port"] == 8080, str(doc["data"]["address"]))

shown = page("", "http://build.lan")
check("http default port", "80" in shown and "the http default - the address names none" in shown,
      shown)
shown = page("", "https://build.lan")
check("https default port", "the https default - the address names none" in shown, shown)
shown = page(".build.lan", "http://build.lan")
for title in ["ADDRESS", "DIRECTLY, WITHOUT THE PROXY", "THROUGH THE PROXY", "WHEN THIS APPLIES",
              "JAVA"]:
    check(f"block {title}", f"\n{title}\n" in shown, shown)
check(".NET releases told apart", "10 and earlier" in shown and "11 and later" in shown, shown)
check("entry quoted", 'entry ".build.lan"' in shown, shown)

doc = document("NO_PROXY=a", "build.lan")
check("notes", doc["notes"] == [
    "Took off \"NO_PROXY=\" in front of the list.",
    "The address names no scheme, so it is read as an https:// address."], str(doc["notes"]))
for host in ["1e100.net", "host_name.corp"]:
    document("", f"http://{host}")

# Refusals: exit code 3 and the exact sentence.
NUMBER = ("has a host that ends in a number but is not an IPv4 address written as four numbers "
          "from 0 to 255. Node.js reads 10.1 as 10.0.0.1 and Go and Python read it as a name, so "
          "write the address as four numbers, 10.0.0.1")
REFUSED = [
    ("ftp://h", "has a scheme other than http:// and https://, and NO_PROXY is read for those two"),
    ("u@h", "has a user name before @. NO_PROXY is decided by the host, so give the address "
            "without it"),
    ("[::ffff:10.0.0.1]", "is an IPv4 address written as IPv6, which the programs write back in "
                          "different ways - give the IPv4 address itself, 10.0.0.1"),
    ("[0:0::1]", "has its IPv6 address in a long form. The programs shorten it before comparing "
                 "it, and not all of them - write it as [::1]"),
    ("[fe80::1%eth0]", "names an IPv6 zone after %. The programs do not agree on keeping it, so "
                       "give the address without it"),
    ("h:080", "writes its port with a leading zero, which some programs drop and others keep - "
              "write it without"),
    ("h:0", "asks for a port outside 1 to 65535"),
    ("h:", "ends its host with a colon and no port after it"),
    ("a:b:c", "has more than one colon. An IPv6 address is written in brackets, with its port "
              "after them"),
    ("10.1", NUMBER),
    ("host.0x1f", NUMBER),
]


def refused(name, args, stdin, sentence):
    code, out, err = run(args, stdin)
    check(f"{name}: exit 3", code == 3, f"exit {code}: {err}")
    check(f"{name}: sentence", err == f"vantrel: {sentence}\n", repr(err))
    check(f"{name}: nothing on standard output", out == "", out)


for address, sentence in REFUSED:
    refused(address, [], lines("", address), "the address " + sentence)
refused("non-ASCII list", [], lines("caf\u00e9.lan", "h"),
        "the list has a character outside ASCII at character 4. Each program turns an "
        "international name into ASCII its own way, so write the name as a program sends it, "
        "the xn-- form")
with tempfile.TemporaryDirectory() as scratch:
    list_file = os.path.join(scratch, "no_proxy.txt")
    address_file = os.path.join(scratch, "address.txt")
    with open(list_file, "w") as f:
        f.write("a,b\n\n")
    with open(address_file, "w") as f:
        f.write("http://build.lan\n")
    refused("list on two lines", ["--file", list_file, "--address-file", address_file], b"",
            "the list breaks onto a new line at character 4 - NO_PROXY is one line, its entries "
            "separated by commas")
    with open(list_file, "w") as f:
        f.write("build.lan\n")
    code, out, err = run(["--json", "--file", list_file, "--address-file", address_file])
    check("named files", code == 0 and json.loads(out)["checks"][0]["status"] == "PASS", err)

if failures:
    print(f"{len(failures)} case(s) failed", file=sys.stderr)
    sys.exit(1)
