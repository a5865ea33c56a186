#include "internal/core/redact/redaction.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::redact {
namespace {

TEST(RedactionCredentials, MaskedWithoutNamesMode) {
  struct Case {
    const char* text;
    const char* masked;
  };
  {
    for (const Case& c : {
             Case{"export ALL_PROXY=socks5h://alice:s3cret@127.0.0.1:1080/x",
                  "export ALL_PROXY=socks5h://[redacted]@127.0.0.1:1080/x"},
             Case{"Authorization: Bearer abc.def", "Authorization: [redacted]"},
             Case{"PROXY-AUTHORIZATION=Basic dXNlcjpwdw==", "PROXY-AUTHORIZATION=[redacted]"},
             Case{"Authorization: Bearer abc  HTTPS_PROXY=http://127.0.0.1:8080",
                  "Authorization: [redacted]  HTTPS_PROXY=http://127.0.0.1:8080"},
             Case{"set-cookie:a=b; c=d\nnext", "set-cookie:[redacted]\nnext"},
             Case{"Authorization:", "Authorization:"},
             Case{"password = hunter2 and more", "password = [redacted] and more"},
             Case{"java -Djavax.net.ssl.trustStorePassword=changeit -jar",
                  "java -Djavax.net.ssl.trustStorePassword=[redacted] -jar"},
             Case{"--Password=hunter2", "--Password=[redacted]"},
             Case{"APIKey=xyz monkey=banana", "APIKey=[redacted] monkey=banana"},
             Case{"fetch /x?key=abc&page=2 then key=abc", "fetch /x?key=[redacted]&page=2 then key=abc"},
             Case{"/cb?access_token=xyz&page=2", "/cb?access_token=[redacted]&page=2"},
             Case{"nothing secret here", "nothing secret here"},
         }) {
      Redaction r(Mode::kCredentials, {});
      EXPECT_EQ(r.Text(c.text), c.masked) << c.text;
    }
  }
}

TEST(RedactionCredentials, PasswordHoldingAnAtShowsNothingOfIt) {
  Redaction plain(Mode::kCredentials, {});
  EXPECT_EQ(plain.Text("via http://u:p@ss@proxy:3128 now"), "via http://[redacted]@proxy:3128 now");
  EXPECT_EQ(plain.Target("http://u:p@ss@proxy:3128").text, "http://[redacted]@proxy:3128");
  EXPECT_EQ(plain.SettingValue("HTTP_PROXY", "u:p@ss@proxy:3128").value, "[redacted]@proxy:3128");

  Redaction names(Mode::kNames, {});
  EXPECT_EQ(names.Text("via http://u:p@ss@proxy:3128 now"), "via http://[redacted]@[host-1]:3128 now");
  EXPECT_EQ(names.Authority("u:p@ss@proxy:3128"), "[redacted]@[host-1]:3128");
}

TEST(RedactionCredentials, AnyAddressFormAndAnyPasswordCharacter) {
  struct Case {
    const char* text;
    const char* masked;
  };
  for (const Case& c : {
           Case{"proxy http:/u:CANARY@127.0.0.1:3128 is set", "proxy http:/[redacted]@127.0.0.1:3128 is set"},
           Case{"https:///u:CANARY@h/", "https:///[redacted]@h/"},
           Case{"https_proxy=//u:CANARY@proxy.example:8080", "https_proxy=//[redacted]@proxy.example:8080"},
           Case{"http://alice:CAN#ARY@proxy:3128", "http://[redacted]@proxy:3128"},
           Case{"\"alice:CAN?ARY@proxy:3128\" asks", "\"[redacted]@proxy:3128\" asks"},
           Case{"creating beside https://u:secret@x.example/r: open https:/u:secret@x.example/.t: gone",
                "creating beside https://[redacted]@x.example/r: open https:/[redacted]@x.example/.t: gone"},
           Case{"write to alice@example.com", "write to alice@example.com"},
       }) {
    Redaction r(Mode::kCredentials, {});
    EXPECT_EQ(r.Text(c.text), c.masked) << c.text;
  }
}

TEST(RedactionCredentials, QuotedValuesAndSecretsBehindKeptValues) {
  struct Case {
    const char* text;
    const char* masked;
  };
  for (const Case& c : {
           // A quoted secret value, raw and inside a quoted message.
           Case{"-Djavax.net.ssl.keyStorePassword=\"CANARY\" -Dx=1",
                "-Djavax.net.ssl.keyStorePassword=[redacted] -Dx=1"},
           Case{"-Dpassword='CAN ARY' -Dx=1", "-Dpassword=[redacted] -Dx=1"},
           Case{R"(value "-Djavax.net.ssl.keyStorePassword=\"CANARY\"" is odd)",
                R"(value "-Djavax.net.ssl.keyStorePassword=[redacted]" is odd)"},
           // A kept match's value is searched again.
           Case{"http://proxy.example:3128/?next=http://y/?token=CANARY",
                "http://proxy.example:3128/?next=http://y/?token=[redacted]"},
           Case{"-Dx=-Djavax.net.ssl.trustStorePassword=CANARY",
                "-Dx=-Djavax.net.ssl.trustStorePassword=[redacted]"},
           // The closing quote of a message survives the masking.
           Case{R"(unknown format "cookie=x". Accepted: terminal, json)",
                R"(unknown format "cookie=[redacted]". Accepted: terminal, json)"},
           Case{R"(--from writes a report, and "https://h.example/?token=abc" asks for a new run)",
                R"(--from writes a report, and "https://h.example/?token=[redacted]" asks for a new run)"},
           Case{R"("password=" is empty)", R"("password=" is empty)"},
           Case{R"("Authorization: Bearer x" then "cookie: y" end)",
                R"("Authorization: [redacted]" then "cookie: [redacted]" end)"},
       }) {
    Redaction r(Mode::kCredentials, {});
    EXPECT_EQ(r.Text(c.text), c.masked) << c.text;
  }
}

// Found by the fuzzer: a quoted message closing right after a header's name
// made the rest of the line pass unsearched.
TEST(RedactionCredentials, AnEmptyQuotedHeaderHidesNothingAfterIt) {
  struct Case {
    const char* text;
    const char* masked;
  };
  for (const Case& c : {
           Case{R"("no Authorization:" then Authorization: Bearer CANARY)",
                R"("no Authorization:" then Authorization: [redacted])"},
           Case{R"(x "cookie=" y Proxy-Authorization: Basic CANARY)",
                R"(x "cookie=" y Proxy-Authorization: [redacted])"},
       }) {
    Redaction r(Mode::kCredentials, {});
    EXPECT_EQ(r.Text(c.text), c.masked) << c.text;
  }
}

TEST(RedactionCredentials, InvalidUTF8HidesNothing) {
  Redaction plain(Mode::kCredentials, {});
  EXPECT_EQ(plain.Text("http://u:p\xffw@h/ password=a\xff" "b c"), "http://[redacted]@h/ password=[redacted] c");
  Redaction names(Mode::kNames, {Host("ex\xff.com")});
  EXPECT_EQ(names.Text("at EX\xff.COM and http://u:p\xffw@h/"), "at [host-1] and http://[redacted]@[host-2]/");
}

TEST(RedactionTarget, ShowsOnlyWhatIsSafe) {
  struct Case {
    const char* typed;
    const char* shown;
    bool removed;
  };
  for (const Case& c : {
           Case{"https://user:pw@example.com:8443/a/b?token=x&page=2#frag",
                "https://[redacted]@example.com:8443/[redacted]?token=[redacted]&page=[redacted]", true},
           Case{"https://example.com/", "https://example.com/", false},
           Case{"https://example.com", "https://example.com", false},
           Case{"https://@example.com/", "https://[redacted]@example.com/", true},
           Case{"https://example.com/?a&b=&&c", "https://example.com/?[redacted]&b=[redacted]&&[redacted]", true},
           Case{"https://example.com/#", "https://example.com/", true},
           Case{"https://example.com/%2F", "https://example.com/[redacted]", true},
           Case{"http://[::1]:8080/", "http://[::1]:8080/", false},
           Case{"example.com", "[redacted]", true},
           Case{"https://%zz/", "[redacted]", true},
       }) {
    Redaction r(Mode::kCredentials, {});
    TargetShown shown = r.Target(c.typed);
    EXPECT_EQ(shown.text, c.shown) << c.typed;
    EXPECT_EQ(shown.removed, c.removed) << c.typed;
  }
  Redaction names(Mode::kNames, {Host("example.com")});
  EXPECT_EQ(names.Target("https://user:pw@example.com:8443/a?q=1").text,
            "https://[redacted]@[host-1]:8443/[redacted]?q=[redacted]");
}

TEST(RedactionTarget, HidesItsPartsWhereTextRepeatsThem) {
  Redaction r(Mode::kCredentials, {});
  EXPECT_EQ(r.HideTargetParts("http://example.com/reports/2026?token=s3cret-value"),
            "http://example.com/reports/2026?token=s3cret-value")
      << "nothing is hidden before the target is known";
  (void)r.Target("http://example.com/reports/2026?token=s3cret-value&page=2#frag");
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"PROXY a:1 http://example.com/reports/2026?token=s3cret-value&page=2",
       "PROXY a:1 http://example.com/[redacted]?token=[redacted]&page=[redacted]"},
      {"s3cret-value.attacker.example", "[redacted].attacker.example"},
      {"/reports/2026 and reports", "/[redacted] and [redacted]"},
      // Too short to be told from ordinary words and numbers.
      {"page 2", "page 2"},
      {"PROXY proxy.corp:3128", "PROXY proxy.corp:3128"},
  };
  for (const auto& c : cases) EXPECT_EQ(r.HideTargetParts(c.text), c.shown) << c.text;
}

