/*
 * Builds the certificates the tests read by writing a shell script into a run folder and executing
 * it once, then serves the resulting files. Make takes a file lock, picks the folder, prunes old
 * ones and runs the script unless a marker file shows it already finished. Get keeps one such set
 * per process, and the remaining methods resolve names inside its folder. Failures are stored in
 * `error`, so a test has to check that before it uses any file.
 */
#include "internal/tool/certfacts/fixture_test.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "internal/tool/certfacts/certificate.hpp"

namespace vantrel::tool::certfacts::testing {
namespace {

// Every openssl call reads an empty configuration, so the machine's own
// cannot change what is made; bg runs a command beside the others, and join
// waits for all of them.
constexpr std::string_view kPreamble = R"SH(
set -e
: > empty.cnf
export OPENSSL_CONF="$PWD/empty.cnf"
pids=
bg() { "$@" & pids="$pids $!"; }
join() { for p in $pids; do wait $p; done; pids=; }
)SH";

// The steps run in layers with a join between them, because each layer reads files of the one
// before: keys, self-signed roots, issued certificates, then DER copies. With set -e, a failed
// background command makes its wait fail and ends the script. bigroot carries the public key from
// big.pub but is signed by fakeroot, which has the same name. That key's modulus is the digit C
// and 4999 more hexadecimal digits, 5000 * 4 = 20000 bits with the top bit set.
constexpr std::string_view kScript = R"SH(
rsa() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:$2 -out $1.key 2>/dev/null; }
ec() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:$2 -out $1.key; }
dsa() { openssl genpkey -genparam -algorithm DSA -pkeyopt dsa_paramgen_bits:1024 -out dsa.param
  openssl genpkey -paramfile dsa.param -out dsa.key; }
selfsigned() { name=$1; subject=$2; shift 2; openssl req -x509 -new -key $name.key -subj "$subject" -days 30 "$@" -out $name.pem; }
issue() { name=$1; ca=$2; subject=$3; shift 3
  openssl req -new -key $name.key -subj "$subject" -out $name.csr
  openssl x509 -req -in $name.csr -CA $ca.pem -CAkey $ca.key -set_serial 7 -days 90 "$@" -out $name.pem 2>/dev/null; }
# A 20000-bit RSA key is only a number here: nothing computes with it.
big() {
  cat > big.cnf <<EOT
asn1=SEQUENCE:spki
[spki]
alg=SEQUENCE:alg
key=BITWRAP,SEQUENCE:rsakey
[alg]
oid=OID:rsaEncryption
null=NULL
[rsakey]
n=INTEGER:0xC$(printf '%04999d' 0 | tr 0 5)
e=INTEGER:65537
EOT
  openssl asn1parse -genconf big.cnf -out big-spki.der -noout
  openssl pkey -pubin -inform der -in big-spki.der -out big.pub; }
x25519() { openssl genpkey -algorithm X25519 -out x25519.key
  openssl pkey -in x25519.key -pubout -outform der -out x25519-spki.der; }

bg rsa ca 2048; bg rsa r1023 1023; bg rsa r1024 1024; bg rsa r2047 2047
bg ec impostor P-256; bg ec leaf P-256; bg ec p384 P-384
bg openssl genpkey -algorithm ED25519 -out ed.key; bg dsa; bg big; bg x25519
bg openssl genpkey -algorithm ED448 -out ed448.key
bg openssl genpkey -algorithm RSA-PSS -pkeyopt rsa_keygen_bits:2048 -out rsapss.key
join
for name in pss pss20 fakeroot bigroot bigchild places; do cp ca.key $name.key; done

bg selfsigned ca "/C=US/O=Example Trust/CN=Example Root" -sha256 \
  -addext "basicConstraints=critical,CA:TRUE,pathlen:1" \
  -addext "keyUsage=critical,keyCertSign,cRLSign,digitalSignature"
# Same name as the root, another key of another kind.
bg selfsigned impostor "/C=US/O=Example Trust/CN=Example Root"
bg selfsigned r1023 "/CN=Weak 1023" -sha1
bg selfsigned r1024 "/CN=Weak 1024" -sha256
bg selfsigned ed "/O=Edwards/CN=Ed Root"
bg selfsigned p384 "/CN=P384 Root" -sha384
bg selfsigned dsa "/CN=DSA Root" -sha256
bg selfsigned pss "/CN=PSS Root" -sha256 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:32
bg selfsigned pss20 "/CN=PSS Odd Salt" -sha256 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:20
bg selfsigned fakeroot "/CN=Big Root"
bg selfsigned ed448 "/CN=Ed448 Root"
bg selfsigned rsapss "/CN=RSA-PSS Key Root"
join

