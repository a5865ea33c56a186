#include "internal/adapter/probe/defer.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/file/live.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"

namespace vantrel::adapter::probe {
namespace {

using testing::FakeFiles;

// Passed in as the opening of the reason, so expected texts are this, " - " and the reason.
constexpr const char* kSentence = "the bundle it reads is its build-time default";

// A pretend Linux system. The functions made by ports() hold a pointer to it, so they must not
// outlive it or be used after it is moved.
struct Machine {
  FakeFiles files;
  std::map<std::string, std::string> links;
  std::function<base::Result<Output>(const std::vector<std::string>&)> rpm;
  // Each command line given to the runner, program first, so a test can check what was asked and
  // how often.
  std::vector<std::vector<std::string>> ran;

  Ports ports() {
    return Ports{
        files.Source(),
        [this](const std::string& path) -> base::Result<std::string> {
          auto it = links.find(path);
          // A path without an entry resolves to itself, so resolving does not fail on this
          // machine.
          return it == links.end() ? path : it->second;
        },
        [this](const base::Context&, const std::string& exe, const std::vector<std::string>& args) {
          std::vector<std::string> line{exe};
          line.insert(line.end(), args.begin(), args.end());
          ran.push_back(line);
          // With no rpm function set the runner fails, which stands for a command that could not
          // be run.
          return rpm ? rpm(args)
                     : base::Result<Output>(base::Fail(base::Error::New("no rpm here")));
        },
    };
  }

