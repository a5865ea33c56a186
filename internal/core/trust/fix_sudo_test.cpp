// The elevated append as a person would run it: the offered line, with the
// certificate's path put in, through sh and the real sudo, on a copy of a
// bundle outside this account's files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "internal/core/trust/fix.hpp"

namespace vantrel::core::trust {
namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FixSudo, TheElevatedAppendAppendsOnce) {
  // With -n, sudo fails instead of prompting, so a machine that wants a password skips the test
  // rather than waiting for input.
  if (::access("/usr/bin/sudo", X_OK) != 0 || std::system("sudo -n true 2>/dev/null") != 0) {
    GTEST_SKIP() << "sudo cannot run here without a password";
  }
  char tmpl[] = "/tmp/vantrel-fix-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  const std::string bundle = "-----BEGIN CERTIFICATE-----\nQQ==\n-----END CERTIFICATE-----\n";
  const std::string certificate = "-----BEGIN CERTIFICATE-----\nQg==\n-----END CERTIFICATE-----\n";
  // The space in the name breaks the command unless the path is quoted. The unnamed stream closes
  // at the end of the statement, so the bytes are on disk before the shell reads them.
  std::ofstream(dir / "ca bundle.crt", std::ios::binary) << bundle;
  std::ofstream(dir / "new.pem", std::ios::binary) << certificate;

  report::TrustStore row;
  row.Runtime = "curl";
  row.Instance = "/usr/bin/curl";
  row.StoreForm = report::StoreForm::File;
  row.StorePath = (dir / "ca bundle.crt").string();
  row.FileEnd = report::FileEnd::Newline;
  row.TrustsPresentedChain = false;
  row.TrustFailure = report::TrustFailure::UnknownAuthority;
  // The home given does not contain the temporary folder, which is what makes the fix an elevated
  // one.
  const Remedy r = FixFor(row, true, false, Machine{"linux", "/home/nobody-here", ""});
  ASSERT_TRUE(r.fix);
  ASSERT_TRUE(r.fix->RequiresElevation);
  std::string command = r.fix->Command;
  const std::string placeholder = "<certificate.pem>";
  // The path lands inside the quotes already around the placeholder.
  command.replace(command.find(placeholder), placeholder.size(), (dir / "new.pem").string());

  // Running the line from a script keeps its own quotes out of the string handed to std::system.
  std::ofstream(dir / "fix.sh", std::ios::binary) << command << "\n";

  EXPECT_EQ(std::system(("/bin/sh '" + (dir / "fix.sh").string() + "'").c_str()), 0) << command;
  // Exact equality catches a second append as well as a lost original.
  EXPECT_EQ(Slurp(dir / "ca bundle.crt"), bundle + certificate) << command;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantrel::core::trust
