/*
 * Checks the size cap that Capped puts around a stream, and how ReadAll turns a stream into one
 * string or one error. The tests wrap an in-memory stream that counts the bytes it is asked for
 * and can attach an error to its end, so they see both what the cap hands out and how far it reads
 * ahead. The counter belongs to the test and is declared before the stream that points to it, so
 * it outlives that stream.
 */
#include "internal/adapter/file/stream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "internal/adapter/file/errors.hpp"

namespace vantrel::adapter::file {
namespace {

// Hands out its bytes and counts what it was asked for; `fail` comes with
// the last bytes.
class FakeStream final : public Stream {
 public:
  FakeStream(std::string bytes, std::size_t* asked, base::Error fail = {})
      : bytes_(std::move(bytes)), asked_(asked), fail_(std::move(fail)) {}
  ReadResult Read(std::span<char> buf) override {
    *asked_ += buf.size();
    std::size_t n = std::min(buf.size(), bytes_.size() - pos_);
    std::memcpy(buf.data(), bytes_.data() + pos_, n);
    pos_ += n;
    // The error rides with the read that reaches the end, not with the one after: "abc" read into
    // 16 bytes gives count 3 and `fail` together. Without a `fail`, the end shows as count 0 and
    // no error.
    return {n, pos_ == bytes_.size() ? fail_ : base::Error{}};
  }
  base::Error Close() override { return {}; }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  std::size_t* asked_;
  base::Error fail_;
};

TEST(Capped, ReadsAFileOfExactlyTheLimitWhole) {
  std::size_t asked = 0;
  // Ten bytes under a limit of 10: the look for an eleventh byte must find the end and not raise
  // TooLarge.
  StreamPtr s = Capped(std::make_unique<FakeStream>(std::string(10, 'x'), &asked), "f", 10);
  base::Result<std::string> all = ReadAll(*s);
  ASSERT_TRUE(all.has_value()) << all.error().Message();
  EXPECT_EQ(*all, std::string(10, 'x'));
}

TEST(Capped, OneBytePastTheLimitDeliversTheLimitThenFailsForEver) {
  std::size_t asked = 0;
  StreamPtr s =
      Capped(std::make_unique<FakeStream>(std::string(4096, 'x'), &asked), "big.json", 10);
  char buf[64];
  ReadResult r = s->Read(buf);
  EXPECT_EQ(r.count, 10u);
  ASSERT_TRUE(r.err);
  const TooLarge* tl = base::As<TooLarge>(r.err);
  ASSERT_NE(tl, nullptr);
  EXPECT_EQ(tl->Path, "big.json");
  EXPECT_EQ(tl->Limit, 10);
  EXPECT_EQ(r.err.Message(),
            "big.json is larger than the 10 bytes this may be read under, so it was not handed to "
            "a parser");
  // The inner stream was asked for one byte past the limit and no more.
  EXPECT_EQ(asked, 11u);
  // The failure has to stick without another visit to the inner stream, which is why `asked` stays
  // at 11.
  for (int i = 0; i < 2; ++i) {
    ReadResult again = s->Read(buf);
    EXPECT_EQ(again.count, 0u);
    EXPECT_NE(base::As<TooLarge>(again.err), nullptr);
  }
  EXPECT_EQ(asked, 11u);
}

TEST(Capped, SmallReadsCrossTheLimit) {
  std::size_t asked = 0;
  // 10 is not a multiple of 3, so the limit falls inside a buffer and not at its edge.
  StreamPtr s = Capped(std::make_unique<FakeStream>(std::string(11, 'x'), &asked), "f", 10);
  std::size_t delivered = 0;
  base::Error err;
  char buf[3];
  while (!err) {
    ReadResult r = s->Read(buf);
    delivered += r.count;
    err = r.err;
    // Count 0 without an error would leave `err` empty and keep this loop running for ever; the
    // assertion ends the test instead.
    ASSERT_TRUE(r.count > 0 || r.err) << "end reached without TooLarge";
  }
  EXPECT_EQ(delivered, 10u);
  EXPECT_NE(base::As<TooLarge>(err), nullptr);
}

TEST(Capped, InnerErrorsPassBelowTheLimitAndAreDroppedPastIt) {
  const base::Error broken = base::Error::New("disk on fire");
  {
    std::size_t asked = 0;
    StreamPtr s = Capped(std::make_unique<FakeStream>("abc", &asked, broken), "f", 10);
    char buf[16];
    ReadResult r = s->Read(buf);
    EXPECT_EQ(r.count, 3u);
    EXPECT_TRUE(base::Is(r.err, broken));
  }
  {
    std::size_t asked = 0;
    // Here the inner error comes with the eleventh byte, the very one that proves the content too
    // large, so TooLarge wins.
    StreamPtr s =
        Capped(std::make_unique<FakeStream>(std::string(11, 'x'), &asked, broken), "f", 10);
    char buf[16];
    ReadResult r = s->Read(buf);
    EXPECT_EQ(r.count, 10u);
    EXPECT_FALSE(base::Is(r.err, broken));
    EXPECT_NE(base::As<TooLarge>(r.err), nullptr);
  }
}

TEST(ReadAll, StopsAtTheFirstError) {
  std::size_t asked = 0;
  const base::Error broken = base::Error::New("gone");
  FakeStream s("partial", &asked, broken);
  // The error replaces the seven bytes that were delivered: the caller gets no partial content.
  base::Result<std::string> all = ReadAll(s);
  ASSERT_FALSE(all.has_value());
  EXPECT_TRUE(base::Is(all.error(), broken));
}

}  // namespace
}  // namespace vantrel::adapter::file
