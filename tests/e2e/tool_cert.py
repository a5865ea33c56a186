"""vantrel tool cert over chains made here with openssl, run as a user runs it."""

import atexit
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile

VANTREL = os.path.join(os.environ["VANTREL_BUILD"], "vantrel")
HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLE = "/etc/ssl/certs/ca-certificates.crt"
failures = []


def check(name, ok, detail=""):
    if not ok:
        failures.append(name)
        print(f"FAIL: {name} {detail}", file=sys.stderr)


def run(args, stdin=b""):
    return subprocess.run(["env", "-i", "PATH=/usr/bin:/bin", "/usr/bin/unshare", "-rn", VANTREL,
                           "tool", "cert"] + args, input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)


def document(name, data):
    done = run(["--json"], data)
    check(f"{name}: exit 0", done.returncode == 0, done.stderr.decode())
    if done.returncode != 0:
        return {"checks": [], "data": {"certificates": [], "chain": {}}, "notes": [], "view": []}
    return json.loads(done.stdout)


def checks(doc):
    return {c["id"]: c for c in doc["checks"]}


def refused(name, data, sentence):
    done = run([], data)
    check(name, done.returncode == 3 and not done.stdout and
          done.stderr.decode() == f"vantrel: {sentence}\n", f"{done.returncode} {done.stderr!r}")


