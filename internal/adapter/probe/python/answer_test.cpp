/*
 * These tests pin down how Decode reads the Python script's JSON: the plain members, pip's facts,
 * the difference between none and an empty or zero value, and the exact wording of its errors.
 * Texts are given inline, so no interpreter is started. The last two tests are tables whose
 * failures mostly print the JSON text they came from.
 */
#include "internal/adapter/probe/python/answer.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::probe::python {
namespace {

TEST(Decode, ReadsTheScriptsAnswer) {
  // Executable and FLAGS are spelled unlike the names Decode asks for, and the unknown member
  // holds nested values; neither may make the decoding fail.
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
  // The second text has a line break inside its base64 and still gives all five bytes. The null
  // item stays as an empty third entry instead of vanishing.
  EXPECT_EQ(a->DER, (std::vector<Der>{{0x30, 0x00}, {0x30, 0x03, 0x02, 0x01, 0x01}, {}}));
}

TEST(Decode, ReadsPipsFacts) {
  auto a = Decode(R"({"version": "3.13.0", "pip": {"version": "24.2", "certifi": "/p/cacert.pem", "cert": null,
      "pip_cert": "", "deprecated": ["legacy-certs"], "features": [], "proxy": true, "no_proxy_env": false,
      "requests_ca_bundle": "/r.pem", "legacy_flags": 32768, "urllib3": "1.26.18", "truststore": true,
      "truststore_loads": [null, "/etc/ssl/cert.pem"]}})");
  ASSERT_TRUE(a.has_value()) << a.error().Message();
  ASSERT_TRUE(a->Pip.has_value());
  const PipAnswer& p = *a->Pip;
  EXPECT_EQ(p.Failed, "");
  EXPECT_EQ(p.Version, "24.2");
  EXPECT_EQ(p.Certifi, "/p/cacert.pem");
  // cert is null and reads as none, while pip_cert is an empty string and must come back as a
  // value that is present but empty.
  EXPECT_FALSE(p.Cert.has_value());
  EXPECT_EQ(p.PipCert, "");
  EXPECT_EQ(p.Deprecated, std::vector<std::string>{"legacy-certs"});
  EXPECT_TRUE(p.Features.empty());
  EXPECT_TRUE(p.Proxy);
  EXPECT_FALSE(p.NoProxyEnv);
  EXPECT_EQ(p.RequestsCABundle, "/r.pem");
  EXPECT_FALSE(p.CurlCABundle.has_value());
  EXPECT_EQ(p.LegacyFlags, 32768);
  EXPECT_EQ(p.Urllib3, "1.26.18");
  EXPECT_TRUE(p.Truststore);
  // Order and gaps both count: the null stays in first place as none, ahead of the path.
  EXPECT_EQ(p.TruststoreLoads, (std::vector<std::optional<std::string>>{std::nullopt, "/etc/ssl/cert.pem"}));

  // A failed step keeps what came before it; no loads is not an empty list.
  a = Decode(R"({"pip": {"version": "23.0.1", "failed": "settings: SystemExit"}})");
  ASSERT_TRUE(a.has_value() && a->Pip.has_value());
  EXPECT_EQ(a->Pip->Failed, "settings: SystemExit");
  EXPECT_EQ(a->Pip->Version, "23.0.1");
  EXPECT_FALSE(a->Pip->TruststoreLoads.has_value());
  // A null pip is no pip at all, not a PipAnswer with default values.
  EXPECT_FALSE(Decode(R"({"pip": null})")->Pip.has_value());
}

TEST(Decode, TellsNullAbsentAndZeroApart) {
  struct Case {
    std::string text;
    // Kept as optionals so that the comparison below can tell none from 0 and from an empty text.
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
  // Whole messages are compared, because callers set them into longer sentences. An item is named
  // with its index, as in openssl[1], and a misfit inside pip carries the outer clause before the
  // inner one.
  const Case cases[] = {
      {"[1]", "it is an array, not an object"},
      {R"({"flags": "32"})", R"(its member "flags" is a string, not a whole number)"},
      {R"({"flags": 1.5})", R"(its member "flags" is 1.5, which is not a whole number)"},
      {R"({"version": 3})", R"(its member "version" is a number, not a string)"},
      {R"({"openssl": [3, "0"]})", R"(its member "openssl[1]" is a string, not a whole number)"},
      {R"({"der": "MAA="})", R"(its member "der" is a string, not an array)"},
      {R"({"pip": []})", R"(its member "pip" is an array, not an object)"},
      {R"({"pip": {"proxy": "yes"}})",
       R"(its member "pip" is not pip's facts: its member "proxy" is a string, not true or false)"},
      {R"({"pip": {"truststore_loads": [1]}})",
       R"(its member "pip" is not pip's facts: its member "truststore_loads[0]" is a number, not a string)"},
  };
  for (const Case& c : cases) {
    auto a = Decode(c.text);
    ASSERT_FALSE(a.has_value()) << c.text;
    EXPECT_EQ(a.error().Message(), c.want);
  }
  // Only the beginning is compared, since the rest is the base64 decoder's own message. The space
  // in the text is what makes it fail, unlike the line break accepted in the first test.
  EXPECT_TRUE(Decode(R"({"der": ["M A=="]})").error().Message().starts_with(R"(its member "der[0]" is not base64 text: )"));
  // An interpreter that prints a traceback gives no JSON at all, and that must be an error rather
  // than an empty Answer.
  EXPECT_FALSE(Decode("Traceback (most recent call last):").has_value());
  // A complete object is not enough: text after it fails the decoding too, though everything
  // before it would fit.
  EXPECT_FALSE(Decode(R"({"version": "3.13.0"} trailing)").has_value());
}

}  // namespace
}  // namespace vantrel::adapter::probe::python
