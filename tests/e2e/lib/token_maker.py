"""Tokens made the way issuers make them: base64url parts, HMAC from the
standard library, RSA and ECDSA signatures from openssl with keys made on
the spot. Times are relative to this machine's clock."""

import base64
import hashlib
import hmac
import json
import os
import subprocess
import tempfile
import time


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def compact(value):
    return json.dumps(value, separators=(",", ":")).encode()


def now():
    return int(time.time())


def hs256(header, claims, key=b"secret"):
    signing = b64url(compact(header)) + "." + b64url(compact(claims))
    return signing + "." + b64url(hmac.new(key, signing.encode(), hashlib.sha256).digest())


def _openssl_sign(key_args, signing):
    with tempfile.TemporaryDirectory() as folder:
        key = os.path.join(folder, "key.pem")
        subprocess.run(["openssl", key_args[0], "-out", key] + key_args[1:], check=True,
                       capture_output=True)
        done = subprocess.run(["openssl", "dgst", "-sha256", "-sign", key],
                              input=signing.encode(), check=True, capture_output=True)
        return done.stdout


def rs256(claims, bits):
    signing = b64url(compact({"alg": "RS256", "typ": "JWT"})) + "." + b64url(compact(claims))
    return signing + "." + b64url(_openssl_sign(["genrsa", str(bits)], signing))


def _der_to_raw(der, size):
    """R and S of an ECDSA DER signature, side by side, each `size` bytes."""
    def integer(at):
        assert der[at] == 0x02
        length = der[at + 1]
        value = der[at + 2:at + 2 + length]
        return value.lstrip(b"\x00").rjust(size, b"\x00"), at + 2 + length
    at = 3 if der[1] == 0x81 else 2
    r, at = integer(at)
    s, _ = integer(at)
    return r + s


def es256(claims, keep_der):
    signing = b64url(compact({"alg": "ES256", "typ": "JWT"})) + "." + b64url(compact(claims))
    der = _openssl_sign(["genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256"],
                        signing)
    return signing + "." + b64url(der if keep_der else _der_to_raw(der, 32))