TEST(RedactionSettingValue, FlagsWhatWasTakenOut) {
  struct Case {
    const char* name;
    const char* value;
    const char* shown;
    bool carried;
  };
  for (const Case& c : {
           Case{"HTTP_PROXY", "", "", false},
           Case{"HTTP_PROXY", "http://u:pw@proxy:8080", "http://[redacted]@proxy:8080", true},
           Case{"HTTP_PROXY", "u:pw@proxy:8080", "[redacted]@proxy:8080", true},
           Case{"HTTP_PROXY", "user@proxy:8080", "user@proxy:8080", false},
           Case{"http_proxy", "http:/u:CANARY@127.0.0.1:3128", "http:/[redacted]@127.0.0.1:3128", true},
           Case{"https_proxy", "https:///u:CANARY@h/", "https:///[redacted]@h/", true},
           Case{"https_proxy", "//u:CANARY@proxy.example:8080", "//[redacted]@proxy.example:8080", true},
           Case{"HTTP_PROXY", "http://alice:CAN#ARY@proxy:3128", "http://[redacted]@proxy:3128", true},
           Case{"HTTP_PROXY", "alice:CAN/ARY@proxy:3128", "[redacted]@proxy:3128", true},
           Case{"HTTP_PROXY", "http://alice:CAN ARY@proxy:3128", "http://[redacted]@proxy:3128", true},
           Case{"HTTP_PROXY", "alice:CAN ARY@proxy:3128", "[redacted]@proxy:3128", true},
           Case{"JAVA_TOOL_OPTIONS", "-Djavax.net.ssl.keyStorePassword=\"CANARY\"",
                "-Djavax.net.ssl.keyStorePassword=[redacted]", true},
           Case{"HTTPS_PROXY", "proxy:8080/pac?token=abc", "proxy:8080/pac?token=[redacted]", true},
           Case{"PROXY_PASSWORD", "x", "[redacted]", true},
           Case{"NODE_TLS_REJECT_UNAUTHORIZED", "0", "0", false},
           Case{"NO_PROXY", "localhost,.corp", "localhost,.corp", false},
       }) {
    Redaction r(Mode::kCredentials, {});
    SettingShown shown = r.SettingValue(c.name, c.value);
    EXPECT_EQ(shown.value, c.shown) << c.value;
    EXPECT_EQ(shown.carried_credentials, c.carried) << c.value;
  }
}

