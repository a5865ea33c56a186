"""Reads and presses the window through AT-SPI, as a screen reader does.

    atspi.py PID names                every named object on screen:
                                      ROLE<TAB>NAME, in tree order
    atspi.py PID wait NAME [ROLE]     waits until an object is named NAME
    atspi.py PID match REGEX          waits until a name matches REGEX whole,
                                      and prints it
    atspi.py PID enabled NAME [ROLE]  "yes" or "no"
    atspi.py PID focused NAME [ROLE]  "yes" or "no"
    atspi.py PID press NAME [ROLE]    does the object's first action (Press)
    atspi.py PID pressed NAME [ROLE]  presses, and prints the wall-clock time
                                      of the press in nanoseconds
    atspi.py PID type NAME TEXT       inserts TEXT into the text box named NAME
    atspi.py PID set NAME TEXT [ROLE] makes TEXT the whole text of that box
    atspi.py PID text NAME [ROLE]     prints the text of that box
    atspi.py PID selected NAME [ROLE] prints the selected text of that box
    atspi.py PID extents NAME [ROLE]  "X Y W H": where the object is on the
                                      screen
    atspi.py PID key KEY              presses KEY ("Return") where the
                                      keyboard focus is
    atspi.py PID states NAME [ROLE]   the states a screen reader is told of,
                                      among selectable, selected, expandable,
                                      expanded and focused, in that order
    atspi.py PID told REGEX           waits until the application tells of a
                                      new name that matches REGEX whole (as a
                                      changing text does), and prints it

Several commands joined by "::" run one after another in one call, each
waiting for what the one before did ("set BOX x :: key Return :: wait
NAME"), without the start-up of a call between them. Objects are looked up by name, and by role name when one is given ("push
button", "page tab"), among those of the application with process PID, the
first in tree order; waits give up after 20 s with exit code 1.
"""
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TIMEOUT = 20.0
# The X key symbols the tests press.
KEYS = {"Return": 0xFF0D}


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node, depth=0):
    if node is None or depth > 64:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def objects(pid):
    app = application(pid)
    return list(walk(app)) if app else []


def editable(node):
    return "EditableText" in node.get_interfaces()


def find(pid, name, role=None, test=lambda node: True):
    deadline = time.monotonic() + TIMEOUT
    while True:
        for node in objects(pid):
            if node.get_name() == name and role in (None, node.get_role_name()) and test(node):
                return node
        if time.monotonic() > deadline:
            sys.exit(f"atspi: nothing named {name!r} in process {pid}")
        time.sleep(0.05)


def extents(pid, name, role=None):
    """Where the object is on the screen: x, y, width and height."""
    return Atspi.Component.get_extents(find(pid, name, role), Atspi.CoordType.SCREEN)


def matching(pid, pattern):
    deadline = time.monotonic() + TIMEOUT
    while True:
        for node in objects(pid):
            name = node.get_name()
            if name and pattern.fullmatch(name):
                return name
        if time.monotonic() > deadline:
            sys.exit(f"atspi: nothing matches {pattern.pattern!r} in process {pid}")
        time.sleep(0.05)


# The states the tests ask about, in the order "states" prints them.
STATES = ["selectable", "selected", "expandable", "expanded", "focused"]


def told(pid, pattern):
    """The first name change of an object of process PID that matches."""
    from gi.repository import GLib  # noqa: E402

    heard = []

    def on_change(event):
        source = event.source
        name = source.get_name() if source is not None else None
        if name and pattern.fullmatch(name) and source.get_process_id() == pid:
            heard.append(name)
            Atspi.event_quit()

    listener = Atspi.EventListener.new(on_change)
    listener.register("object:property-change:accessible-name")
    GLib.timeout_add(int(TIMEOUT * 1000), Atspi.event_quit)
    Atspi.event_main()
    listener.deregister("object:property-change:accessible-name")
    if not heard:
        sys.exit(f"atspi: process {pid} told of no name that matches {pattern.pattern!r}")
    return heard[0]


def run(pid, command, rest):
    if command == "names":
        for node in objects(pid):
            if node.get_name() and node.get_state_set().contains(Atspi.StateType.SHOWING):
                print(f"{node.get_role_name()}\t{node.get_name()}")
    elif command == "wait":
        find(pid, *rest[:2])
    elif command == "match":
        print(matching(pid, re.compile(rest[0])))
    elif command == "enabled":
        states = find(pid, *rest[:2]).get_state_set()
        print("yes" if states.contains(Atspi.StateType.ENABLED) else "no")
    elif command == "focused":
        states = find(pid, *rest[:2]).get_state_set()
        print("yes" if states.contains(Atspi.StateType.FOCUSED) else "no")
    elif command in ("press", "pressed"):
        node = find(pid, *rest[:2])
        at = time.time_ns()
        Atspi.Action.do_action(node, 0)
        if command == "pressed":
            print(at)
    elif command == "type":
        node = find(pid, rest[0], test=editable)
        end = Atspi.Text.get_character_count(node)
        Atspi.EditableText.insert_text(node, end, rest[1], len(rest[1].encode()))
    elif command == "set":
        Atspi.EditableText.set_text_contents(find(pid, rest[0], *rest[2:3], test=editable), rest[1])
    elif command == "text":
        node = find(pid, rest[0], *rest[1:2], test=editable)
        print(Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node)))
    elif command == "selected":
        node = find(pid, rest[0], *rest[1:2], test=editable)
        if Atspi.Text.get_n_selections(node) > 0:
            span = Atspi.Text.get_selection(node, 0)
            print(Atspi.Text.get_text(node, span.start_offset, span.end_offset))
    elif command == "states":
        states = find(pid, *rest[:2]).get_state_set()
        print(",".join(s for s in STATES if states.contains(getattr(Atspi.StateType, s.upper()))))
    elif command == "extents":
        box = extents(pid, *rest[:2])
        print(box.x, box.y, box.width, box.height)
    elif command == "told":
        print(told(pid, re.compile(rest[0])))
    elif command == "key":
        Atspi.generate_keyboard_event(KEYS[rest[0]], None, Atspi.KeySynthType.SYM)
    else:
        sys.exit(f"atspi: unknown command {command}")


def main(argv):
    pid, words = int(argv[1]), argv[2:]
    while words:
        end = words.index("::") if "::" in words else len(words)
        run(pid, words[0], words[1:end])
        words = words[end + 1:]


if __name__ == "__main__":
    main(sys.argv)
