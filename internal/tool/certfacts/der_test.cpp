/*
 * Pins down the DER reading rules with literal byte strings, each paired with the value or refusal
 * it must give. Read and Reader are checked first, on whole elements with tag and length. The OID,
 * boolean, bit string and integer decoders after them take content octets alone. Malformed, padded
 * or overlong encodings have to come back empty rather than as a best guess.
 */
#include "internal/tool/certfacts/der.hpp"

#include <gtest/gtest.h>

#include "internal/tool/certfacts/der_build_test.hpp"

namespace vantrel::tool::certfacts::der {
namespace {

using testing::build::Bytes;

TEST(DER, ReadsDefiniteMinimalLengthsOnly) {
  // 300 bytes of content do not fit a one-byte length, so the header is 04 82 01 2C: four octets,
  // which makes the whole element 304 bytes.
  const Bytes long_form = testing::build::TLV(0x04, Bytes(300, 7));
  auto element = Read(long_form);
  ASSERT_TRUE(element);
  EXPECT_EQ(element->content.size(), 300u);
  EXPECT_EQ(element->whole.size(), 304u);

  // Each entry breaks one rule. The two without a length octet, the empty input and the lone 0x30,
  // check that Read stops before reading past its input.
  const Bytes refused[] = {
      {},
      {0x30},
      {0x30, 0x80, 0x00, 0x00},        // indefinite length
      {0x04, 0x81, 0x01, 0x00},        // a long form for a short length
      {0x04, 0x82, 0x00, 0x01, 0x00},  // a leading zero length octet
      {0x04, 0x02, 0x00},              // runs past the end
      {0x1F, 0x21, 0x00},              // a high tag number
      {0x04, 0x85, 0x01, 0x00, 0x00, 0x00, 0x00},
  };
  for (const Bytes& bytes : refused) EXPECT_FALSE(Read(bytes)) << ::testing::PrintToString(bytes);
}

TEST(DER, ReaderStepsThroughContent) {
  const Bytes content = {0x02, 0x01, 0x05, 0x05, 0x00};
  Reader reader(content);
  // The first element is an INTEGER, so asking for NULL must leave the reader in place; the next
  // line still finds the INTEGER there.
  EXPECT_FALSE(reader.NextIf(kNull));  // no progress on a tag mismatch
  EXPECT_EQ(reader.NextIf(kInteger)->content.size(), 1u);
  EXPECT_TRUE(reader.NextIf(kNull));
  EXPECT_TRUE(reader.Done());
  EXPECT_FALSE(reader.Next());
}

TEST(DER, OIDText) {
  struct Case {
    Bytes content;
    std::optional<std::string> text;
  };
  // The first octets pack two arcs as 40 * first + second: 0x55 is 85, hence 2.5. The packed
  // number can itself span octets: 0x88 0x37 is 8 * 128 + 55 = 1079, and 1079 - 80 gives 2.999.
  const Case cases[] = {
      {{0x55, 0x1D, 0x11}, "2.5.29.17"},
      {{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x0B}, "1.2.840.113549.1.1.11"},
      {{0x00}, "0.0"},
      {{0x88, 0x37, 0x03}, "2.999.3"},
      {{}, std::nullopt},
      {{0x55, 0x86}, std::nullopt},        // ends inside an arc
      {{0x55, 0x80, 0x01}, std::nullopt},  // a padded arc
      {{0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, std::nullopt},  // over 64 bits
  };
  for (const Case& c : cases) EXPECT_EQ(OIDText(c.content), c.text) << ::testing::PrintToString(c.content);
}

TEST(DER, BooleanBitStringAndInteger) {
  EXPECT_EQ(Boolean(Bytes{0xFF}), true);
  EXPECT_EQ(Boolean(Bytes{0x00}), false);
  // DER has just two boolean encodings, so any other byte, no byte or two bytes are refused.
  for (const Bytes& bad : {Bytes{0x01}, Bytes{}, Bytes{0xFF, 0xFF}}) EXPECT_FALSE(Boolean(bad));

  struct BitCase {
    Bytes content;
    std::optional<std::size_t> bits;
  };
  // The first octet counts the unused low bits of the last byte, so 05 A0 holds 8 - 5 = 3 bits,
  // 101. Those unused bits must be zero, which is why A1 fails where A0 passes.
  const BitCase bit_cases[] = {
      {{0x00}, 0},
      {{0x07, 0x80}, 1},
      {{0x05, 0xA0}, 3},
      {{0x00, 0xFF, 0xFF}, 16},
      {{}, std::nullopt},
      {{0x08, 0x00}, std::nullopt},  // more than 7 unused bits
      {{0x01}, std::nullopt},        // unused bits and no byte
      {{0x05, 0xA1}, std::nullopt},  // an unused bit set
  };
  for (const BitCase& c : bit_cases) {
    auto read = ReadBitString(c.content);
    EXPECT_EQ(read ? std::optional(read->bits) : std::nullopt, c.bits) << ::testing::PrintToString(c.content);
  }
  const Bytes three{0x05, 0xA0};
  auto bits = ReadBitString(three);
  EXPECT_TRUE(bits->At(0));
  EXPECT_FALSE(bits->At(1));
  EXPECT_TRUE(bits->At(2));
  // An index past the three bits reads as false instead of touching memory beyond the content.
  EXPECT_FALSE(bits->At(8));

  struct IntCase {
    Bytes content;
    std::optional<std::int64_t> value;
  };
  // Contents are two's complement, so FF 7F is 65407 - 65536 = -129. A leading 00 or FF is allowed
  // only when the next byte's top bit would otherwise give the wrong sign: 00 80 is needed for
  // 128, while 00 7F is padding.
  const IntCase int_cases[] = {
      {{0x00}, 0},
      {{0x7F}, 127},
      {{0x00, 0x80}, 128},
      {{0xFF}, -1},
      {{0x80}, -128},
      {{0xFF, 0x7F}, -129},
      {{0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, INT64_MAX},
      {{0x80, 0, 0, 0, 0, 0, 0, 0}, INT64_MIN},
      {{0x00, 0x7F}, std::nullopt},  // not minimal
      {{0xFF, 0x80}, std::nullopt},
      {{0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},  // past 64 bits
      {{}, std::nullopt},
  };
  for (const IntCase& c : int_cases) EXPECT_EQ(Integer(c.content), c.value) << ::testing::PrintToString(c.content);
}

TEST(DER, SmallInteger) {
  EXPECT_EQ(SmallInteger(Bytes{0x20}), 32);
  EXPECT_EQ(SmallInteger(Bytes{0x00, 0x80}), 128);
  EXPECT_FALSE(SmallInteger(Bytes{0x00, 0x20}));  // not minimal
  EXPECT_FALSE(SmallInteger(Bytes{0xFF}));        // negative
  EXPECT_FALSE(SmallInteger(Bytes{}));
}

TEST(DER, MagnitudeOfAnInteger) {
  struct Case {
    Bytes content, magnitude;
  };
  // Negative values give their absolute value without a sign: FF 00 is -256, so the magnitude is
  // 01 00. Zero and empty content both give no bytes.
  const Case cases[] = {
      {{0x00}, {}},
      {{0x0A}, {0x0A}},
      {{0x00, 0x80}, {0x80}},  // the sign byte is not part of it
      {{0xFF}, {0x01}},        // -1
      {{0x80}, {0x80}},        // -128
      {{0xFF, 0x00}, {0x01, 0x00}},
      {{0x01, 0x02, 0x03}, {0x01, 0x02, 0x03}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Magnitude(c.content), c.magnitude) << ::testing::PrintToString(c.content);
}

}  // namespace
}  // namespace vantrel::tool::certfacts::der
