"""Checks the samples of marks, badges, chips, buttons and pressable rows
that `gui_probe shots DIR ...` drew: sizes, pixels and facts. Prints one
line per check that failed, nothing when all hold.
  gui_marks.py DIR"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gui_look_png import hexof, read  # noqa: E402

DIR = sys.argv[1]
failures = []


def facts(name):
    out = {}
    for line in open(os.path.join(DIR, name + ".png.txt"), encoding="utf-8"):
        key, _, value = line.rstrip("\n").partition(": ")
        out[key] = value
    return out


def size(name):
    f = facts(name)
    return int(f["width"]), int(f["height"])


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


rows_of = {}


def at(name, x, y):
    if name not in rows_of:
        rows_of[name] = read(os.path.join(DIR, name + ".png"))
    return hexof(rows_of[name][y][x])


def count(name, colour):
    at(name, 0, 0)
    return sum(1 for row in rows_of[name] for p in row if hexof(p) == colour)


check("mark-1", (size("mark-1"), at("mark-1", 4, 14)), ((28, 28), "#56d364"))
check("mark-3", (size("mark-3"), at("mark-3", 14, 4), at("mark-3", 14, 14)), ((28, 28), "#ff8d8d", "#16181c"))

# Badges over surface: the face near the right end, the top edge, the neutral dot.
for name, face, edge in (("badge-PASS", "#263a2f", "#366c40"), ("badge-pass", "#272b32", "#2c3138")):
    w, h = size(name)
    check(name, (h, at(name, w - 4, 11), at(name, w // 2, 0)), (22, face, edge))
check("badge-pass dot", at("badge-pass", 15, 11), "#a0a6ad")
check("badge-PASS word in the pass colour", count("badge-PASS", "#56d364") > 10, True)
check("badge-pass has no pass colour", count("badge-pass", "#56d364"), 0)

for name in ("chip", "chip-icon"):
    w, h = size(name)
    check(name, (h, at(name, w - 4, 11), at(name, w // 2, 0)), (22, "#1e2126", "#6b7280"))
check("the chip's icon adds 20", size("chip-icon")[0] - size("chip")[0], 20)

# "Diagnose" in every kind and state: the face at (4,18), the edge or ring at (0,18).
LOOKS = {
    "primary": [("#3570d6", "#3570d6"), ("#2f66c6", "#2f66c6"), ("#2a5bb2", "#2a5bb2"),
                ("#3570d6", "#8ab4f8"), ("#272b32", "#272b32")],
    "secondary": [("#272b32", "#6b7280"), ("#2e333b", "#6b7280"), ("#1e2126", "#6b7280"),
                  ("#272b32", "#8ab4f8"), ("#1e2126", "#2c3138")],
    "quiet": [("#16181c", "#16181c"), ("#272b32", "#272b32"), ("#2e333b", "#2e333b"),
              ("#16181c", "#8ab4f8"), ("#16181c", "#16181c")],
}
STATES = ("rest", "hover", "press", "focused", "disabled")
for kind, looks in LOOKS.items():
    for state, (face, edge) in zip(STATES, looks):
        name = f"button-{kind}-{state}"
        check(name, (size(name)[1], at(name, 4, 18), at(name, 0, 18)), (36, face, edge))
check("primary label", count("button-primary-rest", "#ffffff") > 10, True)
check("disabled label", count("button-primary-disabled", "#5f666f") > 10, True)
check("no white on a disabled primary", count("button-primary-disabled", "#ffffff"), 0)

check("the icon adds 24", (size("button-icon")[0] - size("button-plain")[0], size("button-icon")[1]), (24, 36))
check("fits as wide as the wider word", size("button-fits")[0], size("button-copied")[0])
check("Copy alone is narrower", size("button-copy")[0] < size("button-fits")[0], True)

check("a click and three keys", facts("tap-button")["tapped"], "4")
check("a disabled button refuses them", facts("tap-disabled")["tapped"], "0")
for name, want in (("pressable-head", (20, "false", "1")), ("pressable-body", (50, "true", "0"))):
    f = facts(name)
    check(name, (int(f["height"]), f["open"], f["tapped"]), want)

for line in failures:
    print(line)
