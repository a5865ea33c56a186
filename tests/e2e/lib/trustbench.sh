# Trust stores on the network bench: chains made by the test, served by
# openssl s_server, and private copies of this machine's stores. Source
# netbench.sh first and call these after bench_enter.
#
#   trust_chain NAME [LEAF-SUBJECT] [ROOT-SUBJECT]
#                           $BENCH/NAME/ holds root, inter and leaf (.pem and
#                           .key): a root, an intermediate it issued, and a
#                           leaf for 127.0.0.1 and localhost the intermediate
#                           issued
#   trust_serve NAME PORT   openssl s_server on 127.0.0.1:PORT presenting the
#                           leaf and intermediate of NAME
#   trust_certs             a private copy of /etc/ssl/certs over the real one
#   trust_anchors [DIR]     how many distinct certificates the bundle and the
#                           hashed files of DIR (/etc/ssl/certs) hold

trust_chain() {
  dir=$BENCH/$1
  mkdir -p "$dir"
  (
    cd "$dir" || exit 1
    export OPENSSL_CONF=/dev/null
    for name in root inter leaf; do
      openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out $name.key 2>/dev/null || exit 1
    done
    openssl req -x509 -new -key root.key -subj "${3:-/O=Bench/CN=Bench Root}" -days 30 \
      -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
      -out root.pem || exit 1
    printf 'basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n' >ca.ext
    openssl req -new -key inter.key -subj "/O=Bench/CN=Bench Intermediate" -out inter.csr || exit 1
    openssl x509 -req -in inter.csr -CA root.pem -CAkey root.key -set_serial 2 -days 30 \
      -extfile ca.ext -out inter.pem 2>/dev/null || exit 1
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n' >leaf.ext
    openssl req -new -key leaf.key -subj "${2:-/CN=localhost}" -out leaf.csr || exit 1
    openssl x509 -req -in leaf.csr -CA inter.pem -CAkey inter.key -set_serial 3 -days 30 \
      -extfile leaf.ext -out leaf.pem 2>/dev/null || exit 1
  ) || { echo "bench: the chain $1 could not be made" >&2; exit 1; }
}

trust_serve() {
  dir=$BENCH/$1
  openssl s_server -quiet -www -accept "127.0.0.1:$2" -cert "$dir/leaf.pem" -key "$dir/leaf.key" \
    -cert_chain "$dir/inter.pem" >"$BENCH/s_server.$2.out" 2>&1 &
  wait_port 127.0.0.1 "$2"
}

trust_certs() { bench_dir /etc/ssl/certs /etc/ssl/certs; }

trust_anchors() {
  python3 - "${1:-/etc/ssl/certs}" <<'PY'
import base64, os, re, sys
d = sys.argv[1]
block = re.compile(r"-----BEGIN CERTIFICATE-----\s*(.*?)-----END CERTIFICATE-----", re.S)
def ders(path):
    try:
        text = open(path, encoding="latin-1").read()
    except OSError:
        return []
    return [base64.b64decode(re.sub(r"\s", "", m)) for m in block.findall(text)]
seen = set(ders(os.path.join(d, "ca-certificates.crt")))
for name in os.listdir(d):
    if re.fullmatch(r"[0-9a-f]{8}\.[0-9]+", name):
        seen.update(ders(os.path.join(d, name)))
print(len(seen))
PY
}
