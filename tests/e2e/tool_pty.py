"""Pasting a token at a pseudo-terminal: whole, hidden, interruptible, and
the terminal set back as it was."""

import json
import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
import pty_tool  # noqa: E402
import token_maker as tm  # noqa: E402

failures = []


def check(name, ok, run):
    if not ok:
        failures.append(name)
        print(f"FAIL: {name}: code {run.code}\nscreen: {run.screen[-600:]!r}\nout: {run.out[:300]!r}",
              file=sys.stderr)


# A signed token of exactly 10240 characters whose payload is 7631 bytes.
header = tm.b64url(b'{"alg":"HS256"}')
payload = b'{"d":"' + b"a" * 7623 + b'"}'
token = (header + "." + tm.b64url(payload) + "." + tm.b64url(b"s" * 32)).encode()
assert len(token) == 10240, len(token)
r = pty_tool.run(["tool", "jwt", "--json"], token + b"\r")
check("the prompt names the token and says it is not shown",
      b"Paste the token and press Enter - it is not shown:" in r.screen, r)
check("a 10 KiB paste arrives whole", b"10240 character(s) read." in r.screen, r)
check("the paste is not echoed",
      not any(token[i:i + 32] in r.screen for i in range(0, len(token) - 32, 16)), r)
check("the terminal is set back after a paste", r.same_attributes, r)
check("the paste reaches the tool whole", r.code == 0 and
      json.loads(r.out)["data"]["payload_bytes"] == len(payload), r)

bad = bytearray(token)
bad[4999] = 0xFF
r = pty_tool.run(["tool", "jwt"], bytes(bad) + b"\r")
check("a bad byte is named where it stands", r.code == 3 and
      b"vantrel: the token is not UTF-8 text (it stops being UTF-8 at byte 5000)" in r.screen, r)
check("the terminal is set back after a refusal", r.same_attributes, r)

r = pty_tool.run(["tool", "jwt"], b"eyJhbGci\x03")
check("Ctrl+C ends the run with 130", r.code == 130, r)
check("Ctrl+C says nothing was read", b"vantrel: interrupted - nothing was read" in r.screen, r)
check("Ctrl+C leaves at once, not as a second interrupt", b"interrupted again" not in r.screen, r)
check("the terminal is set back after Ctrl+C", r.same_attributes, r)

# The interrupt sent from elsewhere, as kill sends it, ends the read too.
r = pty_tool.run(["tool", "jwt"], b"", signal_after_prompt=signal.SIGINT)
check("an interrupt sent with kill ends the read with 130", r.code == 130 and
      b"vantrel: interrupted - nothing was read" in r.screen, r)
check("the terminal is set back after a sent interrupt", r.same_attributes, r)

# A signal that ends the program while the terminal is raw sets it back
# first, and the program still ends by that signal, as the shell expects.
for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
    r = pty_tool.run(["tool", "jwt"], b"", signal_after_prompt=sig)
    check(f"{sig.name} ends the read by that signal", r.code == -sig, r)
    check(f"the terminal is set back after {sig.name}", r.same_attributes, r)

r = pty_tool.run(["tool", "noproxy"], b"localhost,.corp.example\rhttps://x.example\r")
check("visible input is echoed as typed", b"localhost,.corp.example" in r.screen and
      b"Paste the address and press Enter:" in r.screen, r)
check("both lines reach the tool", r.code not in (2, 3, 130), r)

if failures:
    print(f"{len(failures)} case(s) failed", file=sys.stderr)
    sys.exit(1)
