#!/bin/sh
# The certificate tool over the system's CA bundle (every root an outside
# certificate, one issuer search each), beside openssl printing the same
# bundle. Run by hand: tests/bench/cert_bundle.sh [build folder] [bundle]
# Prints the best of five wall-clock times and the peak resident size.
set -eu
build=${1:-build}
bundle=${2:-/etc/ssl/certs/ca-certificates.crt}
count=$(grep -c 'BEGIN CERTIFICATE' "$bundle")
echo "$bundle: $count certificates, $(wc -c <"$bundle") bytes"

best() {
  label=$1
  shift
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -1
  done | sort -n | head -1 | {
    read -r seconds kib
    echo "$label: $seconds s, $((kib / 1024)) MB peak"
  }
}

best "vantrel tool cert --json" env -i "$build/vantrel" tool cert --json --file "$bundle"
best "vantrel tool cert (page)" env -i "$build/vantrel" tool cert --no-color --file "$bundle"
best "openssl crl2pkcs7 | pkcs7 -print_certs -text" sh -c \
  "openssl crl2pkcs7 -nocrl -certfile '$bundle' | openssl pkcs7 -print_certs -text -noout"
