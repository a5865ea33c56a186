/*
 * Runs the release reader, the bundle search and the file-end helpers, mostly against an in-memory
 * tree, so the results do not depend on the machine's own /etc. A test fills a FakeFiles, takes a
 * Source from it and compares what the function makes of it. Paths absent from the tree answer as
 * missing, and paths listed as failing answer with the error given for them.
 */
#include "internal/adapter/probe/distribution.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/file_end.hpp"

namespace vantrel::adapter::probe {
namespace {

using testing::FakeFiles;

TEST(Distribution, ReadsTheIDOfTheFirstReleaseFile) {
  struct Case {
    std::string name, etc, lib, want;  // "-" for a file that does not exist
  };
  const Case cases[] = {
      {"debian", "PRETTY_NAME=\"Debian GNU/Linux 12\"\nID=debian\nVERSION_ID=\"12\"\n", "-", "debian"},
      {"quoted, spaced", "  ID=\"arch\"  \n", "-", "arch"},
      {"single quotes", "ID='opensuse-leap'\n", "-", "opensuse-leap"},
      {"last ID wins", "ID=one\nID=two\n", "-", "two"},
      {"ID_LIKE is another key", "ID_LIKE=debian\n", "-", "linux"},
      {"empty", "", "ID=fedora\n", "linux"},
      {"not a plain word", "ID=Debian\n", "-", "linux"},
      {"a lone quote stays", "ID=\"\n", "-", "linux"},
      {"only the second file", "-", "ID=alpine\n", "alpine"},
      {"neither", "-", "-", "linux"},
      {"an overlong line ends the reading", "ID=first\n" + std::string(65 * 1024, 'x') + "\nID=later\n", "-",
       "first"},
  };
  // A "-" leaves the path out of the tree, while an empty string puts an empty file there. The row
  // "empty" rests on that difference: the first file exists without an ID, so the answer is
  // "linux" and fedora in the second file is not reached.
  for (const Case& c : cases) {
    FakeFiles fs;
    if (c.etc != "-") fs.files["/etc/os-release"] = c.etc;
    if (c.lib != "-") fs.files["/usr/lib/os-release"] = c.lib;
    EXPECT_EQ(Distribution(fs.Source(), LinuxReleases()), c.want) << c.name;
  }
  // A first file that exists but cannot be opened ends the search too, so alpine in the second is
  // not reported.
  FakeFiles unreadable;
  unreadable.failing["/etc/os-release"] = base::Error::New("permission denied");
  unreadable.files["/usr/lib/os-release"] = "ID=alpine\n";
  EXPECT_EQ(Distribution(unreadable.Source(), LinuxReleases()), "linux");
}

TEST(FirstBundle, TheFirstThatExistsEvenWhenUnreadable) {
  // Files are added from the end of the list towards its start, so each new one must displace the
  // answer before it.
  FakeFiles fs;
  EXPECT_EQ(FirstBundle(fs.Source(), LinuxBundles()), std::nullopt);
  fs.files["/etc/ssl/cert.pem"] = "";
  EXPECT_EQ(FirstBundle(fs.Source(), LinuxBundles()), "/etc/ssl/cert.pem");
  fs.failing["/etc/pki/tls/certs/ca-bundle.crt"] = base::Error::New("permission denied");
  EXPECT_EQ(FirstBundle(fs.Source(), LinuxBundles()), "/etc/pki/tls/certs/ca-bundle.crt");
  fs.files["/etc/ssl/certs/ca-certificates.crt"] = "x";
  EXPECT_EQ(FirstBundle(fs.Source(), LinuxBundles()), "/etc/ssl/certs/ca-certificates.crt");
}

TEST(EndOf, LastByte) {
  using core::report::FileEnd;
  EXPECT_EQ(EndOf(""), FileEnd::Newline);
  EXPECT_EQ(EndOf("a\n"), FileEnd::Newline);
  // Only a line feed counts as a line end; a lone carriage return does not.
  EXPECT_EQ(EndOf("a\r"), FileEnd::NoNewline);
  EXPECT_EQ(EndOf("-----END CERTIFICATE-----"), FileEnd::NoNewline);
}

TEST(ReadEndOf, ThroughTheSource) {
  using core::report::FileEnd;
  FakeFiles fs;
  fs.files = {{"/empty", ""}, {"/lf", "a\n"}, {"/cr", "a\r"}};
  EXPECT_EQ(ReadEndOf(fs.Source(), "/empty"), FileEnd::Newline);
  EXPECT_EQ(ReadEndOf(fs.Source(), "/lf"), FileEnd::Newline);
  EXPECT_EQ(ReadEndOf(fs.Source(), "/cr"), FileEnd::NoNewline);
  // A missing file must stay apart from an empty one, which is Newline.
  EXPECT_EQ(ReadEndOf(fs.Source(), "/missing"), FileEnd::NotKnown);
}

TEST(SameOrInside, CleanedWithSlashes) {
  EXPECT_TRUE(SameOrInside("/opt/git/", "/opt/git"));
  // Both sides are cleaned first, here to /opt/git/bin and /opt/git.
  EXPECT_TRUE(SameOrInside("/opt/git/libexec/../bin", "/opt//git"));
  // A shared beginning is not enough: the next character must be a slash.
  EXPECT_FALSE(SameOrInside("/opt/gitlab", "/opt/git"));
  EXPECT_FALSE(SameOrInside("/opt", "/opt/git"));
}

}  // namespace
}  // namespace vantrel::adapter::probe
