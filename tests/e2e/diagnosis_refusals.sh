# Every refusal of a diagnosis command line: its exit code and its exact
# sentence, before anything is read or reached.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/isolated.sh"

U=https://example.com
HELP='Run vantrel --help to see what is accepted'

# Switch faults (2).
refused 2 "vantrel: \"--JSON\" is not a switch vantrel knows. $HELP" --JSON $U
refused 2 "vantrel: \"--pac-sandbox\" is not a switch vantrel knows. $HELP" --pac-sandbox $U
refused 2 "vantrel: unexpected extra argument \"https://example.org\". vantrel takes one URL and its options, for example: vantrel https://example.com --json" $U https://example.org
refused 2 "vantrel: flag needs an argument: -out. $HELP" $U --out
refused 2 "vantrel: invalid boolean value \"maybe\" for -json: parse error. $HELP" --json=maybe $U
refused 2 "vantrel: bad flag syntax: ---json. $HELP" ---json $U
refused 2 'vantrel: no URL was given. vantrel needs to know what to diagnose, for example: vantrel https://example.com'
refused 2 'vantrel: no URL was given. vantrel needs to know what to diagnose, for example: vantrel https://example.com' --json

# Values that are no number of seconds (2), checked before the URL.
refused 2 'vantrel: --timeout was given "abc", which is not a number of seconds' --timeout=abc not-a-url
refused 2 'vantrel: --probe-timeout was given "2,5". vantrel reads a dot as the decimal point, so write --probe-timeout 2.5' --probe-timeout 2,5 $U
refused 2 'vantrel: --timeout was given "abc", which is not a number of seconds' --help --timeout abc

# Budgets out of range (3).
refused 3 'vantrel: --timeout is not a number of seconds. Give a value between 0 and 86400, where 0 means no limit' --timeout NaN $U
refused 3 'vantrel: --timeout is not a number of seconds. Give a value between 0 and 86400, where 0 means no limit' --timeout=Inf $U
refused 3 'vantrel: --probe-timeout is negative. Give a value between 0 and 86400, where 0 means no limit' --probe-timeout -1 $U
refused 3 'vantrel: --timeout is shorter than a millisecond, which is too short to be honoured - it would round down to no limit at all. Give 0 if that is what you want, or at least 0.001' --timeout 0.0005 $U
refused 3 'vantrel: --timeout is longer than a day. Give a value between 0 and 86400, where 0 means no limit' --timeout 86400.5 $U

# Meta switches (3) and formats (2, 3).
refused 3 'vantrel: --help and --version each print something different and only one of them can be answered. Use one' --help --version
refused 3 'vantrel: --help and --version and --license each print something different and only one of them can be answered. Use one' --license --version -h
refused 2 'vantrel: unknown format "yaml". Accepted: terminal, json, md, html' --format yaml $U
refused 2 'vantrel: unknown format "yaml". Accepted: terminal, json, md, html' --json --format yaml $U
refused 3 'vantrel: --json and --format md ask for two different formats. Use one of them, or --format json' --json --format md $U

# Containers, channels, output (3).
refused 3 'vantrel: --in and --image both name somewhere to run. Use one of them' --in c1 --image img $U
refused 3 'vantrel: --compare has nothing to compare the host against. Add --in or --image' --compare img $U
refused 3 'vantrel: --in cannot be satisfied: container diagnosis is not built yet. Run vantrel against a URL from this machine instead' --in c1 --compare img $U
refused 3 'vantrel: --image cannot be satisfied: container diagnosis is not built yet. Run vantrel against a URL from this machine instead' --image img $U
refused 3 'vantrel: --quiet and --verbose ask for opposite amounts of logging. Use one of them' --quiet --verbose $U
refused 3 'vantrel: --out was given no path. Use a file name, or a single dash for standard output' --out= $U
refused 3 'vantrel: --pac-url was given no address. Leave it out to read only what this machine names' --pac-url= $U

