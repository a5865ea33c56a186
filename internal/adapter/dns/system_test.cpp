/*
 * Checks how the platform lookup's outcomes are reported, without needing a resolver to answer. A
 * table feeds made-up errors to systemNoAnswer; the other tests run the real lookup with numeric
 * hosts, a flag that forbids queries, or a context already cancelled.
 */
#include "internal/adapter/dns/system.hpp"

#include <netdb.h>

#include <gtest/gtest.h>

#include "internal/adapter/dial/lookup_host.hpp"

namespace vantrel::adapter::dns {
namespace {

using core::report::NoAnswer;

// Carries the code as a typed payload, which is what systemNoAnswer looks at; the message plays no
// part.
base::Error lookupFailed(int code) { return base::Error::Typed("looking up failed", dial::LookupFailure{code, 0}); }

TEST(SystemNoAnswer, MapsHowTheLookupEnded) {
  struct Case {
    const char* what;
    base::Error err;
    NoAnswer want;
  };
  // Only the two codes for a missing name or address give the empty reason. A cancelled context
  // counts as a transport error, since the timeout is kept for a passed deadline.
  const std::vector<Case> cases{
      {"an answer", {}, NoAnswer()},
      {"no such name", lookupFailed(EAI_NONAME), NoAnswer()},
      {"no address of the kind", lookupFailed(EAI_NODATA), NoAnswer()},
      {"our deadline", base::Wrapf(base::DeadlineExceeded, "given up: {}", base::DeadlineExceeded), NoAnswer::Timeout},
      {"temporary failure", lookupFailed(EAI_AGAIN), NoAnswer::TransportError},
      {"permanent failure", lookupFailed(EAI_FAIL), NoAnswer::TransportError},
      {"system error", lookupFailed(EAI_SYSTEM), NoAnswer::TransportError},
      {"cancelled", base::Canceled, NoAnswer::TransportError},
      {"no thread", base::Error::New("no thread could be started for a lookup"), NoAnswer::TransportError},
  };
  for (const Case& c : cases) EXPECT_EQ(systemNoAnswer(c.err), c.want) << c.what;
}

// Numeric hosts and AI_NUMERICHOST never reach a resolver.
TEST(System, AsksThePlatformWithoutAQuery) {
  base::CancelScope scope = base::WithTimeout(base::Context::Background(), std::chrono::seconds(30));
  for (auto [host, text] : {std::pair{"127.0.0.1", "127.0.0.1"}, std::pair{"0:0::1", "::1"}}) {
    // System gets no source to open, so the hosts file is not consulted and From stays empty, even
    // for 127.0.0.1. The second pair also shows the address rewritten: 0:0::1 comes back as ::1.
    core::resolve::SystemAnswer a = System({})(scope.ctx(), host);
    EXPECT_TRUE(a.ViaPlatform);
    EXPECT_TRUE(a.NoAnswer.Empty()) << a.NoAnswer.String();
    EXPECT_EQ(a.Addresses, std::vector<std::string>{text});
    EXPECT_EQ(a.From, "");
  }
}

TEST(LookupHost, SaysWhyGetaddrinfoFailed) {
  base::CancelScope scope = base::WithTimeout(base::Context::Background(), std::chrono::seconds(30));
  // AI_NUMERICHOST makes getaddrinfo turn down a name that is not a numeric address, so the
  // failure is the same on any network.
  auto found = dial::LookupHost(scope.ctx(), "svc.example", {.flags = AI_NUMERICHOST});
  ASSERT_FALSE(found);
  const auto* failed = base::As<dial::LookupFailure>(found.error());
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->code, EAI_NONAME);
  // The expected text asks gai_strerror too, so the test does not depend on the C library's
  // wording.
  EXPECT_EQ(found.error().Message(), std::string("looking up \"svc.example\" failed: ") + ::gai_strerror(EAI_NONAME));
  EXPECT_EQ(systemNoAnswer(found.error()), NoAnswer());
}

TEST(LookupHost, AnEndedContextIsTheError) {
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  // Cancelled before the lookup starts: even a numeric host, which needs no query, must then give
  // the context's error.
  scope.Cancel();
  auto found = dial::LookupHost(scope.ctx(), "127.0.0.1");
  ASSERT_FALSE(found);
  EXPECT_TRUE(base::Is(found.error(), base::Canceled));
  EXPECT_EQ(found.error().Message(), "looking up \"127.0.0.1\" was given up: context canceled");
}

}  // namespace
}  // namespace vantrel::adapter::dns
