"""Loads native code (confined_probe.c, built by the caller) into
`vantrel --pac-sandbox` and checks that once the child has confined itself
every call the code tries beyond an evaluation's own is refused, that the
child holds a user and a network namespace of its own, and that it still
answers a script afterwards. Run as root and as an unprivileged user."""

import base64
import errno
import json
import os
import selectors
import shutil
import subprocess
import sys
import tempfile
import time

from pac_wire import fn, request, start

VANTREL, PROBE = sys.argv[1], sys.argv[2]
REFUSED = {name: errno.EPERM for name in [
    "open_for_writing", "open_for_reading", "socket_inet", "socket_unix", "connect", "ptrace",
    "parent_mem", "pidfd_open", "pidfd_getfd", "mount", "chmod", "chown", "open_by_handle_at",
    "kill_other", "execve", "fork"]}
# io_uring is answered as though the kernel had none.
REFUSED["io_uring_openat"] = errno.ENOSYS
failures = []


def check(name, cond, detail=""):
    if not cond:
        failures.append(f"{name}: {detail}")


def read_until(stream, marker, seconds=30):
    """The bytes the child writes up to and including `marker`, waiting no
    longer than `seconds` for them."""
    got = b""
    deadline = time.monotonic() + seconds
    with selectors.DefaultSelector() as sel:
        sel.register(stream, selectors.EVENT_READ)
        while marker not in got:
            left = deadline - time.monotonic()
            if left <= 0 or not sel.select(left):
                break
            chunk = os.read(stream.fileno(), 65536)
            if not chunk:
                break
            got += chunk
    return got.decode(errors="replace")


# The probe's folder: were a call let through, it is all it would touch.
scratch = tempfile.mkdtemp(prefix="vantrel-probe-")
open(os.path.join(scratch, "file"), "w").close()
child = start(VANTREL, {"LD_PRELOAD": PROBE, "PROBE_DIR": scratch})
said = read_until(child.stdout, b"probes done\n")
seen = {}
for line in said.splitlines():
    parts = line.split()
    if len(parts) == 3 and parts[0] == "probe":
        seen[parts[1]] = int(parts[2])
check("probes", "probes done" in said, said)
for name, want in REFUSED.items():
    check(name, seen.get(name) == want,
          f"errno {seen.get(name)}, want {want} ({errno.errorcode[want]})")

status = open(f"/proc/{child.pid}/status").read()
check("no_new_privs", "\nNoNewPrivs:\t1\n" in status, status)
check("seccomp", "\nSeccomp:\t2\n" in status, status)
if os.geteuid() == 0:
    for ns in ("user", "net"):
        check(f"{ns} namespace", os.readlink(f"/proc/{child.pid}/ns/{ns}") != os.readlink(f"/proc/self/ns/{ns}"))
else:
    # A process that may not be dumped cannot be looked into by its owner.
    try:
        os.readlink(f"/proc/{child.pid}/ns/user")
        check("not dumpable", False, "its owner could look into it")
    except PermissionError:
        pass

# Refusing all of that has not kept the child from its work.
child.stdin.write(request(fn('return "DIRECT";')).encode())
child.stdin.close()
answer = read_until(child.stdout, b"\n")
code = child.wait(timeout=30)
result = json.loads(answer or "{}").get("result") or {}
check("answer", code == 0 and result.get("outcome") == "answered"
      and base64.b64decode(result.get("raw", "")) == b"DIRECT", f"{code} {answer}")
check("nothing written", not os.path.exists(os.path.join(scratch, "created")))
if seen.get("mount") == 0:
    subprocess.run(["umount", "-l", scratch], check=False)
shutil.rmtree(scratch, ignore_errors=True)

for f in failures:
    print(f"FAIL ({'root' if os.geteuid() == 0 else 'uid %d' % os.geteuid()}):", f, file=sys.stderr)
sys.exit(1 if failures else 0)
