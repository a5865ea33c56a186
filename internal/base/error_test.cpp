/*
 * Checks that an empty error reads as none, that Is finds a sentinel through wraps and joins, and
 * As a payload through a wrap.
 */
#include "internal/base/error.hpp"

#include <gtest/gtest.h>

namespace vantrel::base {
namespace {

const Error kSentinel = Error::New("the sentinel");

struct Payload {
  int code;
};

TEST(Error, EmptyIsNoError) {
  Error e;
  EXPECT_FALSE(e);
  EXPECT_EQ(e.Message(), "");
  EXPECT_FALSE(Error::Join({Error{}, Error{}}));
}

TEST(Error, IsWalksCausesAndJoinedByIdentityNotText) {
  Error wrapped = Wrapf(kSentinel, "reading: {}", kSentinel);
  EXPECT_EQ(wrapped.Message(), "reading: the sentinel");
  EXPECT_TRUE(Is(wrapped, kSentinel));
  // Same text but a separate node, so no match.
  EXPECT_FALSE(Is(wrapped, Error::New("the sentinel")));
  Error joined = Error::Join({Error::New("first"), Error{}, wrapped});
  EXPECT_EQ(joined.Message(), "first\nreading: the sentinel");
  EXPECT_TRUE(Is(joined, kSentinel));
  // The empty error in the middle is dropped from the list as well.
  EXPECT_EQ(joined.Joined().size(), 2u);
}

TEST(Error, AsFindsTypedPayloadThroughWraps) {
  Error typed = Error::Typed("code 7", Payload{7});
  Error outer = Wrapf(typed, "outer: {}", typed);
  const Payload* p = As<Payload>(outer);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->code, 7);
  // The payload type must match exactly; Payload's int field does not count.
  EXPECT_EQ(As<int>(outer), nullptr);
}

}  // namespace
}  // namespace vantrel::base
