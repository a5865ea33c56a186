/*
 * Wraps stub probes with a resolver that knows a single link, and checks which rows gain a store
 * file and that a failing probe still fails.
 */
#include "internal/adapter/probe/store_file.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::probe {
namespace {

using core::report::TrustStore;

TrustStore Named(std::string path, std::string file = "") {
  TrustStore s;
  s.Runtime = "java";
  // Copied at this point because path is moved from on the next line.
  s.Instance = path;
  s.StorePath = std::move(path);
  s.StoreFile = std::move(file);
  return s;
}

TEST(ResolvingStoreFiles, EachPathLeadsToItsFile) {
  const file::Resolve resolve = [](const std::string& path) -> base::Result<std::string> {
    if (path == "/jvm/17/lib/security/cacerts") return std::string("/etc/ssl/certs/java/cacerts");
    return base::Fail(base::Error::New("no such file"));
  };
  // One row for each case: a link that is followed, a path that cannot be resolved and so stands
  // for itself, a file already set that has to survive, and no path, which leaves the file empty.
  const std::vector<TrustStore> given = {Named("/jvm/17/lib/security/cacerts"), Named("/opt/ca.pem"),
                                         Named("/a.pem", "/b.pem"), Named("")};
  const auto probe = ResolvingStoreFiles(
      [&](const base::Context&, const core::trust::Chain&) -> base::Result<std::vector<TrustStore>> { return given; },
      resolve);
  const auto rows = probe(base::Context::Background(), {});
  ASSERT_TRUE(rows);
  std::vector<std::string> files;
  for (const TrustStore& row : *rows) files.push_back(row.StoreFile);
  EXPECT_EQ(files, (std::vector<std::string>{"/etc/ssl/certs/java/cacerts", "/opt/ca.pem", "/b.pem", ""}));

  const auto failing = ResolvingStoreFiles(
      [](const base::Context&, const core::trust::Chain&) -> base::Result<std::vector<TrustStore>> {
        return base::Fail(base::Error::New("it could not run"));
      },
      resolve);
  EXPECT_FALSE(failing(base::Context::Background(), {}));
}

}  // namespace
}  // namespace vantrel::adapter::probe
