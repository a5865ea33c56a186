# The PAC child mode over its pipes: answers, limits, refusals, lookups
# through the parent, and the confinement it runs under.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/isolated.sh"

python3 "$(dirname "$0")/lib/pac_child.py" "$VANTREL" || fail "the PAC child misbehaved"
finish
