"""vantrel tool csr over requests made here with openssl, run as a user runs it."""

import atexit
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile

VANTREL = os.path.join(os.environ["VANTREL_BUILD"], "vantrel")
SCRATCH = tempfile.mkdtemp()
atexit.register(shutil.rmtree, SCRATCH, True)
# Every openssl call reads an empty configuration, so this machine's cannot change what is made.
EMPTY_CNF = os.path.join(SCRATCH, "empty.cnf")
open(EMPTY_CNF, "w").close()
failures = []


def openssl(*args, stdin=b""):
    done = subprocess.run(["openssl", *args], input=stdin, capture_output=True, cwd=SCRATCH,
                          env={"PATH": "/usr/bin:/bin", "OPENSSL_CONF": EMPTY_CNF})
    if done.returncode != 0:
        sys.exit(f"openssl {' '.join(args)} failed: {done.stderr.decode()}")
    return done.stdout


def path(name):
    return os.path.join(SCRATCH, name)


def run(stdin, *args):
    return subprocess.run(["env", "-i", "PATH=/usr/bin:/bin", "/usr/bin/unshare", "-rn", VANTREL,
                           "tool", "csr", *args], input=stdin, capture_output=True)


def check(name, ok, detail=""):
    if not ok:
        failures.append(name)
        print(f"FAIL: {name} {detail}", file=sys.stderr)


def both(request):
    """The document and the page, each after a run that must end 0."""
    doc, page = run(request, "--json"), run(request, "--no-color")
    for form, done in (("document", doc), ("page", page)):
        check(f"{form} exit 0", done.returncode == 0, done.stderr.decode())
    text = doc.stdout.decode() if doc.returncode == 0 else "{}"
    return json.loads(text), text + page.stdout.decode()


def statuses(doc):
    return {c["id"]: c["status"] for c in doc.get("checks", [])}


def summary(doc, check_id):
    return next((c["summary"] for c in doc.get("checks", []) if c["id"] == check_id), None)


def new_request(*args):
    return openssl("req", "-new", *args)


# A P-256 request with its name in the subject alternative name.
web = new_request("-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout", path("k.pem"),
                  "-subj", "/CN=a.example", "-addext", "subjectAltName=DNS:a.example")
doc, _ = both(web)
request = doc.get("data", {}).get("request", {})
spki = openssl("pkey", "-pubin", "-outform", "DER", stdin=openssl("req", "-pubkey", "-noout", stdin=web))
pin = base64.b64encode(openssl("dgst", "-sha256", "-binary", stdin=spki)).decode()
check("signature_valid", request.get("signature_valid") is True, request)
check("dns_names", request.get("dns_names") == ["a.example"], request)
check("spki_sha256 is the pin of the key", request.get("spki_sha256") == pin, (request.get("spki_sha256"), pin))
s = statuses(doc)
for check_id in ("signature", "key_type", "subject_alt_name", "names", "common_name", "challenge_password", "version"):
    check(f"{check_id} PASS", s.get(check_id) == "PASS", s)

# RSA 1024 signed with SHA-1 and no alternative name.
openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", path("r1024.key"))
doc, _ = both(new_request("-key", path("r1024.key"), "-sha1", "-subj", "/CN=weak.example"))
s = statuses(doc)
check("key_size WARN", s.get("key_size") == "WARN", s)
check("subject_alt_name WARN", s.get("subject_alt_name") == "WARN", s)
check("signature WARN with the Let's Encrypt sentence", s.get("signature") == "WARN" and summary(doc, "signature") ==
      "The request's own key verifies its signature, but the signature is SHA1-RSA - Let's Encrypt refuses a request "
      "signed with SHA-1.", summary(doc, "signature"))

# One byte of the signature changed.
der = bytearray(openssl("req", "-outform", "DER", stdin=web))
der[-1] ^= 1
doc, _ = both(bytes(der))
check("flipped signature FAIL", statuses(doc).get("signature") == "FAIL", statuses(doc))

# A challenge password, given the way openssl takes one: in a configuration.
with open(path("password.cnf"), "w") as f:
    f.write("[req]\ndistinguished_name=dn\nattributes=req_attributes\nprompt=no\n[dn]\nCN=pw.example\n"
            "[req_attributes]\nchallengePassword=Sesame-Open-4711\n")
