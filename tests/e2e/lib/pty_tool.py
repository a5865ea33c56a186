"""Runs vantrel at a pseudo-terminal of its own, as a person pasting would.

Standard input and standard error are the terminal, standard output a pipe.
Each run waits for the prompt before it types, so the keys reach a terminal
that is already raw, and reports the exit code, what the terminal showed,
what standard output got, and whether the terminal's attributes afterwards
equal those before.
"""

import os
import pty
import resource
import select
import subprocess
import termios
import time

VANTREL = os.path.join(os.environ["VANTREL_BUILD"], "vantrel")
WAIT = 20.0


def _read_until(fd, done, deadline):
    got = b""
    while not done(got) and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        got += chunk
    return got


def _no_core():
    # A run ended by SIGQUIT leaves no core file behind.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class Run:
    def __init__(self, code, screen, out, same_attributes):
        self.code = code
        self.screen = screen
        self.out = out
        self.same_attributes = same_attributes


def run(args, keys, prompt=b"press Enter", signal_after_prompt=None):
    master, slave = pty.openpty()
    before = termios.tcgetattr(slave)
    out_read, out_write = os.pipe()
    proc = subprocess.Popen(
        ["env", "-i", "PATH=/usr/bin:/bin", "/usr/bin/unshare", "-rn", VANTREL] + args,
        stdin=slave, stdout=out_write, stderr=slave, start_new_session=True,
        preexec_fn=_no_core)
    os.close(out_write)
    deadline = time.monotonic() + WAIT
    screen = _read_until(master, lambda got: prompt in got, deadline)
    if signal_after_prompt is not None:
        os.kill(proc.pid, signal_after_prompt)
    # Written in pieces, as a terminal hands a paste on.
    for i in range(0, len(keys), 1024):
        os.write(master, keys[i:i + 1024])
    out = b""
    while proc.poll() is None and time.monotonic() < deadline:
        ready, _, _ = select.select([master, out_read], [], [], 0.2)
        if master in ready:
            screen += os.read(master, 65536)
        if out_read in ready:
            out += os.read(out_read, 65536)
    if proc.poll() is None:
        proc.kill()
    code = proc.wait()
    screen += _read_until(master, lambda got: False, time.monotonic() + 0.3)
    out += _read_until(out_read, lambda got: False, time.monotonic() + 0.3)
    after = termios.tcgetattr(slave)
    for fd in (master, slave, out_read):
        os.close(fd)
    return Run(code, screen, out, before == after)
