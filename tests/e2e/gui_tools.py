"""The Tools place as a screen reader works it, for gui_tools.sh, in one
client, so the steps do not each pay a client's start-up; only objects on
screen are walked, not the pages of the tools not shown.

    gui_tools.py PID BENCH WID TOKEN

PID runs beside the fake vantrel of fake_tools.sh, which hands TOKEN, a JWT,
to the real one.

Each failed check is one "FAIL:" line on standard error; the exit code is 1
when any failed.
"""
import glob
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import atspi  # noqa: E402

FAILED = []
TITLES = ["Certificate decoder", "CSR decoder", "NO_PROXY tester", "JWT decoder"]
RUNNING = "Reading what you gave it..."


def check(what, got, want):
    if got != want:
        FAILED.append(what)
        print(f"FAIL: {what}: got {got!r}, want {want!r}", file=sys.stderr)


def showing(node):
    return node.get_state_set().contains(atspi.Atspi.StateType.SHOWING)


def on_screen(node, depth=0):
    """The objects on screen under `node`; hidden pages are not walked."""
    for i in range(node.get_child_count() if depth < 64 else 0):
        child = node.get_child_at_index(i)
        if child is not None and showing(child):
            yield child
            yield from on_screen(child, depth + 1)


class Window:
    def __init__(self, pid):
        self.pid = pid

    def objects(self):
        app = atspi.application(self.pid)
        return list(on_screen(app)) if app else []

    def find(self, name, role=None, test=lambda node: True, seconds=atspi.TIMEOUT):
        deadline = time.monotonic() + seconds
        while True:
            for node in self.objects():
                if node.get_name() == name and role in (None, node.get_role_name()) and test(node):
                    return node
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def need(self, name, role=None, test=lambda node: True):
        node = self.find(name, role, test)
        if node is None:
            sys.exit(f"gui_tools: nothing on screen named {name!r}")
        return node

    def shown(self, role):
        return [n.get_name() for n in self.objects() if n.get_name() and n.get_role_name() == role]

    def press(self, name, role=None):
        atspi.Atspi.Action.do_action(self.need(name, role), 0)

    def set(self, name, text):
        atspi.Atspi.EditableText.set_text_contents(self.need(name, test=atspi.editable), text)

    def text(self, name):
        node = self.need(name, test=atspi.editable)
        return atspi.Atspi.Text.get_text(node, 0, atspi.Atspi.Text.get_character_count(node))

    def enabled(self, name):
        states = self.need(name, "push button").get_state_set()
        return states.contains(atspi.Atspi.StateType.ENABLED)

    def shows(self, name, seconds=atspi.TIMEOUT):
        """Waits until an object on screen is named `name`."""
        if self.find(name, seconds=seconds) is not None:
            return True
        FAILED.append(name)
        print(f"FAIL: nothing on screen reads {name!r}", file=sys.stderr)
        return False


def newest_run(bench, tool):
    logs = [p for p in glob.glob(os.path.join(bench, "runs", "*.argv"))
            if open(p).read().split("\n")[1:2] == [tool]]
    return max(logs, key=os.path.getmtime)[: -len(".argv")]


def steps(pid, bench, wid, token):
    w = Window(pid)
    w.press("Tools", "page tab")
    w.shows("Search tools")
    labels = w.shown("label")
    for group in ("Certificates", "Proxy", "Tokens"):
        check(f"group {group}", group in labels, True)
    check("tools", [n for n in w.shown("push button") if n in TITLES], TITLES)

    # A run the fake never answers, left going while the rest is tried.
    w.press("CSR decoder", "push button")
    w.set("Request", "sleeper")
    w.press("Decode", "push button")
    slept = time.monotonic()
    w.shows(RUNNING)

    w.press("JWT decoder", "push button")
    w.set("Token", token)
    w.press("Decode", "push button")
    for card in ("Checks", "Header", "Payload"):
        w.shows(card)

    w.set("Search tools", "proxy")
    check("tools matching proxy", [n for n in w.shown("push button") if n in TITLES], ["NO_PROXY tester"])
    w.set("Search tools", "zebra")
    w.shows("No tool matches what is typed above.")
    check("tools matching zebra", [n for n in w.shown("push button") if n in TITLES], [])
    w.set("Search tools", "")

    w.press("NO_PROXY tester", "push button")
    check("Test with both boxes empty", w.enabled("Test"), False)
    w.set("Address", "10.0.0.1")
    check("Test with an empty list", w.enabled("Test"), True)
    w.press("Test", "push button")
    w.shows("answered")
    run = newest_run(bench, "noproxy")
    check("argv", open(run + ".argv").read(), "tool\nnoproxy\n--request\n-\n--json\n")
    check("stdin", open(run + ".stdin").read(),
          '{"schema_version":"1.0","tool":"noproxy","inputs":{"address":{"text":"10.0.0.1"},"list":{"text":""}}}')

    w.set("Address", "nul-byte.example")
    w.press("Test", "push button")
    w.shows("This cannot be read")
    w.shows("The token has a NUL byte at byte 5, so it is not text.")
    w.set("Address", "old.example")
    w.press("Test", "push button")
    w.shows("This window is 0.3.0 and the vantrel beside it says 0.2.9, so its answer is not drawn.")

    # 40 KiB onto the clipboard from a code block's Copy, then pasted with the
    # keys into the certificate box, which has the focus once Tools is shown.
    w.set("Address", "big.example")
    w.press("Test", "push button")
    w.shows("Forty KiB")
    w.press("Copy", "push button")
    w.press("Certificate decoder", "push button")
    w.press("Diagnose", "page tab")
    w.shows("Diagnose a connection")
    w.press("Tools", "page tab")
    w.shows("Certificates")
    subprocess.run(["xdotool", "windowactivate", "--sync", wid], check=False)
    subprocess.run(["xdotool", "key", "ctrl+v"], check=False)
    w.shows("This box takes at most 32 KiB, so that was not put in. The command line reads up to 256 KiB "
            "from a file: vantrel tool cert --file <file>")
    check("certificate box after the paste", w.text("Certificates"), "")

    w.set("Certificates", "x")
    check("Decode with text", w.enabled("Decode"), True)
    w.press("Clear", "push button")
    check("certificate box after Clear", w.text("Certificates"), "")
    check("Decode after Clear", w.enabled("Decode"), False)

    w.press("CSR decoder", "push button")
    w.shows("The tool did not finish in time", max(1.0, 30 - (time.monotonic() - slept)))
    check("the sleeper ran its 20 s", time.monotonic() - slept >= 19, True)
    with open(os.path.join(bench, "runs", "sleeper.pid")) as f:
        sleeper = int(f.read())
    check("the sleeper is gone", os.path.exists(f"/proc/{sleeper}") and
          open(f"/proc/{sleeper}/stat").read().split()[2] != "Z", False)
    check("Decode after the sleeper", w.enabled("Decode"), True)


def main(argv):
    steps(int(argv[1]), argv[2], argv[3], argv[4])
    sys.exit(1 if FAILED else 0)


if __name__ == "__main__":
    main(sys.argv)
