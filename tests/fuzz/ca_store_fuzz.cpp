// The platform's store as it lies on disk: the CA bundle (the input before
// its first NUL byte) and the files beside it in /etc/ssl/certs (each piece
// after it, named by turns as OpenSSL's hashed names and otherwise). The
// row names the bundle and is judged or says why not; the root of the
// presented chain trusts it from the bundle, or from a hashed file when the
// folder reads, and from a file of any other name changes nothing. A piece
// starting with byte 1 is a file that cannot be read. Weighed as a runtime reads the folder
// beside its bundle (every file, under small ceilings), a row refused for
// want of a signer is left undetermined when the folder holds the root.
#include <fmt/format.h>

#include "internal/adapter/probe/ca_directories.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/adapter/probe/systemstore/systemstore.hpp"
#include "internal/tool/certfacts/pem.hpp"
#include "tests/fuzz/trust_chain.hpp"

namespace probe = vantrel::adapter::probe;
using vantrel::core::report::TrustStore;
using vantrel::fuzz::Require;

namespace {

constexpr std::string_view kBundle = "/etc/ssl/certs/ca-certificates.crt";

TrustStore Row(const probe::testing::FakeFiles& files) {
  auto rows = probe::systemstore::Probe(files.Source(), files.Files(), [] { return probe::testing::kInside; })(
      vantrel::base::Context::Background(), vantrel::fuzz::Chain().chain);
  Require(rows.has_value() && rows->size() == 1, "the store gives one row");
  const TrustStore& row = rows->front();
  Require(row.Runtime == "system-store" && row.StorePath == kBundle, "the row names the bundle", row.StorePath);
  return row;
}

// The folder beside a bundle read as libcurl's runtimes read it, with
// ceilings low enough for the input to pass them.
void RequireWeighed(const probe::testing::FakeFiles& files, std::string_view bundle) {
  const probe::CADirectories dirs{{"/etc/ssl/certs"}, 6, 1 << 14};
  const probe::DirectorySentences say = probe::LibcurlDirectorySentences("CURL_CA_BUNDLE", "curl");
  TrustStore row;
  probe::Verify(row, bundle, vantrel::fuzz::Chain().chain, probe::testing::kInside);
  const bool unsigned_ = row.Refused() && row.TrustFailure == vantrel::core::report::TrustFailure::UnknownAuthority;
  probe::WeighDirectories(row, files.Source(), files.Files(), dirs, bundle, vantrel::fuzz::Chain().chain,
                          probe::testing::kInside, say);
  vantrel::fuzz::RequireJudged(row, SIZE_MAX);
  if (!unsigned_) return;
  probe::testing::FakeFiles planted = files;
  planted.files["/etc/ssl/certs/0-root.pem"] = vantrel::fuzz::Chain().made.root.pem();
  TrustStore again;
  probe::Verify(again, bundle, vantrel::fuzz::Chain().chain, probe::testing::kInside);
  probe::WeighDirectories(again, planted.Source(), planted.Files(), dirs, bundle, vantrel::fuzz::Chain().chain,
                          probe::testing::kInside, say);
  Require(!again.TrustsPresentedChain.has_value() && !again.NotAssessed.empty(),
          "a folder holding the root leaves a refusal undetermined", again.NotAssessed);
}

bool Same(const TrustStore& a, const TrustStore& b) {
  return a.TrustsPresentedChain == b.TrustsPresentedChain && a.NotAssessed == b.NotAssessed &&
         a.TrustAnchorCount == b.TrustAnchorCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [bundle, rest] = vantrel::fuzz::SplitAt(vantrel::fuzz::Text(data, size), '\0');
  probe::testing::FakeFiles files;
  files.files[std::string(kBundle)] = std::string(bundle);
  std::size_t blocks = vantrel::tool::certfacts::CertificateBlocks(bundle).size();
  bool unreadable = false;  // a hashed file that cannot be read stops the folder's reading
  for (int n = 0; !rest.empty(); ++n) {
    const auto [piece, after] = vantrel::fuzz::SplitAt(rest, '\0');
    const bool hashed = n % 2 == 0;
    const std::string path =
        hashed ? fmt::format("/etc/ssl/certs/{:08x}.0", n) : fmt::format("/etc/ssl/certs/cert{}.pem", n);
    if (piece.starts_with('\x01')) {
      unreadable = unreadable || hashed;
      files.failing[path] = vantrel::adapter::file::PathError{"read", path, EIO}.AsError();
    }
    files.files[path] = std::string(piece);
    if (hashed) blocks += vantrel::tool::certfacts::CertificateBlocks(piece).size();
    rest = after;
  }
  const TrustStore row = Row(files);
  vantrel::fuzz::RequireJudged(row, blocks);

  const std::string root = vantrel::fuzz::Chain().made.root.pem();
  probe::testing::FakeFiles other = files;
  other.files["/etc/ssl/certs/root.pem"] = root;
  Require(Same(Row(other), row), "a file not named by its hash changes nothing");
  std::vector<std::string> trusting{std::string(kBundle)};
  if (!unreadable) trusting.emplace_back("/etc/ssl/certs/ffffffff.0");
  for (const std::string& path : trusting) {
    probe::testing::FakeFiles planted = files;
    planted.files[path] = root + "\n" + planted.files[path];
    const TrustStore trusted = Row(planted);
    vantrel::fuzz::RequireJudged(trusted, blocks + 1);
    Require(trusted.TrustsPresentedChain == true, "the root in the bundle or a hashed file trusts the chain", path);
  }
  RequireWeighed(files, bundle);
  return 0;
}
