/*
 * Feeds one hosts text to HostsAddresses and checks, name by name, which addresses come back and
 * in what order.
 */
#include "internal/adapter/dns/hosts.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::dns {
namespace {

TEST(HostsAddresses, ReadsLinesAsTheFilesSourceDoes) {
  const std::string text =
      "127.0.0.1 localhost\n"
      "# 10.0.0.1 svc.bench.test\n"
      "127.0.0.11\tother svc.bench.test # pinned\n"
      "not-an-address svc.bench.test\n"
      "0:0::1 SVC.Bench.Test.\n"
      "127.0.0.11 svc.bench.test\n"
      "127.0.0.12 svc.bench.testing\n"
      "127.0.0.13";
  struct Case {
    const char* name;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases{
      {"svc.bench.test", {"127.0.0.11", "::1"}},
      {"svc.bench.test.", {"127.0.0.11", "::1"}},
      {"localhost", {"127.0.0.1"}},
      {"absent.bench.test", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(HostsAddresses(text, c.name), c.want) << c.name;
}

}  // namespace
}  // namespace vantrel::adapter::dns
