# Layer L2 over the machine's other proxy places: a GNOME desktop made per
# case in a scratch HOME (the key-file backend, so no D-Bus), and private
# copies of /etc/environment and systemd's manager configuration.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/netbench.sh"
. "$BENCH_LIB/proxy_layer.sh"
bench_enter "$@"

[ -x /usr/bin/gsettings ] || { echo "skipped: /usr/bin/gsettings is not installed" >&2; exit 77; }
bench_file /etc/environment </dev/null

OUT=$BENCH/out.json
HOMES=0

# desktop SETTINGS: a fresh HOME (left in $DESKTOP) whose GNOME settings hold
# SETTINGS, each "schema key value" separated by "|", where the schema is
# "." for org.gnome.system.proxy and ".http" and so on for those below it.
desktop() {
  HOMES=$((HOMES + 1))
  DESKTOP=$BENCH/home$HOMES
  mkdir "$DESKTOP"
  echo "$1" | tr '|' '\n' | while read -r schema key value; do
    [ -n "$schema" ] || continue
    [ "$schema" = . ] && schema=""
    env -i HOME="$DESKTOP" GSETTINGS_BACKEND=keyfile /usr/bin/gsettings set "org.gnome.system.proxy$schema" "$key" "$value" ||
      exit 1
  done || fail "gsettings set: $1"
}

run() {
  bench_vantrel HOME="$DESKTOP" GSETTINGS_BACKEND=keyfile "$@" --json >"$OUT"
}

stack_names='[s["stack"] for s in stacks]'
divergence='[(f["stack_divergence"]["class"], f["stack_divergence"]["stacks"]) for f in found if f["kind"] == "stack_divergence"]'
rows_of() { echo "[(r[\"rule\"], r[\"bypasses\"]) for r in next(s for s in stacks if s[\"stack\"] == \"$1\")[\"bypass_rules\"]]"; }

desktop ". mode manual|.http host 127.0.0.1|.http port 3128|. ignore-hosts ['*.corp.test']"
run -- http://intranet.corp.test/
expect "ignored: stacks" "$(l2 "$OUT" "$stack_names")" "['environment', 'gnome']"
expect "ignored: servers" "$(l2 "$OUT" 'stacks[1]["servers"]')" \
  "[{'protocol': '', 'scheme': 'http', 'address': '127.0.0.1:3128', 'carried_credentials': False}]"
expect "ignored: rows" "$(l2 "$OUT" "$(rows_of gnome)")" "[('gnome_ignore_hosts', True)]"
expect "ignored: divergence" "$(l2 "$OUT" "$divergence")" "[('one_sided', ['environment', 'gnome'])]"
expect "ignored: status" "$(l2 "$OUT" 'l["status"]')" WARN
expect "ignored: asked" "$(l2 "$OUT" 'challenges')" "[]"

desktop ". mode manual|. use-same-proxy false|.https host 127.0.0.1|.https port 3128"
run https_proxy=http://127.0.0.1:3128 -- https://example.test/
expect "agree: divergence" "$(l2 "$OUT" "$divergence")" "[('agree', ['environment', 'gnome'])]"
expect "agree: gnome servers" "$(l2 "$OUT" 'stacks[1]["servers"]')" \
  "[{'protocol': 'https', 'scheme': 'http', 'address': '127.0.0.1:3128', 'carried_credentials': False}]"
expect "agree: asked" "$(l2 "$OUT" '[(c["endpoint"], c["named_by"]) for c in challenges]')" \
  "[('127.0.0.1:3128', ['environment', 'gnome'])]"

desktop ". mode none"
run -- https://example.test/
expect "none: stacks" "$(l2 "$OUT" '[(s["stack"], s["servers"]) for s in stacks]')" \
  "[('environment', []), ('gnome', [])]"
expect "none: detail" "$(l2 "$OUT" 'stacks[1]["detail"]')" \
  "this user's GNOME proxy settings say no proxy, so a program that follows them connects direct"

desktop ""
run -- https://example.test/
expect "fresh: stacks" "$(l2 "$OUT" "$stack_names")" "['environment']"

desktop ". mode auto|. autoconfig-url http://127.0.0.1:8080/proxy.pac"
run -- https://example.test/
expect "auto: script" "$(l2 "$OUT" '[(s["url"], s["named_by"]) for s in scripts]')" \
  "[('http://127.0.0.1:8080/proxy.pac', ['gnome'])]"

desktop ""
bench_file /etc/environment <<'EOF' || exit 1
# proxies for every login
export https_proxy="http://127.0.0.1:3128"
NO_PROXY='.corp.test'
EOF
run -- https://example.test/
expect "etc: stacks" "$(l2 "$OUT" "$stack_names")" "['environment', 'etc_environment']"
expect "etc: servers" "$(l2 "$OUT" 'stacks[1]["servers"]')" \
  "[{'protocol': 'https', 'scheme': 'http', 'address': '127.0.0.1:3128', 'carried_credentials': False}]"
expect "etc: rows" "$(l2 "$OUT" "$(rows_of etc_environment)")" \
  "[('no_proxy_curl', False), ('no_proxy_dotnet', False), ('no_proxy_dotnet_11', False)]"
bench_file /etc/environment </dev/null

# systemd counts only when it runs the machine: /run is the bench's own.
mkdir -p /run/systemd/system
bench_file /etc/systemd/system.conf <<'EOF' || exit 1
[Manager]
DefaultEnvironment="https_proxy=http://127.0.0.1:3128" NO_PROXY=localhost
EOF
run -- https://example.test/
expect "systemd: stacks" "$(l2 "$OUT" "$stack_names")" "['environment', 'systemd']"
expect "systemd: selected" "$(l2 "$OUT" 'stacks[1]["selected"]["address"]')" 127.0.0.1:3128

finish
