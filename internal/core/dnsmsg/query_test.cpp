/*
 * Pins the exact bytes of a question and the wording of its refusals, then the two header readers.
 * Names go through EncodableName and Query side by side, because both report the error of the same
 * encoder. The header tests use a whole header of 12 bytes, and its first 11 as the bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/core/dnsmsg/dnsmsg.hpp"

namespace vantrel::core::dnsmsg {
namespace {

TEST(dnsmsgQuery, WritesTheHeaderNameTypeAndClass) {
  auto q = Query(0xBEEF, "example.com", AAAA);
  ASSERT_TRUE(q) << q.error().Message();
  // 12 header bytes, 13 for the name (1+7, 1+3 and the closing zero) and 4 for type and class make
  // 29. Type 28 is AAAA.
  const std::vector<std::uint8_t> want{0xBE, 0xEF, 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0,
                                       7,    'e',  'x',  'a',  'm', 'p', 'l', 'e', 3, 'c', 'o', 'm', 0,
                                       0,    28,   0,    1};
  EXPECT_EQ(*q, want);
  EXPECT_EQ(q->size(), 29u);

  // A trailing dot adds no label, so both spellings give the same bytes.
  auto dotted = Query(0xBEEF, "example.com.", AAAA);
  ASSERT_TRUE(dotted);
  EXPECT_EQ(*dotted, *q);
  // Letters go out as given.
  auto upper = Query(1, "EXample.com", A);
  ASSERT_TRUE(upper);
  // Byte 12 is the length of the first label, so its first letter is at 13.
  EXPECT_EQ((*upper)[13], 'E');
}

TEST(dnsmsgQuery, RefusesTypesItCannotReadBack) {
  auto q = Query(1, "example.com", Type{5});
  ASSERT_FALSE(q);
  EXPECT_EQ(q.error().Message(),
            "TYPE5 is not a record type this program knows how to read back, so it will not ask for it");
  EXPECT_EQ(Type{28}.String(), "AAAA");
  EXPECT_FALSE(Type{0}.Valid());
}

TEST(dnsmsgEncodableName, BoundsAndEmptyLabels) {
  const std::string l63(63, 'a');
  const std::string l61(61, 'c');
  // Three labels of 63 and one of 61 encode to 3*64 + 62 + 1 = 255 bytes.
  const std::string n255 = l63 + "." + l63 + "." + l63 + "." + l61;
  // One more letter makes the last label 62 long, still under 63, so the total of 256 is what gets
  // refused.
  const std::string n256 = n255 + "c";
  struct Case {
    std::string name;
    std::string refusal;  // empty when accepted
  };
  const std::vector<Case> cases{
      {"example.com", ""},
      {"example.com.", ""},
      {l63 + ".test", ""},
      {n255, ""},
      {n255 + ".", ""},
      {"", "an empty name cannot be asked about"},
      {".", "an empty name cannot be asked about"},
      {"a..b", "\"a..b\" has an empty label, so it is not a name a resolver would accept"},
      {".a", "\".a\" has an empty label, so it is not a name a resolver would accept"},
      {"a..", "\"a..\" has an empty label, so it is not a name a resolver would accept"},
      {l63 + "a.test", "\"" + l63 + "a.test\" has a label of 64 bytes and 63 is the most a name may carry"},
      {n256, "\"" + n256 + "\" encodes to 256 bytes and 255 is the most a name may carry"},
      // The first offending label decides.
      {"a.." + l63 + "b", "\"a.." + l63 + "b\" has an empty label, so it is not a name a resolver would accept"},
      {"x\ny..", "\"x\\ny..\" has an empty label, so it is not a name a resolver would accept"},
  };
  for (const Case& c : cases) {
    base::Error err = EncodableName(c.name);
    EXPECT_EQ(err.Message(), c.refusal) << c.name;
    auto q = Query(7, c.name, A);
    // An accepted name compares as an empty string, so one expected text serves both outcomes.
    EXPECT_EQ(q ? std::string() : q.error().Message(), c.refusal) << c.name;
  }
}

TEST(dnsmsgID, NeedsAWholeHeader) {
  const std::vector<std::uint8_t> header{0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ID(header), 0x1234);
  EXPECT_EQ(ID(std::span(header).first(11)), std::nullopt);
}

TEST(dnsmsgTruncated, ReadsTheFlagOfAWholeHeader) {
  std::vector<std::uint8_t> header{0x12, 0x34, 0x83, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(Truncated(header));
  EXPECT_FALSE(Truncated(std::span(header).first(11)));
  // 0x83 and 0x81 differ in bit 0x02 alone, the truncation flag.
  header[2] = 0x81;
  EXPECT_FALSE(Truncated(header));
}

}  // namespace
}  // namespace vantrel::core::dnsmsg
