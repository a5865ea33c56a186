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
