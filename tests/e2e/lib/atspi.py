"""Reads and presses the window through AT-SPI, as a screen reader does.

    atspi.py PID names            every named object on screen: ROLE<TAB>NAME,
                                  in tree order
    atspi.py PID wait NAME [ROLE]     waits until an object is named NAME
    atspi.py PID enabled NAME [ROLE]  "yes" or "no"
    atspi.py PID press NAME [ROLE]    does the object's first action (Press)
    atspi.py PID type NAME TEXT       inserts TEXT into the text box named NAME
    atspi.py PID set NAME TEXT [ROLE] replaces the text of the box named NAME
    atspi.py PID text NAME [ROLE]     the text of the box named NAME
    atspi.py PID selected NAME [ROLE] its selected text

Objects are looked up by name, and by role name when one is given ("push
button", "page tab"), among those of the application with process PID, the
first in tree order; waits give up after 20 s with exit code 1.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TIMEOUT = 20.0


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


def find(pid, name, role=None):
    deadline = time.monotonic() + TIMEOUT
    while True:
        for node in objects(pid):
            if node.get_name() == name and role in (None, node.get_role_name()):
                return node
        if time.monotonic() > deadline:
            sys.exit(f"atspi: nothing named {name!r} in process {pid}")
        time.sleep(0.05)


def main(argv):
    pid, command, rest = int(argv[1]), argv[2], argv[3:]
    if command == "names":
        for node in objects(pid):
            if node.get_name() and node.get_state_set().contains(Atspi.StateType.SHOWING):
                print(f"{node.get_role_name()}\t{node.get_name()}")
    elif command == "wait":
        find(pid, *rest[:2])
    elif command == "enabled":
        states = find(pid, *rest[:2]).get_state_set()
        print("yes" if states.contains(Atspi.StateType.ENABLED) else "no")
    elif command == "press":
        node = find(pid, *rest[:2])
        Atspi.Action.do_action(node, 0)
    elif command == "type":
        node = find(pid, rest[0])
        end = Atspi.Text.get_character_count(node)
        Atspi.EditableText.insert_text(node, end, rest[1], len(rest[1].encode()))
    elif command == "set":
        node = find(pid, rest[0], *rest[2:3])
        Atspi.EditableText.set_text_contents(node, rest[1])
    elif command == "text":
        print(Atspi.Text.get_text(find(pid, *rest[:2]), 0, -1))
    elif command == "selected":
        node = find(pid, *rest[:2])
        if Atspi.Text.get_n_selections(node) > 0:
            span = Atspi.Text.get_selection(node, 0)
            print(Atspi.Text.get_text(node, span.start_offset, span.end_offset))
    else:
        sys.exit(f"atspi: unknown command {command}")


if __name__ == "__main__":
    main(sys.argv)
