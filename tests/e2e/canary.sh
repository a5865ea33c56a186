# Secrets planted everywhere vantrel reads (every environment variable of
# layer L0, the target, arguments it refuses) never come out: not in any of
# the four forms, not in an --out file, not on standard error, with and
# without --redact. Each secret is written in a shape that has leaked before.
. "${VANTREL_SOURCE:-$(dirname "$0")/../..}/tests/e2e/lib/isolated.sh"

# One distinct secret per variable; every one holds "CAN" or ends "ARYnn".
set -- \
  "HTTP_PROXY=http://u:CANARY01@127.0.0.1:3128" \
  "http_proxy=http:/u:CANARY02@127.0.0.1:3128" \
  "HTTPS_PROXY=http://proxy.example:3128/?next=http://y/?token=CANARY03" \
  "https_proxy=//u:CANARY04@proxy.example:8080" \
  "ALL_PROXY=socks5h://alice:CAN#ARY05@proxy:1080" \
  "all_proxy=alice:CAN ARY06@proxy:3128" \
  "NO_PROXY=localhost,https://u:CAN/ARY07@x.example" \
  "no_proxy=https:///u:CANARY08@h/" \
  "SSL_CERT_FILE=/etc/ssl/x.pem?token=CANARY09" \
  "SSL_CERT_DIR=http://u:CAN?ARY10@h/" \
  "CURL_CA_BUNDLE=Authorization: Bearer CANARY11" \
  "CURL_SSL_BACKEND=password=CANARY12" \
  "REQUESTS_CA_BUNDLE=x cookie: CANARY13" \
  "NODE_EXTRA_CA_CERTS=-Dx=-Djavax.net.ssl.trustStorePassword=CANARY14" \
  "NODE_TLS_REJECT_UNAUTHORIZED=api_key=CANARY15" \
  "NODE_USE_ENV_PROXY=Proxy-Authorization=Basic CANARY16" \
  "NODE_USE_SYSTEM_CA=--secret=\"CAN ARY17\"" \
  "NODE_OPTIONS=--require /x.js --token='CANARY18'" \
  "JAVA_TOOL_OPTIONS=-Djavax.net.ssl.keyStorePassword=\"CANARY19\"" \
  "GIT_SSL_CAINFO=https://h.example/ca.pem?sig=CANARY20" \
  "GIT_SSL_CAPATH=ftp://u:CANARY21@h/" \
  "PIP_CERT=http://alice:CANARY22@proxy:3128/" \
  "AWS_CA_BUNDLE=u:CAN#ARY23@proxy:3128" \
  "KUBERNETES_SERVICE_HOST=u:CANARY24@10.0.0.1" \
  "container=docker://u:CANARY25@x"
[ $# = 25 ] || fail "planted $# variables, want 25"

LEAK='CAN|ARY[0-9]'
TARGET='https://u:CANARY26@example.com/p/CANARY27?token=CANARY28&x=CANARY29#CANARY30'

# leaks NAME FILE...: fails when any file holds a planted secret.
leaks() {
  name=$1
  shift
  if grep -a -E -n "$LEAK" "$@" >"$SCRATCH/leak"; then
    fail "$name: a secret came out"
    head -n 5 "$SCRATCH/leak" >&2
  fi
}

# Every form, to standard output and to a file, with and without --redact.
for redact in "" --redact; do
  for form in terminal md html json; do
    name="--format $form $redact"
    # shellcheck disable=SC2086
    env -i PATH=/usr/bin:/bin "$@" /usr/bin/unshare -rn "$VANTREL" "$TARGET" --format $form $redact \
      >"$SCRATCH/out" 2>"$SCRATCH/err"
    code=$?
    [ "$code" = 5 ] || [ "$code" = 4 ] || fail "$name: exit code $code ($(cat "$SCRATCH/err"))"
    [ -s "$SCRATCH/out" ] || fail "$name: no report"
    leaks "$name" "$SCRATCH/out" "$SCRATCH/err"
    # shellcheck disable=SC2086
    env -i PATH=/usr/bin:/bin "$@" /usr/bin/unshare -rn "$VANTREL" "$TARGET" --format $form $redact \
      --out "$SCRATCH/report" >"$SCRATCH/out" 2>"$SCRATCH/err"
    [ -s "$SCRATCH/report" ] || fail "$name --out: no report file"
    leaks "$name --out" "$SCRATCH/report" "$SCRATCH/out" "$SCRATCH/err"
  done
done

# The JSON form says a credential was taken out of every proxy variable.
env -i PATH=/usr/bin:/bin "$@" /usr/bin/unshare -rn "$VANTREL" "$TARGET" --json >"$SCRATCH/report.json" 2>/dev/null
for var in HTTP_PROXY http_proxy https_proxy ALL_PROXY all_proxy no_proxy AWS_CA_BUNDLE; do
  carried=$(jq -r --arg v "$var" \
    '[.layers[0].findings[] | select(.environment_variable.name == $v) | .environment_variable.carried_credentials][0]' \
    "$SCRATCH/report.json")
  [ "$carried" = true ] || fail "$var: carried_credentials is $carried, want true"
done

# Arguments that are refused or fail still keep their secrets.
for args in \
  "glpat-CANARY31:x@gitlab.example" \
  "user:CANARY32@proxy.example/a//b" \
  "http://alice:CAN#ARY34@proxy:3128" \
  "$TARGET --format=cookie=CANARY35" \
  "--from x.json https://h.example/?token=CANARY36" \
  "$TARGET --out https://u:CANARY37@x.example/r" \
  "--from https://u:CANARY38@x.example/r.json" \
  "tool glpat-CANARY40:x@h" \
  "tool jwt --file https://u:CANARY41@x.example/t" \
  "tool jwt --file //u:CAN#ARY42@x.example/t"; do
  set -f
  # shellcheck disable=SC2086
  env -i PATH=/usr/bin:/bin /usr/bin/unshare -rn "$VANTREL" $args </dev/null >"$SCRATCH/out" 2>"$SCRATCH/err"
  code=$?
  set +f
  [ "$code" = 0 ] && fail "$args: accepted"
  [ -s "$SCRATCH/err" ] || fail "$args: no message"
  leaks "$args" "$SCRATCH/out" "$SCRATCH/err"
done

# A password holding a blank, given as one argument.
isolated -- "http://u:CAN ARY39@h.example/" >"$SCRATCH/out" 2>"$SCRATCH/err"
leaks "a blank in the password" "$SCRATCH/out" "$SCRATCH/err"
grep -q '"http://\[redacted\]@h.example/"' "$SCRATCH/err" || fail "a blank in the password: $(cat "$SCRATCH/err")"

finish
