# Layer L5's git rows on the network bench: git's configuration read as git
# reads it, never by starting git, and git itself as the oracle for whether
# a CA file turns the presented chain away.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/tls.sh"
. "$BENCH_LIB/layers.sh"
. "$BENCH_LIB/trustbench.sh"
bench_enter "$@"

[ -x /usr/bin/git ] || { echo "skipped: git is not installed" >&2; exit 77; }
HOME_DIR="$BENCH/home"
mkdir "$HOME_DIR"
T=$(tls_dir)
URL=https://127.0.0.1:8443/

# diagnose NAME [VAR=value ...]: vantrel --json on URL under the variables
# every git case starts from, into $BENCH/NAME.json.
diagnose() {
  name=$1
  shift
  bench_vantrel HOME="$HOME_DIR" GIT_CONFIG_NOSYSTEM=1 "$@" -- "$URL" --json >"$BENCH/$name.json"
}
# git NAME FILTER: the jq filter over NAME's finding for /usr/bin/git.
git_row() {
  row "$BENCH/$1.json" L5 ".findings[] | select(.kind == \"trust_store\" and .trust_store.instance == \"/usr/bin/git\") | $2"
}
# git_fetch CAFILE: what git itself says when it reaches the server trusting
# only CAFILE.
git_fetch() {
  env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" GIT_CONFIG_NOSYSTEM=1 GIT_TERMINAL_PROMPT=0 GIT_SSL_CAINFO="$1" \
    git ls-remote "${URL}x.git" 2>&1
}

trust_served_chain

# Nothing named: Debian's own git reads the platform's bundle.
diagnose plain
check "plain: row" "$(git_row plain '.trust_store | [.selected_by, .architecture, .store_form, .defers_to] | @json')" \
  "[[\"PATH\"],\"x64\",\"system\",{\"runtime\":\"system-store\",\"instance\":\"debian\"}]"
check "plain: summary" "$(git_row plain .summary)" \
  "git /usr/bin/git does NOT trust the presented chain ($ANCHORS anchors) - it judges by system-store debian, which refuses it"
check "plain: one git row" "$(row "$BENCH/plain.json" L5 '[.findings[] | select(.kind == "trust_store" and .trust_store.runtime == "git")] | length')" 1

# No git on PATH, only its system file: an install known by that file,
# with no binary to ask the package database about.
mkdir "$BENCH/nobin"
printf '[user]\n\tname = bench\n' | bench_file /etc/gitconfig || exit 1
diagnose byfile PATH="$BENCH/nobin"
check "by its file" "$(row "$BENCH/byfile.json" L5 '.findings[] | select(.kind == "trust_store" and .trust_store.runtime == "git") | .trust_store | [.instance, .architecture, .selected_by, .not_assessed] | @json')" \
  '["/","",[],"git names no http.sslBackend, so it uses the one libcurl was built with, and the store that build reads is compiled into it - no git binary was found for this install, so whether it is debian'"'"'s own build was not established"]'

# The root named four ways: a global file, HOME's .gitconfig, a path under
# ~, a GIT_CONFIG_COUNT pair.
cp "$T/root.pem" "$HOME_DIR/root.pem"
printf '[http]\n\tsslCAInfo = %s\n' "$T/root.pem" >"$BENCH/g.cfg"
diagnose global GIT_CONFIG_GLOBAL="$BENCH/g.cfg"
check "global" "$(git_row global '.trust_store | [.store_form, .store_path, .trusts_presented_chain] | @json')" \
  "[\"file\",\"$T/root.pem\",true]"
cp "$BENCH/g.cfg" "$HOME_DIR/.gitconfig"
diagnose home
check "home" "$(git_row home '.trust_store | [.store_form, .store_path, .trusts_presented_chain] | @json')" \
  "[\"file\",\"$T/root.pem\",true]"
printf '[http]\n\tsslCAInfo = ~/root.pem\n' >"$HOME_DIR/.gitconfig"
diagnose tilde
check "tilde" "$(git_row tilde '.trust_store | [.store_form, .store_path, .trusts_presented_chain] | @json')" \
  "[\"file\",\"$HOME_DIR/root.pem\",true]"
rm "$HOME_DIR/.gitconfig"
diagnose pair GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=http.sslCAInfo GIT_CONFIG_VALUE_0="$T/root.pem"
check "pair" "$(git_row pair '.trust_store | [.store_form, .store_path, .trusts_presented_chain] | @json')" \
  "[\"file\",\"$T/root.pem\",true]"

# git agrees: with the root it reaches the server, with another it stops at
# the certificate, and the row says the same.
for ca in root other; do
  diagnose "ca$ca" GIT_SSL_CAINFO="$T/$ca.pem"
  trusts=$(git_row "ca$ca" .trust_store.trusts_presented_chain)
  if git_fetch "$T/$ca.pem" | grep -qi "certificate"; then refused=true; else refused=false; fi
  [ "$trusts" = true ] && [ "$refused" = true ] && fail "$ca: the row trusts, git stops at the certificate"
  [ "$trusts" = false ] && [ "$refused" = false ] && fail "$ca: the row refuses, git does not stop at the certificate"
  [ "$trusts" = true ] || [ "$trusts" = false ] || fail "$ca: no verdict: $(git_row "ca$ca" .trust_store.not_assessed)"
done
check "root trusted" "$(git_row caroot .trust_store.trusts_presented_chain)" true
check "other refused" "$(git_row caother '.trust_store | [.trusts_presented_chain, .trust_failure] | @json')" \
  '[false,"unknown_authority"]'

# Variables set and empty.
diagnose noverify GIT_SSL_NO_VERIFY=
check "GIT_SSL_NO_VERIFY empty" "$(git_row noverify .trust_store.not_assessed)" \
  "GIT_SSL_NO_VERIFY is set, so git does not verify the server's certificate at all and no store decides what it makes of the chain"
diagnose emptyca GIT_SSL_CAINFO=
check "GIT_SSL_CAINFO empty" "$(git_row emptyca .trust_store.not_assessed)" \
  "GIT_SSL_CAINFO is set and empty, which git hands its libcurl as the name of a file, and what the library then reads was not established"

# Configuration git stops on, or that this program does not follow.
printf '[http]\n\tsslVerify = true\nthis is no key\n' >"$BENCH/bad.cfg"
diagnose badline GIT_CONFIG_GLOBAL="$BENCH/bad.cfg"
check "bad line" "$(git_row badline .trust_store.not_assessed)" \
  "this install's configuration could not be read in full, so what it points at is unknown: line 3 of $BENCH/bad.cfg is not configuration git can read, and git stops there"
check "git stops at the same line" \
  "$(env -i PATH=/usr/bin:/bin GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL="$BENCH/bad.cfg" git config -l 2>&1)" \
  "fatal: bad config line 3 in file $BENCH/bad.cfg"
config() {
  printf '%s\n' "$2" >"$BENCH/$1.cfg"
  diagnose "$1" GIT_CONFIG_GLOBAL="$BENCH/$1.cfg"
  git_row "$1" .trust_store.not_assessed
}
check "sslVerify maybe" "$(config maybe '[http]
	sslVerify = maybe')" \
  'http.sslVerify is "maybe" at the global level, which this program does not read as true or false'
check "schannel" "$(config schannel '[http]
	sslBackend = schannel')" \
  "http.sslBackend is schannel at the global level, a backend libcurl has only on Windows, so git stops before it connects"
check "URL-specific" "$(config url '[http "https://example.com"]
	sslCAInfo = x')" \
  "$BENCH/url.cfg sets http.sslCAInfo for https://example.com only, and whether that is the address being diagnosed is not checked here"

finish
