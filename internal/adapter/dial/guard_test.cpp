/*
 * Tests the guard with a real listener and with a counting fake dialler. The listener shows that a
 * refused address causes no connection at all, the fake that the inner dialler is called only
 * after permission. The permission check is also tested alone, with a recorder and without a set.
 */
#include "internal/adapter/dial/guard.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "internal/adapter/dial/tcp.hpp"

namespace vantrel::adapter::dial {
namespace {

using core::allowed::Reason;
using core::allowed::Targets;

// A listener on 127.0.0.1 that counts the connections that reached it.
class Listener {
 public:
  Listener() {
    // Non-blocking, so that accept in Accepts fails instead of waiting once the queue is empty.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the kernel pick a free one; getsockname then tells which.
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in), 0);
    EXPECT_EQ(::listen(fd_, 8), 0);
    socklen_t len = sizeof in;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&in), &len);
    address_ = "127.0.0.1:" + std::to_string(ntohs(in.sin_port));
  }
  ~Listener() { ::close(fd_); }
  const std::string& address() const { return address_; }
  // Accepts whatever has connected so far.
  int Accepts() {
    int count = 0;
    // Each accepted connection is closed and counted until accept returns -1. A second call counts
    // only what came since the first.
    for (int fd; (fd = ::accept(fd_, nullptr, nullptr)) >= 0; ++count) ::close(fd);
    return count;
  }

 private:
  int fd_ = -1;
  std::string address_;
};

// Allow returns an error, so EXPECT_FALSE here means that the place was accepted.
std::shared_ptr<Targets> SetWith(std::vector<std::pair<std::string, Reason>> places) {
  auto set = std::make_shared<Targets>();
  for (auto& [place, reason] : places) EXPECT_FALSE(set->Allow(place, reason));
  return set;
}

TEST(Guarded, RefusedPlaceNeverReachesTheNetwork) {
  Listener listener;
  // Same host but another port: permission is for the pair, not for the host alone.
  auto set = SetWith({{"127.0.0.1:1", Reason::Target}});
  Dialer dial = Guarded(DialTCP, set);
  auto refused = dial(base::Context::Background(), listener.address());
  ASSERT_FALSE(refused);
  const Refusal* refusal = base::As<Refusal>(refused.error());
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->address, listener.address());
  EXPECT_EQ(refused.error().Message(),
            "connecting to " + listener.address() +
                " was refused: it is not one of the places this run derived from the target, the addresses it "
                "resolved to, this machine's resolvers, the proxy, or the PAC file");
  // A loopback connect would already be in the queue by now, so zero means that none was
  // attempted.
  EXPECT_EQ(listener.Accepts(), 0);

  // Added later, the same place is dialled through the same guard.
  ASSERT_FALSE(set->Allow(listener.address(), Reason::ResolvedAddress));
  // The dialler was built before the place was added; it passes because the guard holds the same
  // set object.
  auto stream = dial(base::Context::Background(), listener.address());
  ASSERT_TRUE(stream) << stream.error().Message();
  EXPECT_EQ(listener.Accepts(), 1);
}

TEST(Guarded, InnerDiallerOnlyForPermittedPlaces) {
  int calls = 0;
  Dialer inner = [&](const base::Context&, std::string_view) -> base::Result<std::unique_ptr<Stream>> {
    ++calls;
    return base::Fail(base::Error::New("inner"));
  };
  // Allowed in mixed case and asked for below in lower case with a leading space: both spellings
  // must match.
  auto set = SetWith({{"Proxy.Corp:3128", Reason::Proxy}});
  EXPECT_FALSE(Guarded(inner, set)(base::Context::Background(), "other:3128"));
  EXPECT_EQ(calls, 0);
  auto passed = Guarded(inner, set)(base::Context::Background(), " proxy.corp:3128");
  ASSERT_FALSE(passed);
  // The fake's own error coming back shows that the call went through to it.
  EXPECT_EQ(passed.error().Message(), "inner");
  EXPECT_EQ(calls, 1);

  // With a null dialler, a permitted place gives the missing-dialler error and an outside one
  // still gives a Refusal.
  Dialer none = Guarded(nullptr, set);
  auto missing = none(base::Context::Background(), "proxy.corp:3128");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().Message(), "no dialler was supplied, so proxy.corp:3128 could not be reached");
  auto outside = none(base::Context::Background(), "other:1");
  ASSERT_FALSE(outside);
  EXPECT_NE(base::As<Refusal>(outside.error()), nullptr);
}

TEST(Permission, RecordHearsEveryDecisionBeforeTheAnswer) {
  std::vector<std::pair<std::string, bool>> heard;
  auto set = SetWith({{"10.0.0.1:53", Reason::Resolver}});
  MayReach may_reach = Permission(set, [&](std::string_view address, bool permitted) {
    heard.emplace_back(address, permitted);
  });
  // An empty error means permitted, hence EXPECT_FALSE for the allowed resolver and EXPECT_TRUE
  // for the other address.
  EXPECT_FALSE(may_reach("10.0.0.1:53"));
  EXPECT_TRUE(may_reach("10.0.0.2:53"));
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"10.0.0.1:53", true}, {"10.0.0.2:53", false}}));

  // No recorder is given either, so this also covers the empty default.
  MayReach without_set = Permission(nullptr);
  EXPECT_NE(base::As<Refusal>(without_set("10.0.0.1:53")), nullptr);
}

}  // namespace
}  // namespace vantrel::adapter::dial