# The address rules (2); the argument is quoted as typed, credentials masked.
NOSCHEME='has no http:// or https:// scheme. Without one a host name cannot be told from a port number, so write it out, for example'
refused 2 "vantrel: \"example.com\" $NOSCHEME \"https://example.com\"" example.com
refused 2 "vantrel: \"example.com:443\" $NOSCHEME \"https://example.com:443\"" example.com:443
refused 2 "vantrel: \"10.0.0.1:443\" $NOSCHEME \"https://10.0.0.1:443\"" 10.0.0.1:443
refused 2 "vantrel: \"-x\" $NOSCHEME \"https://-x\"" -- -x
refused 2 'vantrel: "ftp://example.com/f" uses the ftp scheme, and vantrel diagnoses only http:// and https:// addresses. Give one like https://example.com' ftp://example.com/f
refused 2 'vantrel: "ftp://[redacted]@example.com/" uses the ftp scheme, and vantrel diagnoses only http:// and https:// addresses. Give one like https://example.com' ftp://user:secret@example.com/
# A scheme read out of user information is never named, and a masked value
# keeps the quote that closes it.
refused 2 "vantrel: \"[redacted]@gitlab.example\" $NOSCHEME \"https://[redacted]@gitlab.example\"" glpat-CANARY:x@gitlab.example
refused 2 "vantrel: \"[redacted]@proxy.example/a//b\" $NOSCHEME \"https://[redacted]@proxy.example/a//b\"" user:secret@proxy.example/a//b
refused 2 'vantrel: unknown format "cookie=[redacted]". Accepted: terminal, json, md, html' --format=cookie=x $U
refused 3 'vantrel: --from writes a report saved earlier, and "https://h.example/?token=[redacted]" asks for a new run. Use one of them' --from x.json 'https://h.example/?token=abc'
refused 2 'vantrel: "https://" names no host. Give one like https://example.com' https://
refused 2 'vantrel: "https://:8080" has a port but no host name. Give one like https://example.com:8080' https://:8080
refused 2 'vantrel: "http://example.com:0" asks for port 0, and a port is a number from 1 to 65535' http://example.com:0
refused 2 'vantrel: "http://example.com:70000" asks for port 70000, and a port is a number from 1 to 65535' http://example.com:70000
refused 2 'vantrel: "https://exa%zzmple.com" is not a URL vantrel can read: invalid URL escape "%zz". Give one like https://example.com' https://exa%zzmple.com

# A host no resolver would accept (2): 63 bytes a label, 255 encoded.
L63=$(printf '%063d' 0 | tr 0 a)
N255="$L63.$L63.$L63.$(printf '%061d' 0 | tr 0 c)"
refused 2 'vantrel: "https://a..b/" cannot be asked about: "a..b" has an empty label, so it is not a name a resolver would accept' https://a..b/
refused 2 "vantrel: \"https://${L63}a.test/\" cannot be asked about: \"${L63}a.test\" has a label of 64 bytes and 63 is the most a name may carry" "https://${L63}a.test/"
refused 2 "vantrel: \"https://${N255}c/\" cannot be asked about: \"${N255}c\" encodes to 256 bytes and 255 is the most a name may carry" "https://${N255}c/"

# Accepted: each runs a diagnosis. With no network to reach it ends FAIL or
# INCONCLUSIVE, by what this machine's resolv.conf names.
for args in "$U --timeout 0" "$U --timeout 86400 --probe-timeout 0.001" "--json --format json $U" \
  "--json=false --format md $U" "HTTPS://EXAMPLE.COM:" "https://$L63.test/" "https://$N255/" "https://example.com./"; do
  # shellcheck disable=SC2086
  isolated -- $args >"$SCRATCH/out" 2>"$SCRATCH/err"
  code=$?
  case "$code" in 4 | 5) ;; *) fail "$args: exit code $code, want 4 or 5" ;; esac
  [ -s "$SCRATCH/err" ] && fail "$args: wrote to standard error: $(cat "$SCRATCH/err")"
done

finish
