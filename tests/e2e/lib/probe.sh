# gui_probe offscreen, with nothing of this machine's session: P runs it (E
# adds to its environment), png reads pixels of its shots. Sourced after
# netbench.sh; T is the test's own folder, removed at exit.
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
mkdir -m 700 "$T/run"
E=""
P() {
  # shellcheck disable=SC2086
  env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$T/run" QT_QPA_PLATFORM=offscreen $E "$VANTREL_BUILD/gui_probe" "$@"
}
png() { python3 "$VANTREL_SOURCE/tests/e2e/gui_look_png.py" "$@"; }
