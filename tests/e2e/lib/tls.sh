# TLS helpers for the network bench; source netbench.sh first.
#
#   tls_root NAME                         a self-signed CA
#   tls_issue NAME ISSUER SUBJECT [SAN] [ca|loose-ca] [KEY]
#                                         a certificate signed by ISSUER's key
#                                         (SAN as openssl writes it, "" for
#                                         none; loose-ca leaves the basic
#                                         constraints not critical; KEY reuses
#                                         NAME's key file)
#   tls_der NAME                          the DER of a certificate, on stdout
#   tls_serve NAME HOST PORT OPTION...    openssl s_server -www; waits until
#                                         it accepts
#   tls_canned NAME HOST PORT MODE        canned.py (http, silent,
#                                         tls10hello, fullqueue)
#
# Files live in $BENCH/tls as NAME.key and NAME.pem. s_server reads no
# configuration of this machine (OPENSSL_CONF=/dev/null), so the bench's
# servers speak what their options say.

tls_dir() {
  mkdir -p "$BENCH/tls"
  echo "$BENCH/tls"
}

tls_key() {
  d=$(tls_dir)
  [ -f "$d/$1.key" ] || openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$d/$1.key" 2>/dev/null ||
    exit 1
}

tls_root() {
  d=$(tls_dir)
  tls_key "$1"
  openssl req -x509 -new -key "$d/$1.key" -subj "/O=Bench/CN=$1" -days 2 -out "$d/$1.pem" \
    -addext basicConstraints=critical,CA:TRUE 2>/dev/null || exit 1
}

tls_issue() {
  d=$(tls_dir)
  name=$1 issuer=$2 subject=$3 san=${4:-} ca=${5:-} key=${6:-$1}
  tls_key "$key"
  {
    echo "[x]"
    [ -n "$san" ] && echo "subjectAltName=$san"
    [ "$ca" = ca ] && echo "basicConstraints=critical,CA:TRUE"
    [ "$ca" = loose-ca ] && echo "basicConstraints=CA:TRUE"
    echo "subjectKeyIdentifier=hash"
  } >"$d/$name.ext"
  openssl req -new -key "$d/$key.key" -subj "$subject" -out "$d/$name.csr" 2>/dev/null &&
    openssl x509 -req -in "$d/$name.csr" -CA "$d/$issuer.pem" -CAkey "$d/$issuer.key" -CAcreateserial \
      -days 2 -extfile "$d/$name.ext" -extensions x -out "$d/$name.pem" 2>/dev/null || exit 1
  [ "$key" = "$name" ] || cp "$d/$key.key" "$d/$name.key"
}

tls_der() {
  openssl x509 -in "$(tls_dir)/$1.pem" -outform DER
}

tls_serve() {
  name=$1 host=$2 port=$3
  shift 3
  OPENSSL_CONF=/dev/null openssl s_server -accept "$host:$port" -www "$@" \
    <"/dev/null" >"$BENCH/$name.out" 2>"$BENCH/$name.err" &
  BENCH_PID=$!
  bench_until "$name to accept" tls_accepting "$BENCH/$name.out" "$BENCH_PID"
  kill -0 "$BENCH_PID" 2>/dev/null || { echo "bench: $name ended:" >&2; cat "$BENCH/$name.err" >&2; exit 1; }
}

# s_server says ACCEPT once it listens.
tls_accepting() { grep -q '^ACCEPT' "$1" 2>/dev/null || ! kill -0 "$2" 2>/dev/null; }

tls_canned() {
  bench_start "$1" python3 "$BENCH_LIB/canned.py" "$2" "$3" "$4"
}