work = tempfile.mkdtemp()
atexit.register(shutil.rmtree, work, True)
subprocess.run(["sh", os.path.join(HERE, "lib", "cert_chains.sh")], cwd=work, check=True,
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read(name):
    with open(os.path.join(work, name), "rb") as f:
        return f.read()


def pem(*names):
    return b"".join(read(n + ".pem") for n in names)


def openssl(name, *args):
    out = subprocess.run(["openssl", "x509", "-in", name + ".pem", "-noout"] + list(args),
                         cwd=work, stdout=subprocess.PIPE, check=True).stdout.decode().strip()
    return out.split("=", 1)[1].replace(":", "").lower()


def spki(name):
    key = subprocess.run(f"openssl x509 -in {name}.pem -pubkey -noout | openssl pkey -pubin "
                         "-outform der | openssl dgst -sha256 -binary", shell=True, cwd=work,
                         stdout=subprocess.PIPE, check=True).stdout
    return base64.b64encode(key).decode()


# A chain in order, named as a file.
with open(os.path.join(work, "chain.pem"), "wb") as f:
    f.write(pem("leaf", "inter", "root"))
done = run(["--file", os.path.join(work, "chain.pem"), "--json"])
check("chain.pem: exit 0", done.returncode == 0, done.stderr.decode())
doc = json.loads(done.stdout) if done.returncode == 0 else {"data": {"certificates": [], "chain": {}}, "checks": []}
check("chain record", doc["data"]["chain"] == {"path": [1, 2, 3], "in_order": True,
      "end": "self_signed", "outside": [], "duplicates": []}, doc["data"]["chain"])
c = checks(doc)
check("chain PASS", c.get("chain", {}).get("status") == "PASS" and c["chain"]["summary"] ==
      "Certificate 1 is issued by 2 and 2 by 3, which issued itself - the chain is complete here. "
      "A server may leave that root out (RFC 8446 section 4.4.2).", c.get("chain"))
for record, name in zip(doc["data"]["certificates"], ["leaf", "inter", "root"]):
    serial = openssl(name, "-serial").lstrip("0") or "0"
    serial = serial.rjust(len(serial) + len(serial) % 2, "0")
    check(f"{name} as openssl computes it",
          record["fingerprint_sha256"] == openssl(name, "-fingerprint", "-sha256") and
          record["fingerprint_sha1"] == openssl(name, "-fingerprint", "-sha1") and
          record["serial_number"] == serial and record["spki_sha256"] == spki(name), record)

doc = document("root first", pem("root", "inter", "leaf"))
c = checks(doc)
check("root first: path [1], outside [2, 3]", doc["data"]["chain"].get("path") == [1] and
      doc["data"]["chain"].get("outside") == [2, 3], doc["data"]["chain"])
check("root first: the leaf comes late", c.get("chain_order", {}).get("status") == "WARN" and
      c["chain_order"]["summary"].startswith("Certificate 3 (leaf.example) is not an authority"),
      c.get("chain_order"))
check("root first: no chain_unrelated", "chain_unrelated" not in c)

c = checks(document("leaf, root, intermediate", pem("leaf", "root", "inter")))
check("out of order", c.get("chain_order", {}).get("summary", "").startswith(
    "The chain runs 1, 3 and 2, "), c.get("chain_order"))

c = checks(document("expired", pem("expired", "inter", "root")))
check("expired", c.get("validity", {}).get("status") == "FAIL" and c["validity"]["summary"].endswith(
    " - a client refuses a certificate outside its dates (RFC 5280 section 6.1.3)."), c.get("validity"))

doc = document("no end date", pem("forever"))
notes = [f["note"] for b in doc["view"] if b["title"] == "Certificate 1" for f in b["fields"]
         if f["label"] == "Valid until"]
check("no end date", notes == ["no end date (RFC 5280 section 4.1.2.5)"], notes)

key = read("leaf.key")
doc = document("a key before the certificate", key + pem("leaf"))
out = json.dumps(doc)
c = checks(doc)
check("private key WARN", c.get("private_key", {}).get("status") == "WARN" and
      c["private_key"]["summary"].startswith("Block 1 of the input is a private key."), c.get("private_key"))
body = b"".join(line for line in key.splitlines() if not line.startswith(b"-----")).decode()
check("none of the key's bytes", body[:16] not in out and body[-16:] not in out)
check("the key is skipped", doc["data"].get("skipped") == [{"block": 1, "type": "PRIVATE KEY"}],
      doc["data"].get("skipped"))

doc = document("trusted", read("root.trusted"))
check("trusted note", doc["notes"] == [
    "Block 1 of the input is a TRUSTED CERTIFICATE: its certificate was read, and the trust "
    "settings OpenSSL keeps after it were not."], doc["notes"])

der = read("leaf.der")
doc = document("DER", der)
check("DER", doc["data"].get("form") == "der" and len(doc["data"]["certificates"]) == 1)
doc = document("base64", base64.b64encode(der) + b"\n")
check("base64", doc["data"].get("form") == "base64" and len(doc["data"]["certificates"]) == 1)
x5c = json.dumps([base64.b64encode(der).decode(), "not base64!"]).encode()
doc = document("x5c", x5c)
c = checks(doc)
check("x5c unreadable", doc["data"].get("form") == "x5c" and
      c.get("unreadable", {}).get("status") == "UNKNOWN", c.get("unreadable"))

refused("empty input", b"\n", "The input is empty - give it a certificate in PEM, base64 or DER.")
refused("hello world", b"hello world", "The input is not a certificate: it has no PEM block "
        "(-----BEGIN CERTIFICATE-----), it is not base64 and it is not DER.")
refused("[]", b"[]", "The input starts with [ but is not a JSON array of base64 certificates (an "
        "x5c), or the array is empty.")
refused("a PEM request", read("leaf.csr"), "The input holds no certificate - its PEM block is a "
        "certificate request (CSR). vantrel tool csr reads a certificate request (CSR).")
refused("a DER request", read("leaf.csr.der"), "The input is a certificate request (CSR), not a "
        "certificate - vantrel tool csr reads it.")

page = run(["--no-color"], pem("leaf", "inter"))
text = page.stdout.decode()
check("the page has its blocks", page.returncode == 0 and "\nINPUT\n" in text and
      "\nCERTIFICATE 2\n" in text, text)

if os.path.exists(BUNDLE):
    with open(BUNDLE, "rb") as f:
        doc = document("the system bundle", f.read())
    chain = doc["data"]["chain"]
    later = {n for group in chain.get("duplicates", []) for n in group[1:]}
    others = [r["number"] for r in doc["data"]["certificates"][1:] if r["number"] not in later]
    c = checks(doc)
    check("bundle: path [1]", chain.get("path") == [1], chain)
    check("bundle: every other root outside", chain.get("outside") == others, chain)
    check("bundle: a set of authorities", c.get("chain", {}).get("summary", "").endswith(
        " issued itself, and the rest is read as a set of authorities, not as its chain.") and
        "chain_unrelated" not in c, c.get("chain"))

if failures:
    print(f"{len(failures)} case(s) failed", file=sys.stderr)
    sys.exit(1)
