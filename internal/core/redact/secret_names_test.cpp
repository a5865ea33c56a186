/*
 * Pins down how names are cut into segments, which of the two word sets they hit, and what remains
 * of a setting once its dashes and switch letter are gone.
 */
#include "internal/core/redact/secret_names.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::redact {
namespace {

TEST(SegmentsOf, SplitsCaseUnderscoresAndAcronyms) {
  struct Case {
    const char* name;
    std::vector<std::string> segments;
  };
  for (const Case& c : {
           // The last row checks that letters beyond ASCII are lowered too. Its literal is split
           // because a hex escape would otherwise swallow the following "be" as more digits.
           Case{"NODE_TLS_REJECT_UNAUTHORIZED", {"node", "tls", "reject", "unauthorized"}},
           Case{"trustStorePassword", {"trust", "store", "password"}},
           Case{"APIKey", {"api", "key"}},
           Case{"api_key", {"api", "key"}},
           Case{"Key2Token", {"key2", "token"}},
           Case{"--x..y", {"x", "y"}},
           Case{"\xc3\x9c" "berToken", {"\xc3\xbc" "ber", "token"}},
       }) {
    EXPECT_EQ(SegmentsOf(c.name), c.segments) << c.name;
  }
}

TEST(NamesASecret, SettingAndQueryWordsDiffer) {
  struct Case {
    const char* name;
    bool setting;
    bool query;
  };
  for (const Case& c : {
           // "monkey" ends in a query word but misses, since only whole segments count. "key" and
           // "sigs" hit in a query alone, and "API_KEY" reaches the setting words through its
           // joined form.
           Case{"password", true, true}, Case{"tokens", true, true}, Case{"access_token", true, true},
           Case{"apiKey", true, true}, Case{"API_KEY", true, true}, Case{"key", false, true},
           Case{"sigs", false, true}, Case{"monkey", false, false}, Case{"page", false, false},
           Case{"authorizations", true, true},
       }) {
    EXPECT_EQ(NamesASecret(c.name, SettingSecretWords()), c.setting) << c.name;
    EXPECT_EQ(NamesASecret(c.name, QuerySecretWords()), c.query) << c.name;
  }
}

TEST(SettingName, DropsDashesAndTheLetterOfAPropertySwitch) {
  EXPECT_EQ(SettingName("-Djavax.net.ssl.trustStorePassword"), "javax.net.ssl.trustStorePassword");
  EXPECT_EQ(SettingName("--proxy-password"), "proxy-password");
  // X is not a small letter, so D is not taken for a switch.
  EXPECT_EQ(SettingName("-DX"), "DX");
  // Without a leading dash the name comes back untouched, capital and all.
  EXPECT_EQ(SettingName("Dpassword"), "Dpassword");
  EXPECT_EQ(SettingName("---"), "");
  // Read both ways, so a capitalised long switch still names its secret.
  EXPECT_TRUE(SettingNamesASecret("--Password"));
  EXPECT_TRUE(SettingNamesASecret("-DtrustStorePassword"));
  // Neither reading, "verbose" nor "dverbose", is a credential word.
  EXPECT_FALSE(SettingNamesASecret("-Dverbose"));
}

}  // namespace
}  // namespace vantrel::core::redact
