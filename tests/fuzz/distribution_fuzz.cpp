// The distribution's own files: os-release (the input before its first NUL
// byte) names a plain lower-case ID or none, an ID line added last always
// wins, and no file at all is plain linux; the first place of the platform's
// bundle that is there is the bundle; the package database (the rest, as
// dpkg's file list and as apk's installed database) finds a file a record adds at its end, and a file it
// does not find is said in a sentence naming the database (rpm, asked in
// its place, knows the file when the input says anything).
#include "internal/adapter/probe/defer.hpp"
#include "internal/adapter/probe/distribution.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "tests/fuzz/property.hpp"

namespace probe = vantrel::adapter::probe;
using vantrel::fuzz::Require;

namespace {

constexpr std::size_t kLongestLine = 64 << 10;
constexpr std::string_view kPackage = "ca-certificates";
constexpr std::string_view kFile = "/etc/ssl/certs/ca-certificates.crt";

bool Overlong(std::string_view text) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end - start > kLongestLine) return true;
    start = end + 1;
  }
  return false;
}

std::string IDOf(std::string_view release) {
  probe::testing::FakeFiles files;
  files.files["/etc/os-release"] = std::string(release);
  return probe::Distribution(files.Source(), probe::LinuxReleases());
}

void RequireOwned(std::string_view database, std::string text, bool added) {
  probe::testing::FakeFiles files;
  files.files[database == "apk" ? "/lib/apk/db/installed" : "/var/lib/dpkg/info/ca-certificates.list"] =
      std::move(text);
  // rpm is asked instead, and knows the file when the input says anything.
  const probe::Runner rpm = [&text = files.files.begin()->second](const vantrel::base::Context&, const std::string&,
                                                                  const std::vector<std::string>&) {
    return vantrel::base::Result<probe::Output>(probe::Output{"", "", text.empty() ? 1 : 0, false});
  };
  const auto owned = probe::OwnedBy(vantrel::base::Context::Background(), probe::Ports{files.Source(), {}, rpm},
                                    std::string(database), std::string(kPackage), std::string(kFile));
  if (!owned) {
    vantrel::fuzz::RequireSentence(owned.error(), "a database that cannot be read says why");
    return;
  }
  if (added) Require(owned->Owned, "a file a record adds at the end is found", database);
  if (!owned->Owned) {
    Require(owned->Why.starts_with(std::string(database) + (database == "rpm" ? " -qf does not know " : " does not list ")),
            "a file not found is said", owned->Why);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [release, database] = vantrel::fuzz::SplitAt(vantrel::fuzz::Text(data, size), '\0');
  const std::string id = IDOf(release);
  if (id != "linux") {
    Require(id.size() <= 64 && id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-._") == std::string::npos,
            "an ID is a plain lower-case word", id);
    Require(release.find("ID=" + id) != std::string_view::npos || release.find("ID=\"" + id) != std::string_view::npos ||
                release.find("ID='" + id) != std::string_view::npos,
            "an ID is written in the file", id);
  }
  probe::testing::FakeFiles none;
  Require(probe::Distribution(none.Source(), probe::LinuxReleases()) == "linux", "no release file is plain linux");
  // The platform's bundle is the first of its places that is there.
  probe::testing::FakeFiles bundles;
  bundles.files["/etc/ssl/cert.pem"] = std::string(database);
  if (!release.empty()) bundles.files["/etc/pki/tls/cacert.pem"] = std::string(release);
  Require(probe::FirstBundle(bundles.Source(), probe::LinuxBundles()) ==
              (release.empty() ? "/etc/ssl/cert.pem" : "/etc/pki/tls/cacert.pem"),
          "the bundle is the first place that is there");
  Require(!probe::FirstBundle(none.Source(), probe::LinuxBundles()), "no bundle where there is none");
  const bool whole = !Overlong(release) && !Overlong(database);
  if (whole) Require(IDOf(std::string(release) + "\nID=debian\n") == "debian", "the last ID line wins", release);
  RequireOwned("dpkg", std::string(database), false);
  RequireOwned("dpkg", std::string(database) + "\n" + std::string(kFile) + "\n", whole);
  RequireOwned("apk", std::string(database), false);
  RequireOwned("rpm", std::string(database), false);
  RequireOwned("apk", std::string(database) + "\n\nP:ca-certificates\nF:etc/ssl/certs\nR:ca-certificates.crt\n", whole);
  return 0;
}
