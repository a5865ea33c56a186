/*
 * Drives the name dialler against real loopback sockets, one listening and one merely bound, so
 * both outcomes of a connect can be seen without leaving the machine. The permission check passed
 * in records what it was asked, which shows that it sees the unresolved text.
 */
#include "internal/adapter/dial/by_name.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "internal/adapter/dial/loopback_test.hpp"
#include "internal/adapter/dial/socket.hpp"

namespace vantrel::adapter::dial {
namespace {

using testing::Loopback;

// "127.1" is no strict dotted quad, so it takes the lookup path; glibc reads
// it as a number and sends no query.
TEST(ByName, GuardsThePlaceAsWrittenThenDialsWhatItNames) {
  Loopback open(8);
  Loopback closed(Loopback::kClosed);
  struct Case {
    std::string address;
    bool permitted;
    bool connects;
    int errorNumber;  // of a NetworkFailure, 0 for none
  };
  // In order: a literal, a name that connects, the same name refused, and a name whose port is
  // bound but not listening, which the kernel answers with ECONNREFUSED.
  const std::vector<Case> cases = {
      {open.address, true, true, 0},
      {"127.1:" + std::to_string(open.port), true, true, 0},
      {"127.1:" + std::to_string(open.port), false, false, 0},
      {"127.1:" + std::to_string(closed.port), true, false, ECONNREFUSED},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    Dialer dial = ByName([&](std::string_view address) -> base::Error {
      asked.emplace_back(address);
      return c.permitted ? base::Error{} : Refused(address);
    });
    auto stream = dial(base::Context::Background(), c.address);
    EXPECT_EQ(asked, std::vector<std::string>{c.address});
    EXPECT_EQ(stream.has_value(), c.connects) << c.address;
    if (c.connects) {
      // The connection is taken off the queue afterwards, or the later cases would find it still
      // pending.
      EXPECT_TRUE(open.Pending()) << c.address;
      ::close(::accept(open.fd, nullptr, nullptr));
      continue;
    }
    EXPECT_FALSE(open.Pending()) << c.address;
    if (!c.permitted) {
      EXPECT_NE(base::As<Refusal>(stream.error()), nullptr);
    }
    const auto* failure = base::As<NetworkFailure>(stream.error());
    // A refusal carries no NetworkFailure, so it counts as 0 here.
    EXPECT_EQ(failure ? failure->error_number : 0, c.errorNumber) << stream.error().Message();
  }
}

TEST(ByName, RefusesWithoutACheckAndWithoutAPort) {
  // An empty check refuses before any dial, so port 1 is never tried.
  EXPECT_NE(base::As<Refusal>(ByName({})(base::Context::Background(), "127.0.0.1:1").error()),
            nullptr);
  auto noPort =
      ByName([](std::string_view) { return base::Error{}; })(base::Context::Background(), "proxy");
  ASSERT_FALSE(noPort);
  EXPECT_NE(noPort.error().Message().find("missing port"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::adapter::dial
