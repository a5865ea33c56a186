# Trust stores on the network bench: private copies of this machine's
# stores, and certificates a store holds but OpenSSL cannot read. Source
# netbench.sh and tls.sh first, and call these after bench_enter.
#
#   trust_certs             a private copy of /etc/ssl/certs over the real one
#   trust_serve PORT        root, inter (a CA) and leaf (127.0.0.1 and
#                           localhost) of tls.sh; leaf and inter served by
#                           s_server on 127.0.0.1:PORT, the root not sent
#   trust_jdks              the JDKs a java probe finds under /usr/lib/jvm:
#                           real folders with a store and keytool, blank
#                           separated
#   trust_anchors [DIR]     how many distinct certificates the bundle and the
#                           hashed files of DIR (/etc/ssl/certs) hold
#   trust_served_chain      roots "root" and "other", an intermediate of root
#                           and its leaf for 127.0.0.1 served on port 8443,
#                           the private store copy and its count in ANCHORS;
#                           skips unless L1 hands 127.0.0.1 on (layers.sh)
#   trust_no_git_files      the system files a git is found by when none is
#                           on PATH read as FIFOs, which no probe opens
#   trust_unparsable NAME   NAME's certificate (of tls.sh) as PEM with its
#                           serial number's tag changed: OpenSSL refuses it,
#                           its names still read
#   trust_weak              a 2048-bit RSA root "weakroot" and three servers
#                           under it that runtimes judge apart: a 1024-bit
#                           RSA leaf on 127.0.0.1:9441, a SHA-1-signed
#                           intermediate on :9442, a P-192 intermediate on
#                           :9444 (their leaves P-256, all for 127.0.0.1)

trust_certs() { bench_dir /etc/ssl/certs /etc/ssl/certs; }

trust_serve() {
  tls_root root
  tls_issue inter root "/O=Bench/CN=Bench Intermediate" "" ca
  tls_issue leaf inter "/CN=localhost" "IP:127.0.0.1,DNS:localhost"
  tls_serve chain 127.0.0.1 "$1" -cert "$(tls_dir)/leaf.pem" -key "$(tls_dir)/leaf.key" -cert_chain "$(tls_dir)/inter.pem"
}

trust_jdks() {
  for d in /usr/lib/jvm/*; do
    [ -d "$d" ] && [ ! -L "$d" ] && [ -r "$d/lib/security/cacerts" ] && [ -x "$d/bin/keytool" ] && printf ' %s' "$d"
  done
  return 0
}

trust_served_chain() {
  tls_root other
  trust_serve 8443
  trust_certs
  ANCHORS=$(trust_anchors)
  needs_resolution 127.0.0.1
}

trust_no_git_files() {
  for f in /etc/gitconfig /usr/local/etc/gitconfig /opt/homebrew/etc/gitconfig; do
    [ -e "$f" ] || continue
    fifo="$BENCH/private/nogit$(echo "$f" | tr / .)"
    mkfifo "$fifo" && bench_place "$fifo" "$f"
  done
}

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

trust_unparsable() {
  python3 - "$(tls_dir)/$1.pem" <<'PY'
import base64, re, sys
der = bytearray(base64.b64decode(re.sub(r"-----[^-]*-----|\s", "", open(sys.argv[1]).read())))
def content(at):
    n = der[at + 1]
    return at + 2 + (n & 0x7F if n & 0x80 else 0)
version = content(content(0))          # the explicit version opens the signed part
serial = version + 2 + der[version + 1]
der[serial] = 0x04                      # INTEGER becomes OCTET STRING
print("-----BEGIN CERTIFICATE-----\n" + base64.encodebytes(bytes(der)).decode() + "-----END CERTIFICATE-----")
PY
}

trust_weak() {
  d=$(tls_dir)
  rsa() { openssl genpkey -algorithm RSA -pkeyopt "rsa_keygen_bits:$2" -out "$d/$1.key" 2>/dev/null || exit 1; }
  ec() { openssl genpkey -algorithm EC -pkeyopt "ec_paramgen_curve:$2" -out "$d/$1.key" 2>/dev/null || exit 1; }
  # weak_issue NAME ISSUER SUBJECT ca|leaf [DIGEST]
  weak_issue() {
    if [ "$4" = ca ]; then echo "[x]
basicConstraints=critical,CA:TRUE" >"$d/$1.ext"; else echo "[x]
subjectAltName=IP:127.0.0.1" >"$d/$1.ext"; fi
    openssl req -new -key "$d/$1.key" -subj "$3" -out "$d/$1.csr" 2>/dev/null &&
      openssl x509 -req "-${5:-sha256}" -in "$d/$1.csr" -CA "$d/$2.pem" -CAkey "$d/$2.key" -CAcreateserial -days 2 \
        -extfile "$d/$1.ext" -extensions x -out "$d/$1.pem" 2>/dev/null || exit 1
  }
  rsa weakroot 2048
  openssl req -x509 -new -key "$d/weakroot.key" -subj "/CN=Weak Root" -days 2 -out "$d/weakroot.pem" \
    -addext basicConstraints=critical,CA:TRUE 2>/dev/null || exit 1
  rsa r1024 1024
  weak_issue r1024 weakroot "/CN=RSA 1024 Leaf" leaf
  rsa sha1inter 2048
  weak_issue sha1inter weakroot "/CN=SHA-1 Intermediate" ca sha1
  ec sha1leaf P-256
  weak_issue sha1leaf sha1inter "/CN=SHA-1 Leaf" leaf
  ec p192inter P-192
  weak_issue p192inter weakroot "/CN=P-192 Intermediate" ca
  ec p192leaf P-256
  weak_issue p192leaf p192inter "/CN=P-192 Leaf" leaf
  # The servers speak at security level 0: the chains are the point.
  tls_serve r1024 127.0.0.1 9441 -cert "$d/r1024.pem" -key "$d/r1024.key" -cipher DEFAULT@SECLEVEL=0
  tls_serve sha1 127.0.0.1 9442 -cert "$d/sha1leaf.pem" -key "$d/sha1leaf.key" -cert_chain "$d/sha1inter.pem" \
    -cipher DEFAULT@SECLEVEL=0
  tls_serve p192 127.0.0.1 9444 -cert "$d/p192leaf.pem" -key "$d/p192leaf.key" -cert_chain "$d/p192inter.pem" \
    -cipher DEFAULT@SECLEVEL=0
}

