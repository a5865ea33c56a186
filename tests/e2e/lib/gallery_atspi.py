"""Reads the gallery window through AT-SPI, as atspi.py reads the main one,
each command in one pass over its objects: the gallery has thousands.

    gallery_atspi.py PID survey NAME  every named object on screen,
                                      ROLE<TAB>NAME in tree order, once one
                                      is named NAME; then the one with the
                                      keyboard focus: focused<TAB>ROLE<TAB>NAME
    gallery_atspi.py PID press_after LABEL NAME
                                      does the first action (Press) of the
                                      first object named NAME that follows
                                      the one named LABEL in tree order

Objects are read as they are asked for, so that a search stops at what it
looks for; waits give up after atspi.py's time with exit code 1.
"""
import sys
import time

import atspi
from gi.repository import Atspi


def objects(pid):
    app = atspi.application(pid)
    return atspi.walk(app) if app else iter(())


def until(pid, what, found):
    deadline = time.monotonic() + atspi.TIMEOUT
    while True:
        node = found(objects(pid))
        if node is not None:
            return node
        if time.monotonic() > deadline:
            sys.exit(f"gallery_atspi: nothing {what} in process {pid}")
        time.sleep(0.05)


def named(nodes, name):
    return next((node for node in nodes if node.get_name() == name), None)


def survey(pid, name):
    until(pid, f"named {name!r}", lambda nodes: named(nodes, name))
    focused = None
    for node in objects(pid):
        label, states = node.get_name(), node.get_state_set()
        if label and states.contains(Atspi.StateType.SHOWING):
            print(f"{node.get_role_name()}\t{label}")
            if focused is None and states.contains(Atspi.StateType.FOCUSED):
                focused = f"focused\t{node.get_role_name()}\t{label}"
    if focused:
        print(focused)


def press_after(pid, label, name):
    def after(nodes):
        # One pass: the search for NAME goes on from where LABEL was found.
        return named(nodes, name) if named(nodes, label) else None

    node = until(pid, f"named {name!r} after {label!r}", after)
    Atspi.Action.do_action(node, 0)


def main(argv):
    pid, command, rest = int(argv[1]), argv[2], argv[3:]
    if command == "survey":
        survey(pid, rest[0])
    elif command == "press_after":
        press_after(pid, rest[0], rest[1])
    else:
        sys.exit(f"gallery_atspi: unknown command {command}")


if __name__ == "__main__":
    main(sys.argv)