TEST(RedactionNames, PseudonymsNumberedInOrderMetAndStable) {
  Redaction r(Mode::kNames, {Resolver("10.0.0.1"), Host("example.com")});
  // Within one text: the sensitive names longest first, then URL hosts left to right.
  EXPECT_EQ(r.Text("10.0.0.10 and 10.0.0.1 answer; https://example.com:443/ via http://proxy.corp:3128 "
                   "and http://other:1"),
            "10.0.0.10 and [resolver-1] answer; https://[host-1]:443/ via http://[host-2]:3128 "
            "and http://[host-3]:1");
  EXPECT_EQ(r.Text("again (http://other:1 and EXAMPLE.com) and 10.0.0.1:53"),
            "again (http://[host-3]:1 and [host-1]) and [resolver-1]:53");
  // Credentials go in names mode too.
  EXPECT_EQ(r.Text("Authorization: Basic x ALL_PROXY=socks5h://a:b@10.0.0.1:1080"),
            "Authorization: [redacted] ALL_PROXY=socks5h://[redacted]@[resolver-1]:1080");
  EXPECT_EQ(r.Authority("10.0.0.1:53"), "[resolver-1]:53");
  EXPECT_EQ(r.Authority("new.proxy:8080"), "[host-4]:8080");
  EXPECT_EQ(r.Authority("[fd00::1]:3128"), "[host-5]:3128");
  EXPECT_EQ(r.Authority("PROXY.corp"), "[host-2]");

  Redaction plain(Mode::kCredentials, {Host("example.com")});
  EXPECT_EQ(plain.Authority("proxy.corp:3128"), "proxy.corp:3128");
  EXPECT_EQ(plain.Text("https://example.com/"), "https://example.com/");
}

