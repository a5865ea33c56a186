#include "internal/base/base64.hpp"

#include <gtest/gtest.h>

namespace vantrel::base {
namespace {

TEST(Base64, StrictStandardDecoding) {
  struct Case {
    std::string text;
    std::string want;  // the bytes, or "error: " and the message
  };
  const Case cases[] = {
      {"", ""},
      {"Zm9v", "foo"},
      {"Zm8=", "fo"},
      {"Zg==", "f"},
      {"Zm9vYmFy", "foobar"},
      {"+/+/", "\xfb\xff\xbf"},
      // Line breaks anywhere are skipped.
      {"Zm9v\nYmFy", "foobar"},
      {"Z\r\nm9\nvYg==\r\n", "foob"},
      // Padding is required.
      {"Zg", "error: illegal base64 data at input byte 2"},
      {"Zm8", "error: illegal base64 data at input byte 3"},
      {"Zg=", "error: illegal base64 data at input byte 3"},
      // The bits that carry no data must be zero.
      {"Zh==", "error: illegal base64 data at input byte 1"},
      {"Zm9=", "error: illegal base64 data at input byte 2"},
      // Padding ends the text, and comes only after two characters.
      {"Zg==Zg==", "error: illegal base64 data at input byte 4"},
      {"Zg=a", "error: illegal base64 data at input byte 3"},
      {"Z===", "error: illegal base64 data at input byte 1"},
      {"====", "error: illegal base64 data at input byte 0"},
      // Nothing outside the standard alphabet.
      {"Zm 9v", "error: illegal base64 data at input byte 2"},
      {"-_8=", "error: illegal base64 data at input byte 0"},
      {"Zm9v\t", "error: illegal base64 data at input byte 4"},
  };
  for (const Case& c : cases) {
    auto got = DecodeBase64Strict(c.text);
    EXPECT_EQ(got ? *got : "error: " + got.error().Message(), c.want) << c.text;
  }
}

TEST(Base64, EveryForm) {
  const Base64Form standardBare{.url = false, .padded = false, .strict = true};
  const Base64Form urlBare{.url = true, .padded = false, .strict = true};
  const Base64Form urlLoose{.url = true, .padded = false, .strict = false};
  const Base64Form urlPadded{.url = true, .padded = true, .strict = true};
  struct Case {
    std::string text;
    Base64Form form;
    std::string want;  // the bytes, or "error at " and the offset
  };
  const Case cases[] = {
      {"Zg", standardBare, "f"},
      {"Zm8", standardBare, "fo"},
      {"Zg==", standardBare, "error at 2"},
      {"-_8", urlBare, "\xfb\xff"},
      {"+/8", urlBare, "error at 0"},
      {"-_8=", urlPadded, "\xfb\xff"},
      {"-_8", urlPadded, "error at 3"},
      // A length of one more than a multiple of four stops at its last
      // character, whichever reading.
      {"abcde", urlBare, "error at 4"},
      {"abcde", urlLoose, "error at 4"},
      // Bits below the last byte: refused when strict, dropped when not.
      {"Zh", urlBare, "error at 1"},
      {"Zh", urlLoose, "f"},
      {"Zm9", urlBare, "error at 2"},
      {"Zm9", urlLoose, "fo"},
      {"Zm9v", urlLoose, "foo"},
      {"", urlBare, ""},
  };
  for (const Case& c : cases) {
    auto got = DecodeBase64(c.text, c.form);
    std::string shown = got ? *got : "error at " + std::to_string(As<Base64Fault>(got.error())->Offset);
    EXPECT_EQ(shown, c.want) << c.text;
  }
}

TEST(Base64, LooseBitsOnlyWhereAsked) {
  // "Zh==" and "Zm9=" carry stray bits below their last byte.
  const Base64Form loose{.strict = false};
  EXPECT_EQ(DecodeBase64("Zh==", loose).value_or("error"), "f");
  EXPECT_EQ(DecodeBase64("Zm9=", loose).value_or("error"), "fo");
  EXPECT_FALSE(DecodeBase64Strict("Zh=="));
  // Everything else stays as strict.
  EXPECT_FALSE(DecodeBase64("Zg", loose));
  EXPECT_FALSE(DecodeBase64("Zm 9v", loose));
}

TEST(Base64, EncodingPadsAndRoundTrips) {
  const struct {
    std::string_view in, out;
  } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {std::string_view("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBase64(c.in), c.out) << c.in;
    EXPECT_EQ(DecodeBase64Strict(c.out).value(), c.in);
  }
}

}  // namespace
}  // namespace vantrel::base
