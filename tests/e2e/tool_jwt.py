"""vantrel tool jwt over tokens made here, run as a user runs it."""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
import token_maker as tm  # noqa: E402

VANTREL = os.path.join(os.environ["VANTREL_BUILD"], "vantrel")
failures = []


def run(args, stdin, stdout=subprocess.PIPE):
    return subprocess.run(["env", "-i", "PATH=/usr/bin:/bin", "/usr/bin/unshare", "-rn", VANTREL,
                           "tool", "jwt"] + args, input=stdin.encode(), stdout=stdout,
                          stderr=subprocess.PIPE)


def check(name, ok, detail=""):
    if not ok:
        failures.append(name)
        print(f"FAIL: {name} {detail}", file=sys.stderr)


def document(token):
    done = run(["--json"], token)
    check(f"exit 0 for {token[:40]}", done.returncode == 0, done.stderr.decode())
    return json.loads(done.stdout) if done.returncode == 0 else {"checks": [], "data": {}, "notes": []}


def checks(doc):
    return {c["id"]: c for c in doc["checks"]}


DAY = 86400
valid = tm.hs256({"alg": "HS256", "typ": "JWT"}, {"sub": "x", "exp": tm.now() + 10 * DAY})
doc = document(valid)
c = checks(doc)
check("an HS256 token is a jws", doc["data"].get("form") == "jws")
check("its signature is 32 bytes", doc["data"].get("signature_bytes") == 32)
check("its signature is not checked", c.get("signature", {}).get("status") == "UNKNOWN" and
      c["signature"]["summary"] == "Not checked: checking the signature needs the issuer's key, "
      "which this tool does not take.", c.get("signature"))
check("it has not expired", c.get("expiry", {}).get("status") == "PASS", c.get("expiry"))
page = run(["--no-color"], valid)
text = page.stdout.decode()
check("the page has its blocks", page.returncode == 0 and all(
    f"\n{title}\n" in text for title in ("TOKEN", "TIMES", "HEADER", "PAYLOAD")), text)
check("the page ends with its closing line", text.endswith(
    "\nThis shows what the input carries. Read it before pasting it anywhere.\n"), text[-200:])

unsigned = tm.b64url(b'{"alg":"none"}') + "." + tm.b64url(b"{}") + "." + tm.b64url(b"x" * 20)
c = checks(document(unsigned))
check("alg none with a signature", c.get("algorithm", {}).get("status") == "FAIL" and
      c["algorithm"]["summary"].endswith(
          " It also carries a signature of 20 bytes, where an unsigned token must carry none."),
      c.get("algorithm"))

c = checks(document(tm.es256({"sub": "x"}, keep_der=True)))
check("ES256 with a DER signature", c.get("signature_shape", {}).get("status") == "FAIL" and
      c["signature_shape"]["summary"].startswith("The signature is ASN.1 DER ("),
      c.get("signature_shape"))
c = checks(document(tm.es256({"sub": "x"}, keep_der=False)))
check("ES256 with R and S side by side has the right shape", "signature_shape" not in c, c)

c = checks(document(tm.rs256({"sub": "x"}, 1024)))
check("RS256 from a 1024-bit key", c.get("signature_shape", {}).get("summary") ==
      "The signature is 128 bytes, so the RSA key is about 1024 bits, and RFC 7518 section 3.3 "
      "requires 2048 or more.", c.get("signature_shape"))
c = checks(document(tm.rs256({"sub": "x"}, 2048)))
check("RS256 from a 2048-bit key has the right shape", "signature_shape" not in c, c)

c = checks(document(tm.hs256({"alg": "HS256"}, {"exp": tm.now() - 3 * DAY})))
check("an expired token", c.get("expiry", {}).get("status") == "FAIL" and
      c["expiry"]["summary"].startswith("Expired 3 days ago"), c.get("expiry"))

jwe = tm.b64url(b'{"alg":"RSA-OAEP","enc":"A256GCM"}') + ".AAAA.AAAA.AAAA.AAAA"
doc = document(jwe)
check("five parts are encrypted", checks(doc).get("encrypted", {}).get("status") == "UNKNOWN" and
      doc["data"].get("form") == "jwe", doc)

doc = document("Authorization: Bearer " + valid + "\r\n")
check("a header line around the token", doc["notes"] == [
    "Took off \"Authorization:\" in front of the token.",
    "Took off \"Bearer\" in front of the token."], doc["notes"])

twice = tm.b64url(b'{"alg":"HS256","alg":"HS256"}') + "." + tm.b64url(b"{}") + "." + \
    tm.b64url(b"k" * 32)
doc = document(twice)
check("alg twice", checks(doc).get("duplicate_names", {}).get("status") == "WARN" and
      doc["data"].get("header") is None, doc["data"])

header = tm.b64url(b'{"alg":"HS256"}')
for name, token, want in [
        ("empty input", "\n", "vantrel: the token is empty - there is nothing to decode\n"),
        ("four parts", "a.b.c.d", "vantrel: the token has 4 part(s) separated by dots - a signed "
         "token has 3 (RFC 7515 section 7.1) and an encrypted one 5 (RFC 7516 section 9)\n"),
        ("= inside part 1", "ey=J.e30.", "vantrel: the token has '=' inside part 1 - padding can "
         "only end a part\n"),
        ("a five-character part", header + ".abcde.", "vantrel: the token has part 2 that is not "
         "base64url (it stops at character 5)\n")]:
    done = run([], token)
    check(name, done.returncode == 3 and done.stderr.decode() == want and not done.stdout,
          f"{done.returncode} {done.stderr!r}")

with open("/dev/full", "wb") as full:
    done = run([], valid, stdout=full)
check("standard output on /dev/full", done.returncode == 6 and done.stderr.decode().startswith(
    "vantrel: standard output could not be written: "), f"{done.returncode} {done.stderr!r}")

if failures:
    print(f"{len(failures)} case(s) failed", file=sys.stderr)
    sys.exit(1)
