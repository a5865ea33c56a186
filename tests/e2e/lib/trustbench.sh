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
