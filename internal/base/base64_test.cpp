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

TEST(Base64, LooseBitsOnlyWhereAsked) {
  // "Zh==" and "Zm9=" carry stray bits below their last byte.
  EXPECT_EQ(DecodeBase64("Zh==").value_or("error"), "f");
  EXPECT_EQ(DecodeBase64("Zm9=").value_or("error"), "fo");
  EXPECT_FALSE(DecodeBase64Strict("Zh=="));
  // Everything else stays as strict.
  EXPECT_FALSE(DecodeBase64("Zg"));
  EXPECT_FALSE(DecodeBase64("Zm 9v"));
}

}  // namespace
}  // namespace vantrel::base