  // Starts from a new row, so a test can change the machine and ask again without an earlier
  // result showing through.
  core::report::TrustStore defer(const std::string& executable,
                                 const Builds& builds = LibcurlBuilds()) {
    core::report::TrustStore row;
    DeferToThePlatform(base::Context::Background(), row, ports(), builds, executable, "curl",
                       kSentence);
    return row;
  }
};

// Meets each condition for /usr/bin/curl: a known ID, a package list that holds the binary, and a
// bundle at the path Debian's build reads. The cases below each break one of them.
Machine debian() {
  Machine m;
  m.files.files = {{"/etc/os-release", "PRETTY_NAME=\"Debian\"\nID=debian\n"},
                   {"/var/lib/dpkg/info/curl.list", "/.\n/usr\n/usr/bin\n/usr/bin/curl\n"},
                   {"/etc/ssl/certs/ca-certificates.crt", "-----BEGIN CERTIFICATE-----\n"}};
  return m;
}

TEST(DeferToThePlatform, DistributionsOwnBuildDefers) {
  Machine m = debian();
  auto row = m.defer("/usr/bin/curl");
  ASSERT_TRUE(row.DefersTo);
  EXPECT_EQ(row.DefersTo->Runtime, "system-store");
  EXPECT_EQ(row.DefersTo->Instance, "debian");
  EXPECT_EQ(row.NotAssessed,
            "this is debian's own build, and it reads the bundle system-store debian judges");

  // Owned only under the path its link resolves to.
  m.links["/bin/curl"] = "/usr/bin/curl";
  EXPECT_TRUE(m.defer("/bin/curl").DefersTo);
}

TEST(DeferToThePlatform, Reasons) {
  // The cases follow the order of the checks in whyNot, as an earlier failure would hide a later
  // one. The expected reasons are complete, so a change of wording there has to be made here too.
  struct Case {
    const char* name;
    std::function<void(Machine&)> change;
    std::string executable;
    std::string reason;
  } cases[] = {
      {"unknown distribution", [](Machine& m) { m.files.files["/etc/os-release"] = "ID=arch\n"; },
       "/usr/bin/curl",
       "which file that is, this program knows only for the packages of almalinux, alpine, centos, "
       "debian, fedora, "
       "rhel, rocky and ubuntu, and this distribution is \"arch\""},
      {"no release file", [](Machine& m) { m.files.files.erase("/etc/os-release"); },
       "/usr/bin/curl",
       "which file that is, this program knows only for the packages of almalinux, alpine, centos, "
       "debian, fedora, "
       "rhel, rocky and ubuntu, and this distribution is \"linux\""},
      {"no executable", [](Machine&) {}, "",
       "no curl binary was found for this install, so whether it is debian's own build was not "
       "established"},
      {"not the package's file", [](Machine&) {}, "/usr/local/bin/curl",
       "dpkg does not list /usr/local/bin/curl among the files of the curl package, so it is not "
       "known to be debian's "
       "own build"},
      {"no package list", [](Machine& m) { m.files.files.erase("/var/lib/dpkg/info/curl.list"); },
       "/usr/bin/curl",
       "dpkg does not list /usr/bin/curl among the files of the curl package, so it is not known "
       "to be debian's own "
       "build"},
      {"list unreadable",
       [](Machine& m) {
         // An unreadable list is an error and not a "no", so the reason says "was not established"
         // where an absent list says "does not list".
         m.files.failing["/var/lib/dpkg/info/curl.list"] = base::Error::New("it broke");
       },
       "/usr/bin/curl",
       "whether /usr/bin/curl is debian's own build was not established: it broke"},
      {"overlong line",
       [](Machine& m) { m.files.files["/var/lib/dpkg/info/curl.list"] = std::string(70000, 'x'); },
       "/usr/bin/curl",
       "whether /usr/bin/curl is debian's own build was not established: "
       "/var/lib/dpkg/info/curl.list holds a line "
       "longer than 65536 bytes"},
      {"no store bundle",
       [](Machine& m) { m.files.files.erase("/etc/ssl/certs/ca-certificates.crt"); },
       "/usr/bin/curl",
       "debian's packages are built to read /etc/ssl/certs/ca-certificates.crt, and no CA bundle "
       "is at any of the "
       "places the platform's own store is looked for"},
      {"another store bundle",
       [](Machine& m) {
         // /etc/ssl/cert.pem comes last among the platform's bundles, so it is chosen only once
         // the earlier one is gone. Its content does not matter, because the store is found by
         // opening it and compared by path.
         m.files.files.erase("/etc/ssl/certs/ca-certificates.crt");
         m.files.files["/etc/ssl/cert.pem"] = "x";
       },
       "/usr/bin/curl",
       "debian's packages are built to read /etc/ssl/certs/ca-certificates.crt, and the platform's "
       "own store here is "
       "/etc/ssl/cert.pem, which is not the same file as /etc/ssl/certs/ca-certificates.crt"},
  };
  for (const Case& c : cases) {
    // A new machine for each case keeps one change from leaking into the next.
    Machine m = debian();
    c.change(m);
    auto row = m.defer(c.executable);
    EXPECT_FALSE(row.DefersTo) << c.name;
    EXPECT_EQ(row.NotAssessed, std::string(kSentence) + " - " + c.reason) << c.name;
  }
}

TEST(DeferToThePlatform, RpmIsAskedThroughTheRunner) {
  Machine m;
  // The quotes around the ID must be stripped for the table lookup to find fedora.
  m.files.files = {{"/etc/os-release", "ID=\"fedora\"\n"},
                   {"/etc/ssl/certs/ca-certificates.crt", "x"}};
  // Fedora's compatibility link leads to the bundle its libcurl reads.
  m.links["/etc/ssl/certs/ca-certificates.crt"] =
      "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem";
  // The answer curl-8 with status 0 counts as owned by the curl package. The store found is
  // ca-certificates.crt, which is not in Fedora's list by name but resolves to tls-ca-bundle.pem,
  // the second entry, so the row defers.
  m.rpm = [](const std::vector<std::string>&) -> base::Result<Output> {
    return Output{"curl-8\n", "", 0, false};
  };
  auto row = m.defer("/usr/bin/curl");
  ASSERT_TRUE(row.DefersTo);
  EXPECT_EQ(row.DefersTo->Instance, "fedora");
  // One call is enough: /usr/bin/curl has no link here, so there is no second path to ask about.
  ASSERT_EQ(m.ran.size(), 1u);
  // The "--" ends the options, so a path starting with a dash is still taken as a file.
  EXPECT_EQ(m.ran[0], (std::vector<std::string>{"/usr/bin/rpm", "-qf", "--", "/usr/bin/curl"}));

  // Status 1 with no output is an answer, "not owned", and not a failure of the command.
  m.rpm = [](const std::vector<std::string>&) -> base::Result<Output> {
    return Output{"", "", 1, false};
  };
  EXPECT_EQ(m.defer("/usr/bin/curl").NotAssessed,
            std::string(kSentence) +
                " - rpm -qf does not know /usr/bin/curl as a file of any package, so it is not "
                "known to be fedora's "
                "own build");
  // Now the runner itself fails, and the reason changes from "not known to be" to "was not
  // established".
  m.rpm = nullptr;
  EXPECT_EQ(m.defer("/usr/bin/curl").NotAssessed,
            std::string(kSentence) +
                " - whether /usr/bin/curl is fedora's own build was not established: no rpm here");
  // Fedora ships no OpenSSL build in the table.
  EXPECT_NE(m.defer("/usr/bin/node", OpenSSLBuilds())
                .NotAssessed.find(
                    "packages of almalinux, alpine, centos, debian, rhel, rocky and ubuntu, and"),
            std::string::npos);
}

TEST(OwnedBy, ApkRecordsNameFolderAndFile) {
  Machine m;
  // Records are split by a blank line. P: names the package, F: a folder without its leading
  // slash, and R: a file in the folder last named. The last record ends without a newline, so
  // /bin/sh also tests the end of the text.
  m.files.files["/lib/apk/db/installed"] =
      "C:Q1abc=\nP:curl-doc\nF:usr/bin\nR:other\n\n"
      "C:Q1def=\nP:curl\nV:8.5.0-r0\nF:usr/share/man\nR:curl\nF:usr/bin\nR:curl\n\n"
      "P:busybox\nF:bin\nR:sh";
  const base::Context bg = base::Context::Background();
  // Package, folder and file must all agree. /usr/lib/curl fails on the folder, curl-doc fails
  // because R:curl stands in the next record, and /bin/sh fails for curl because busybox holds it.
  // The man path passes, as each F: line starts a new folder within the same record.
  struct Case {
    std::string package, path;
    bool owned;
  } cases[] = {{"curl", "/usr/bin/curl", true},  {"curl", "/usr/share/man/curl", true},
               {"curl", "/usr/lib/curl", false}, {"curl-doc", "/usr/bin/curl", false},
               {"busybox", "/bin/sh", true},     {"curl", "/bin/sh", false}};
  for (const Case& c : cases) {
    auto got = OwnedBy(bg, m.ports(), "apk", c.package, c.path);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Owned, c.owned) << c.package << " " << c.path;
  }
  auto no = OwnedBy(bg, m.ports(), "apk", "curl", "/usr/lib/curl");
  EXPECT_EQ(no->Why, "apk does not list /usr/lib/curl among the files of the curl package");
}

// This machine's own package database, as dpkg keeps it.
TEST(OwnedBy, RealDpkgList) {
  // The runner is left empty, so dpkg ownership has to be settled from files alone. The test needs
  // a machine where dpkg installed curl.
  const Ports live{file::LiveSource, file::LiveResolve, {}};
  auto curl = OwnedBy(base::Context::Background(), live, "dpkg", "curl", "/usr/bin/curl");
  ASSERT_TRUE(curl) << curl.error().Message();
  EXPECT_TRUE(curl->Owned);
  // A real file of another package, to show that existing on disk is not enough.
  auto other = OwnedBy(base::Context::Background(), live, "dpkg", "curl", "/usr/bin/env");
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->Owned);
}

}  // namespace
}  // namespace vantrel::adapter::probe
