#include "internal/adapter/probe/python/answer.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::probe::python {
namespace {

TEST(Decode, ReadsTheScriptsAnswer) {
  auto a = Decode(R"({"version": "3.13.0", "Executable": "/usr/bin/python3", "openssl": [3, 0, 0, 19, 0],
      "FLAGS": 557088, "cafile": "/etc/ssl/cert.pem", "dir_env": null, "dir_default": "/usr/lib/ssl/certs",
      "der": ["MAA=", "MAM\nCAQE=", null], "pip": null, "unknown": {"any": [1]}})");
  ASSERT_TRUE(a.has_value()) << a.error().Message();
  EXPECT_EQ(a->Version, "3.13.0");
  EXPECT_EQ(a->Executable, "/usr/bin/python3");
  EXPECT_EQ(a->OpenSSL, (std::vector<std::int64_t>{3, 0, 0, 19, 0}));
  EXPECT_EQ(a->Flags, 557088);
  EXPECT_EQ(a->CAFile, "/etc/ssl/cert.pem");
  EXPECT_FALSE(a->DirEnv.has_value());
  EXPECT_EQ(a->DirDefault, "/usr/lib/ssl/certs");
  EXPECT_EQ(a->DER, (std::vector<Der>{{0x30, 0x00}, {0x30, 0x03, 0x02, 0x01, 0x01}, {}}));
}

TEST(Decode, TellsNullAbsentAndZeroApart) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> flags;
    std::optional<std::string> cafile;
  };
  const Case cases[] = {
      {R"({})", std::nullopt, std::nullopt},
      {R"({"flags": null, "cafile": null})", std::nullopt, std::nullopt},
      {R"({"flags": 0, "cafile": ""})", 0, ""},
      // An exact name wins over another spelling, wherever it stands.
      {R"({"flags": 1, "Flags": 2})", 1, std::nullopt},
      {R"({"Flags": 2, "flags": 1})", 1, std::nullopt},
      {R"({"fLaGs": 2, "CaFiLe": "x"})", 2, "x"},
  };
  for (const Case& c : cases) {
    auto a = Decode(c.text);
    ASSERT_TRUE(a.has_value()) << c.text;
    EXPECT_EQ(a->Flags, c.flags) << c.text;
    EXPECT_EQ(a->CAFile, c.cafile) << c.text;
  }
}

TEST(Decode, SaysWhatDoesNotFit) {
  struct Case {
    std::string text, want;
  };
  const Case cases[] = {
      {"[1]", "it is an array, not an object"},
      {R"({"flags": "32"})", R"(its member "flags" is a string, not a whole number)"},
      {R"({"flags": 1.5})", R"(its member "flags" is 1.5, which is not a whole number)"},
      {R"({"version": 3})", R"(its member "version" is a number, not a string)"},
      {R"({"openssl": [3, "0"]})", R"(its member "openssl[1]" is a string, not a whole number)"},
      {R"({"der": "MAA="})", R"(its member "der" is a string, not an array)"},
  };
  for (const Case& c : cases) {
    auto a = Decode(c.text);
    ASSERT_FALSE(a.has_value()) << c.text;
    EXPECT_EQ(a.error().Message(), c.want);
  }
  EXPECT_TRUE(Decode(R"({"der": ["M A=="]})").error().Message().starts_with(R"(its member "der[0]" is not base64 text: )"));
  EXPECT_FALSE(Decode("Traceback (most recent call last):").has_value());
  EXPECT_FALSE(Decode(R"({"version": "3.13.0"} trailing)").has_value());
}

}  // namespace
}  // namespace vantrel::adapter::probe::python