TEST(RedactionNames, CapitalsInACertificateNameStillMasked) {
  Redaction r(Mode::kNames, {Host("www.example.com")});
  EXPECT_EQ(r.Text("CN=WWW.EXAMPLE.COM,O=Example Ltd"), "CN=[host-1],O=Example Ltd");
  EXPECT_EQ(r.Text("*.Www.Example.Com"), "*.[host-1]");
}

TEST(RedactionNames, LongerNameFirstAndNoNameSplitsAPseudonym) {
  Redaction tail(Mode::kNames, {Host("example.com"), Resolver("dns.example.com")});
  EXPECT_EQ(tail.Text("dns.example.com serves example.com"), "[resolver-1] serves [host-1]");

  Redaction clash(Mode::kNames, {Host("resolver"), Resolver("1.1.1.1")});
  EXPECT_EQ(clash.Text("1.1.1.1 for resolver"), "[resolver-1] for [host-1]");

  Redaction words(Mode::kNames, {Host("corp")});
  EXPECT_EQ(words.Text("corporate corp corp:80"), "corporate [host-1] [host-1]:80");
}

TEST(RedactionNames, SecondSpellingSharesThePseudonym) {
  Sensitive ascii = Host("xn--bcher-kva.de");
  Redaction r(Mode::kNames, {Resolver("10.9.9.9"), ascii, Spelling(ascii, "b\xc3\xbc" "cher.de")});
  EXPECT_EQ(r.Text("b\xc3\xbc" "cher.de is xn--bcher-kva.de"), "[host-1] is [host-1]");
  EXPECT_EQ(r.Authority("B\xc3\x9c" "CHER.DE:443"), "[host-1]:443");
  EXPECT_EQ(r.Text("https://b\xc3\xbc" "cher.de/ and 10.9.9.9"), "https://[host-1]/ and [resolver-1]");
}

TEST(RedactionNames, HostAfterTheUserInformationTheCutterFinds) {
  Redaction r(Mode::kNames, {});
  EXPECT_EQ(r.Text("via http://alice:CAN#ARY@proxy:3128 and file:///etc/x"),
            "via http://[redacted]@[host-1]:3128 and file:///etc/x");
  EXPECT_EQ(r.Authority("u:p#q@proxy:3128"), "[redacted]@[host-1]:3128");
}

TEST(RedactionNames, TextFullOfBracketsStillMasked) {
  Redaction r(Mode::kNames, {Host("example.com")});
  std::string text(1000, '[');
  text += "example.com [host-1] ]";
  EXPECT_EQ(r.Text(text), std::string(1000, '[') + "[host-1] [host-1] ]");
}

TEST(RedactionNames, EmptyNamesAreDropped) {
  Redaction r(Mode::kNames, {Host(""), Resolver("")});
  EXPECT_EQ(r.Text("plain words"), "plain words");
  EXPECT_EQ(r.Text(""), "");
  EXPECT_EQ(r.Authority(""), "");
}

}  // namespace
}  // namespace vantrel::core::redact