doc, both_forms = both(new_request("-key", path("k.pem"), "-config", path("password.cnf"),
                                   "-addext", "subjectAltName=DNS:pw.example"))
check("challenge_password WARN", statuses(doc).get("challenge_password") == "WARN", statuses(doc))
check("challenge_password true", doc.get("data", {}).get("request", {}).get("challenge_password") is True)
check("the password is in neither form", "Sesame" not in both_forms)

# An authority.
doc, _ = both(new_request("-key", path("r1024.key"), "-subj", "/CN=Example CA",
                          "-addext", "basicConstraints=critical,CA:TRUE"))
check("an authority has four checks", sorted(statuses(doc)) ==
      ["challenge_password", "key_size", "signature", "version"], statuses(doc))
check("an authority has the not-TLS note", doc.get("notes", [""])[-1] ==
      "The request asks to be an authority, so its names and its kind of key are not judged by the rules for a TLS "
      "server's certificate.", doc.get("notes"))

# A private key, then two requests.
key = open(path("k.pem"), "rb").read()
doc, both_forms = both(key + web + web)
check("private_key WARN naming block 1", statuses(doc).get("private_key") == "WARN" and
      summary(doc, "private_key").startswith("Block 1 of the input is a private key."), summary(doc, "private_key"))
check("the private key note", "Block 1 of the input, a private key, was not read and is not shown." in
      doc.get("notes", []), doc.get("notes"))
check("two requests note", "The input holds 2 certificate requests. The first was read - this tool reads one "
      "request at a time." in doc.get("notes", []), doc.get("notes"))
key_lines = [line for line in key.decode().splitlines() if not line.startswith("-----")]
check("no line of the key's base64 in either form", not any(line in both_forms for line in key_lines))
# Not even a short piece of it.
body = "".join(key_lines)
check("no piece of the key's base64 in either form",
      not any(body[i:i + 16] in both_forms for i in range(0, len(body) - 16)))

# Refusals: exit 3 and the exact sentence.
cert = openssl("req", "-x509", "-new", "-key", path("k.pem"), "-subj", "/CN=cert.example", "-days", "1")
cert_der = openssl("x509", "-outform", "DER", stdin=cert)
open(path("cert.pem"), "wb").write(cert)
cms_der = openssl("cms", "-sign", "-binary", "-nodetach", "-signer", path("cert.pem"), "-inkey", path("k.pem"),
                  "-outform", "DER", stdin=openssl("req", "-outform", "DER", stdin=web))
cms_b64 = base64.encodebytes(cms_der)
CMS = ("The input is a CMS (PKCS #7) signed message, not a PKCS #10 certificate request. certreq writes such a "
       "message for RequestType = CMC or PKCS7, and a PKCS #10 request for RequestType = PKCS10.")
refusals = [
    ("empty input", b"", "The input is empty - give it a certificate request in PEM, base64 or DER."),
    ("hello world", b"hello world", "The input is not a certificate request: it has no PEM block (-----BEGIN "
     "CERTIFICATE REQUEST-----), it is not base64 and it is not DER."),
    ("hello", b"hello", "The input has no PEM block (-----BEGIN CERTIFICATE REQUEST-----) and does not decode as "
     "base64."),
    ("a PEM certificate", cert, "The input holds no certificate request - its PEM block is a certificate. vantrel "
     "tool cert reads a certificate."),
    ("a DER certificate", cert_der, "The input is a certificate, not a certificate request - vantrel tool cert "
     "reads it."),
    ("CMS in PEM", b"-----BEGIN NEW CERTIFICATE REQUEST-----\n" + cms_b64 + b"-----END NEW CERTIFICATE REQUEST-----\n",
     CMS),
    ("CMS in base64", cms_b64, CMS),
    ("CMS in DER", cms_der, CMS),
]
for name, stdin, sentence in refusals:
    done = run(stdin)
    check(f"{name}: exit 3", done.returncode == 3, done.returncode)
    check(f"{name}: sentence", done.stderr.decode() == f"vantrel: {sentence}\n", done.stderr.decode())
    check(f"{name}: nothing on standard output", done.stdout == b"")

if failures:
    print(f"{len(failures)} case(s) failed", file=sys.stderr)
sys.exit(1 if failures else 0)