cat > leaf.ext <<EOT
subjectAltName=DNS:www.example.test,DNS:example.test,IP:192.0.2.1,IP:2001:db8::1,email:ops@example.test,URI:https://example.test/
extendedKeyUsage=serverAuth,1.2.3.4,clientAuth
keyUsage=digitalSignature,keyAgreement
EOT
bg issue leaf ca "/CN=www.example.test" -sha256 -extfile leaf.ext
cat > places.ext <<EOT
subjectKeyIdentifier=none
authorityKeyIdentifier=none
authorityInfoAccess=OCSP;URI:http://ocsp.example.test/,caIssuers;URI:http://ca.example.test/root.crt,OCSP;email:ops@example.test
crlDistributionPoints=URI:http://crl.example.test/a.crl,DNS:crl.example.test,URI:ldap://crl.example.test/b
EOT
bg issue places ca "/CN=Places" -extfile places.ext
bg issue r2047 ca "/CN=Odd 2047" -md5
bg issue bigroot fakeroot "/CN=Big Root" -force_pubkey big.pub
bg issue bigchild fakeroot "/CN=Child of Big Root"
join

openssl req -x509 -new -key impostor.key -subj "/CN=Negative" -set_serial -300 -days 1 -out negative.pem
openssl req -x509 -new -key impostor.key -subj "/CN=Zero" -set_serial 0 -days 1 -out zero.pem
openssl req -in leaf.csr -outform der -out leaf-csr.der
openssl req -in leaf.csr -pubkey -noout | openssl pkey -pubin -outform der -out leaf-csr-spki.der
for pem in *.pem; do bg openssl x509 -in $pem -outform der -out ${pem%.pem}.der; done
# DER that people hand over in place of a certificate.
bg openssl pkey -in ed.key -outform der -out ed-pkcs8.der
bg openssl pkcs8 -topk8 -in ed.key -passout pass:x -outform der -out ed-pkcs8-encrypted.der
bg openssl crl2pkcs7 -nocrl -certfile ca.pem -outform der -out ca-pkcs7.der
bg openssl rsa -in ca.key -traditional -outform der -out ca-pkcs1.der 2>/dev/null
join
)SH";

}  // namespace

// ctest runs every test in a process of its own, so the certificates are
// made once per parent process (one ctest run) under a lock, and the
// folders of runs more than ten minutes old are removed.
Made Made::Make(std::string_view name, std::string_view script) {
  namespace fs = std::filesystem;
  Made m;
  const fs::path root = fs::path(VANTREL_BINARY_DIR) / "testdata" / name;
  std::error_code ignored;
  fs::create_directories(root, ignored);
  // The lock file sits beside the run folders and not in one, so removing a folder never removes
  // the lock. O_CLOEXEC keeps the shell and its background jobs from inheriting the descriptor,
  // which would hold the lock for as long as they live.
  const int lock = open((root / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) {
    m.error = "cannot lock " + root.string();
    return m;
  }
  // A death test's child process is told its parent's folder.
  const char* given = name == "certfacts" ? std::getenv("VANTREL_CERTFACTS_MADE") : nullptr;
  // Tests started by the same parent share its process id and so arrive at the same folder.
  const fs::path folder = given != nullptr ? fs::path(given) : root / fmt::format("run-{}", getppid());
  for (const auto& entry : fs::directory_iterator(root, ignored)) {
    // The prefix test spares the lock file, and the current folder is spared whatever its age.
    if (entry.path() != folder && entry.path().filename().string().starts_with("run-") &&
        entry.last_write_time(ignored) < fs::file_time_type::clock::now() - std::chrono::minutes(10)) {
      fs::remove_all(entry.path(), ignored);
    }
  }
  // Path and Run below build on this field, so it has to be set before the script is written or
  // its log is read.
  m.folder = folder.string();
  // The marker is created last and only if the script succeeded. A process that waited for the
  // lock finds it and skips the work; a folder left half made by a failed run is wiped and built
  // again.
  if (!fs::exists(folder / "made")) {
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // sh opens the file.
    std::ofstream(m.Path("make.sh")) << kPreamble << script;
    const std::string command = fmt::format("cd '{}' && sh make.sh > make.log 2>&1 && : > made", m.folder);
    if (std::system(command.c_str()) != 0) m.error = "making the certificates failed:\n" + m.Run("cat make.log");
  }
  // Closing the descriptor releases the lock, by which time the marker exists or the failure has
  // been recorded.
  close(lock);
  return m;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators copy every byte, white space included. A file that cannot be opened
  // gives an empty vector, not an error.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

const Made& Made::Get() {
  // A function-local static is initialised once per process, even when threads race to it; a
  // failed Make is kept too and not retried.
  static const Made made = Make("certfacts", kScript);
  return made;
}

std::string Made::Path(std::string_view file) const { return fmt::format("{}/{}", folder, file); }

Bytes Made::Der(std::string_view name) const { return ReadFile(Path(fmt::format("{}.der", name))); }

Bytes Made::SPKIOf(std::string_view name) const {
  // Files such as x25519-spki.der already hold the bare key structure and would not parse as a
  // certificate, so they are returned as read.
  if (name.ends_with("-spki")) return Der(name);
  auto certificate = ParseCertificate(Der(name));
  // A certificate that does not parse gives empty bytes.
  return certificate ? certificate->RawSubjectPublicKeyInfo : Bytes{};
}

std::string Made::Run(const std::string& command) const {
  // The command runs after a cd, so callers can name files such as ca.pem without a path.
  const std::string full = fmt::format("cd '{}' && OPENSSL_CONF='{}/empty.cnf' {}", folder, folder, command);
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buffer[4096];
  // fread returns 0 at the end of the output, and appending by count keeps any NUL bytes.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace vantrel::tool::certfacts::testing
