/*
 * Checks the line protocol from both ends: LineReader cuts a byte stream into lines under a limit,
 * and Encode with its matching decoder turns records into JSON and back. Trickle feeds the reader
 * from a string in steps of a chosen size, so that a line can arrive in pieces or outgrow the
 * buffer. The record tests compare some encoded text exactly, and decode hand-written lines as
 * well as encoded ones.
 */
#include "internal/adapter/pac/wire.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel::adapter::pac {
namespace {

// Hands out its text a few bytes at a time, as a pipe may.
class Trickle final : public file::Stream {
 public:
  explicit Trickle(std::string text, std::size_t step = 3) : text_(std::move(text)), step_(step) {}
  file::ReadResult Read(std::span<char> buf) override {
    // The smallest of the three wins, so at_ stops at the end of the text. From then on n is 0,
    // and a count of 0 without an error is how the reader learns that the input has ended.
    const std::size_t n = std::min({step_, buf.size(), text_.size() - at_});
    std::copy_n(text_.data() + at_, n, buf.data());
    at_ += n;
    return {n, {}};
  }
  base::Error Close() override { return {}; }

 private:
  std::string text_;
  std::size_t step_, at_ = 0;
};

TEST(PACWire, ReadLineLimits) {
  // The second line has 11 bytes, one more than the limit of 10. The later cases start with fresh
  // readers instead of going on after that failure.
  Trickle in(std::string(10, 'a') + "\n" + std::string(11, 'b') + "\nlast\nhalf");
  LineReader r(in);
  EXPECT_EQ(r.ReadLine(10).value(), std::string(10, 'a'));  // exactly the limit
  const auto too_long = r.ReadLine(10);
  ASSERT_FALSE(too_long);
  EXPECT_TRUE(base::Is(too_long.error(), errLineTooLong));

  Trickle rest("last\nhalf");
  LineReader r2(rest);
  EXPECT_EQ(r2.ReadLine(10).value(), "last");
  // The four bytes of "half" are there but no line feed follows, so this end differs from that of
  // the empty input below.
  EXPECT_TRUE(base::Is(r2.ReadLine(10).error(), errUnexpectedEnd));
  Trickle none("");
  LineReader r3(none);
  EXPECT_TRUE(base::Is(r3.ReadLine(10).error(), errEndOfInput));
}

TEST(PACWire, LinesAcrossTheBuffer) {
  // 100000 bytes do not fit the reader's buffer of 65536, so the line has to be put together from
  // several fills. The step of 70000 is larger than the buffer too, so the span offered sets the
  // size of a read, and "next" must survive in what was read past the first line feed.
  const std::string big(100000, 'x');
  Trickle in(big + "\nnext\n", 70000);
  LineReader r(in);
  EXPECT_EQ(r.ReadLine(lineLimit).value(), big);
  EXPECT_EQ(r.ReadLine(lineLimit).value(), "next");
}

TEST(PACWire, RequestRoundTripKeepsLargeNumbersExact) {
  Request q;
  q.protocol = 1;
  q.program = "0.3.0";
  // The length is given because the text holds a zero byte: nine characters and two raw bytes make
  // 11. Neither raw byte may be lost on the way through base64.
  q.source = std::string("function \xff\x00", 11);
  q.url = "http://a.example/";
  q.host = "a.example";
  q.budget_ns = 700000000;
  // This value and now_unix_ns lie above 2^53, where a double no longer holds every integer, so a
  // decoder going through floating point would change them.
  q.ceiling = std::numeric_limits<std::uint64_t>::max();
  q.max_source = 1 << 20;
  q.max_stack = 2000;
  q.max_lookups = 4;
  q.max_answer = 16384;
  q.max_directives = 64;
  q.resolver = true;
  q.clock = true;
  q.now_unix_ns = 1797681600123456789;
  const std::string line = Encode(q);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NE(line.find(R"("ceiling":18446744073709551615)"), std::string::npos) << line;
  const Request back = DecodeRequest(line).value();
  EXPECT_EQ(back.source, q.source);
  EXPECT_EQ(back.ceiling, q.ceiling);
  EXPECT_EQ(back.now_unix_ns, q.now_unix_ns);
  EXPECT_EQ(back.max_directives, 64);
  EXPECT_TRUE(back.resolver && back.clock);
}

TEST(PACWire, ReadingIsStrictAboutTypesOnly) {
  // What fails is a value of the wrong kind: text or a fraction for an integer, a negative number
  // for the unsigned ceiling, 1 for a boolean, or a line that is no JSON object.
  const struct {
    std::string_view line;
    bool ok;
  } cases[] = {
      {R"({"protocol":1,"program":"0.3.0","extra":[1,2]})", true},  // unknown keys ignored
      {R"({})", true},                                             // missing keys read as zero
      {R"({"protocol":"1"})", false},
      {R"({"protocol":1.5})", false},
      {R"({"source":"not base64!"})", false},
      {R"({"ceiling":-1})", false},
      {R"({"resolver":1})", false},
      {R"([])", false},
      {"not json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeRequest(c.line).has_value(), c.ok) << c.line;
}

TEST(PACWire, ChildLinesAndAnswers) {
  core::pac::Result r;
  r.Outcome = core::pac::Outcome::Answered;
  r.Raw = "PROXY a:1";
  r.UsedClock = true;
  r.Asked = std::vector<std::string>{"a.example"};
  ChildLine l;
  l.result = r;
  const std::string text = Encode(l);
  // Raw is a byte field and goes out as base64, while Asked stays plain text. Unanswered was not
  // set, yet it is written as [] and comes back as an empty list.
  EXPECT_EQ(text, R"({"result":{"outcome":"answered","raw":"UFJPWFkgYTox","detail":"","used_randomness":false,)"
                  R"("used_clock":true,"unanswered":[],"asked":["a.example"],"lookups_exhausted":false,)"
                  R"("lookups_failed":false}})");
  const ChildLine back = DecodeChildLine(text).value();
  ASSERT_TRUE(back.result);
  EXPECT_EQ(back.result->Raw, "PROXY a:1");
  EXPECT_EQ(back.result->Asked, r.Asked);
  EXPECT_EQ(back.result->Unanswered, std::vector<std::string>{});

  EXPECT_EQ(Encode(ChildLine{.lookup = "x.example"}), R"({"lookup":"x.example"})");
  EXPECT_EQ(Encode(ChildLine{.refused = "no"}), R"({"refused":"no"})");
  // The address list is written even when empty, the failure only when it has text.
  EXPECT_EQ(Encode(LookupAnswer{}), R"({"addresses":[]})");
  EXPECT_EQ(Encode(LookupAnswer{{}, "no such name"}), R"({"addresses":[],"failure":"no such name"})");
  const LookupAnswer a = DecodeLookupAnswer(R"({"addresses":null,"failure":"gone"})").value();
  EXPECT_TRUE(a.addresses.empty());
  EXPECT_EQ(a.failure, "gone");
  EXPECT_FALSE(DecodeLookupAnswer(R"({"addresses":[1]})"));
}

}  // namespace
}  // namespace vantrel::adapter::pac
