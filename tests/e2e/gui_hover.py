"""Hover across a redraw, with the real pointer, for gui_hover.sh.

    gui_hover.py PID

In the Tools place of the window of process PID, the pointer moves onto the
second tool entry and clicks it, then the third, then the fourth. A tapped entry redraws its head under the pointer; the entries
the pointer has left must look like one it never touched, not keep the
hover face (several entries looking chosen at once).

Every wait is for a look on screen, at most atspi.TIMEOUT seconds. Each
failed check is one "FAIL:" line on standard error; the exit code is 1 when
any failed.
"""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import atspi  # noqa: E402
import looks  # noqa: E402

HOVERED = "#2e333b"
CHOSEN = "#272b32"
ENTRIES = ["Certificate decoder", "CSR decoder", "NO_PROXY tester", "JWT decoder"]


def face_point(pid, name):
    """A point on the entry's face clear of its words: near its right end,
    half-way down."""
    box = atspi.extents(pid, name, "push button")
    return box.x + box.width - 8, box.y + box.height // 2


def pointer(*words):
    subprocess.run(["xdotool", *words], check=True)


class Faces:
    def __init__(self, pid):
        self.screen = looks.Screen()
        self.at = {name: face_point(pid, name) for name in ENTRIES}
        self.failed = False

    def colour(self, name):
        return self.screen.colour(*self.at[name])

    def wait(self, name, want, what):
        deadline = time.monotonic() + atspi.TIMEOUT
        while self.colour(name) != want:
            if time.monotonic() > deadline:
                sys.exit(f"gui_hover: {what}: the face of {name!r} stayed {self.colour(name)}, not {want}")
            time.sleep(0.02)

    def check(self, what, got, want):
        if got != want:
            self.failed = True
            print(f"FAIL: {what}: got {got}, want {want}", file=sys.stderr)


def onto(faces, name):
    pointer("mousemove", "--sync", *map(str, faces.at[name]))
    faces.wait(name, HOVERED, "the pointer over it")


def tap(faces, name):
    onto(faces, name)
    pointer("click", "1")
    faces.wait(name, CHOSEN, "a click on it")


def main(argv):
    pid = int(argv[1])
    faces = Faces(pid)
    untouched = faces.colour("JWT decoder")
    faces.check("an entry at rest", untouched != HOVERED and untouched != CHOSEN, True)
    tap(faces, "CSR decoder")
    tap(faces, "NO_PROXY tester")
    tap(faces, "JWT decoder")
    # One look of the window: the last click redrew the entry chosen before.
    faces.check("the first entry tapped, left behind", faces.colour("CSR decoder"), untouched)
    faces.check("the second entry tapped, left behind", faces.colour("NO_PROXY tester"), untouched)
    faces.check("the entry chosen first, never under the pointer", faces.colour("Certificate decoder"), untouched)
    sys.exit(1 if faces.failed else 0)


if __name__ == "__main__":
    main(sys.argv)
