# Certificates made with the openssl command line in the current folder, for
# the certificate tool's unit and end-to-end tests: a root, an intermediate
# with a path length, leaves with chosen dates, signatures, keys and names,
# each as NAME.pem and NAME.der. The authorities live from 2020 to 2040,
# leaves from 2025 to 2027 unless their dates are the point.
set -e
: > empty.cnf
export OPENSSL_CONF="$PWD/empty.cnf"
pids=
bg() { "$@" & pids="$pids $!"; }
join() { for p in $pids; do wait $p; done; pids=; }
rsa() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:$2 -out $1.key 2>/dev/null; }
ec() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out $1.key; }
bg rsa root 2048; bg rsa inter 2048; bg rsa sharoot 2048; bg rsa r1023 1023; bg rsa r1024 1024
for name in leaf other expired notyet forever clientonly mailonly md5leaf sha1inter nosan long nocn; do bg ec $name; done
bg openssl genpkey -algorithm ED448 -out ed448root.key; bg openssl genpkey -algorithm ED448 -out edinter.key
join
cp inter.key cross.key

mkdir newcerts
: > index.txt
cat > ca.cnf <<EOT
[ca]
default_ca = here
[here]
database = index.txt
new_certs_dir = newcerts
rand_serial = yes
default_md = sha256
policy = anything
unique_subject = no
[anything]
countryName = optional
organizationName = optional
commonName = optional
EOT
cat > exts.cnf <<EOT
[root]
basicConstraints=critical,CA:TRUE
keyUsage=critical,keyCertSign,cRLSign
subjectKeyIdentifier=hash
[inter]
basicConstraints=critical,CA:TRUE,pathlen:0
keyUsage=critical,keyCertSign,cRLSign
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
[leaf]
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=DNS:leaf.example,DNS:www.leaf.example,IP:192.0.2.7
authorityInfoAccess=OCSP;URI:http://ocsp.example/,caIssuers;URI:http://ca.example/inter.crt
crlDistributionPoints=URI:http://crl.example/inter.crl
[client]
extendedKeyUsage=clientAuth
subjectKeyIdentifier=none
authorityKeyIdentifier=none
[mail]
extendedKeyUsage=serverAuth
subjectAltName=email:someone@example.com
[nosan]
extendedKeyUsage=serverAuth
EOT
# name, issuer (or "self"), subject, start, end, extensions, then openssl ca options
sign() { name=$1; ca=$2; subject=$3; start=$4; end=$5; section=$6; shift 6
  openssl req -new -key $name.key -subj "$subject" -out $name.csr
  if [ $ca = self ]; then by="-selfsign -keyfile $name.key"; else by="-cert $ca.pem -keyfile $ca.key"; fi
  openssl ca -batch -config ca.cnf -notext $by -in $name.csr -out $name.pem -startdate $start -enddate $end \
    -extfile exts.cnf -extensions $section "$@" 2>/dev/null; }
long="20200101000000Z 20400101000000Z"
short="20250101000000Z 20270101000000Z"
sign root self "/O=Example/CN=Example Root" $long root
sign sharoot self "/CN=SHA-1 Root" $long root -md sha1
sign other self "/CN=Unrelated Root" $long root
sign inter root "/O=Example/CN=Example Intermediate" $long inter
sign cross sharoot "/O=Example/CN=Example Intermediate" $long inter
# The intermediate's name on an Ed448 key: its own key identifier, and a
# signature this program leaves to the names.
sign edinter root "/O=Example/CN=Example Intermediate" $long inter
sign sha1inter sharoot "/CN=SHA-1 Intermediate" $long inter -md sha1
sign leaf inter "/CN=leaf.example" $short leaf
sign expired inter "/CN=expired.example" 20200101000000Z 20210101000000Z leaf
sign notyet inter "/CN=notyet.example" 20900101000000Z 20910101000000Z leaf
sign forever inter "/CN=forever.example" 20250101000000Z 99991231235959Z leaf
sign clientonly inter "/CN=client.example" $short client
sign mailonly inter "/CN=mail.example" $short mail
sign md5leaf inter "/CN=md5.example" $short leaf -md md5
sign r1023 inter "/CN=r1023.example" $short leaf
sign r1024 inter "/CN=r1024.example" $short leaf
sign nosan inter "/CN=nosan.example" $short nosan
sign long inter "/CN=$(printf '%061d' 0 | tr 0 n)" $short leaf
sign nocn inter "/O=No Common Name" $short leaf
# A root whose signature only OpenSSL itself checks.
openssl req -x509 -new -key ed448root.key -subj "/CN=Ed448 Root" -days 7300 -out ed448root.pem
for pem in *.pem; do bg openssl x509 -in $pem -outform der -out ${pem%.pem}.der; done
join
openssl x509 -in root.pem -trustout -addtrust serverAuth -out root.trusted
openssl req -in leaf.csr -outform DER -out leaf.csr.der
# DER that people hand over in place of a certificate: a private key and a
# PKCS #7 bundle.
openssl pkey -in leaf.key -outform DER -out leaf.key.der
openssl crl2pkcs7 -nocrl -certfile inter.pem -certfile root.pem -outform DER -out bundle.p7b
