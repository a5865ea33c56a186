#include "internal/base/url.hpp"

#include <gtest/gtest.h>

namespace vantrel::base {
namespace {

TEST(ParseURL, ReadsEachPartTheWayGoDoes) {
  auto u = ParseURL("HTTP://User:Pa%40ss@Example.COM:8080/a%2Fb/c?q=1&x#fr%20ag");
  ASSERT_TRUE(u) << u.error().Message();
  EXPECT_EQ(u->scheme, "http");
  ASSERT_TRUE(u->user);
  EXPECT_EQ(u->user->username, "User");
  EXPECT_EQ(u->user->password, "Pa@ss");
  EXPECT_EQ(u->host, "Example.COM:8080");
  EXPECT_EQ(u->Hostname(), "Example.COM");
  EXPECT_EQ(u->Port(), "8080");
  EXPECT_EQ(u->path, "/a/b/c");
  EXPECT_EQ(u->EscapedPath(), "/a%2Fb/c");
  EXPECT_EQ(u->raw_query, "q=1&x");
  EXPECT_EQ(u->fragment, "fr ag");
  EXPECT_EQ(u->String(), "http://User:Pa%40ss@Example.COM:8080/a%2Fb/c?q=1&x#fr%20ag");
}

TEST(ParseURL, UserInformationRunsToTheLastAt) {
  auto u = ParseURL("http://u:p@ss@proxy:3128");
  ASSERT_TRUE(u) << u.error().Message();
  EXPECT_EQ(u->user, (UserInfo{"u", "p@ss"}));
  EXPECT_EQ(u->Hostname(), "proxy");
  EXPECT_EQ(u->Port(), "3128");
}

TEST(ParseURL, TellsAbsentFromEmpty) {
  struct Case {
    const char* raw;
    bool user;
    bool fragment;
    bool force_query;
  };
  for (const Case& c : {Case{"http://h/", false, false, false}, Case{"http://@h/", true, false, false},
                        Case{"http://h/#", false, true, false}, Case{"http://h/?", false, false, true},
                        Case{"http://:@h", true, false, false}}) {
    auto u = ParseURL(c.raw);
    ASSERT_TRUE(u) << c.raw;
    EXPECT_EQ(u->user.has_value(), c.user) << c.raw;
    EXPECT_EQ(u->fragment.has_value(), c.fragment) << c.raw;
    EXPECT_EQ(u->force_query, c.force_query) << c.raw;
    EXPECT_EQ(u->String(), c.raw);
  }
  auto empty_password = ParseURL("http://u:@h");
  ASSERT_TRUE(empty_password);
  EXPECT_EQ(empty_password->user, (UserInfo{"u", ""}));
}

TEST(ParseURL, HostForms) {
  struct Case {
    const char* raw;
    const char* host;
    const char* hostname;
    const char* port;
  };
  for (const Case& c : {
           Case{"http://[::1]:80/", "[::1]:80", "::1", "80"},
           Case{"http://[fe80::1%25en0]:8080/", "[fe80::1%en0]:8080", "fe80::1%en0", "8080"},
           Case{"https://example.com:/", "example.com:", "example.com", ""},
           Case{"https://b\xc3\xbc" "cher.de/", "b\xc3\xbc" "cher.de", "b\xc3\xbc" "cher.de", ""},
           Case{"https://b%C3%BC" "cher.de/", "b\xc3\xbc" "cher.de", "b\xc3\xbc" "cher.de", ""},
           Case{"http://:8080", ":8080", "", "8080"},
       }) {
    auto u = ParseURL(c.raw);
    ASSERT_TRUE(u) << c.raw << ": " << u.error().Message();
    EXPECT_EQ(u->host, c.host) << c.raw;
    EXPECT_EQ(u->Hostname(), c.hostname) << c.raw;
    EXPECT_EQ(u->Port(), c.port) << c.raw;
  }
  auto idn = ParseURL("https://b\xc3\xbc" "cher.de/");
  EXPECT_EQ(idn->String(), "https://b%C3%BC" "cher.de/");
}

TEST(ParseURL, SchemeOpaqueAndRelativeForms) {
  auto mail = ParseURL("mailto:x@y");
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->scheme, "mailto");
  EXPECT_EQ(mail->opaque, "x@y");
  // Reads as a scheme, which the diagnosis front turns into its own sentence.
  auto host_port = ParseURL("Example.com:443");
  ASSERT_TRUE(host_port);
  EXPECT_EQ(host_port->scheme, "example.com");
  EXPECT_EQ(host_port->opaque, "443");
  EXPECT_TRUE(host_port->host.empty());
  auto relative = ParseURL("example.com/a");
  ASSERT_TRUE(relative);
  EXPECT_EQ(relative->scheme, "");
  EXPECT_EQ(relative->host, "");
  EXPECT_EQ(relative->path, "example.com/a");
  auto no_authority = ParseURL("file:/etc/hosts");
  ASSERT_TRUE(no_authority);
  EXPECT_TRUE(no_authority->omit_host);
  EXPECT_EQ(no_authority->String(), "file:/etc/hosts");
}

TEST(ParseURL, RefusesWithGoSentences) {
  struct Case {
    const char* raw;
    const char* message;
  };
  for (const Case& c : {
           Case{":foo", R"(parse ":foo": missing protocol scheme)"},
           Case{"10.0.0.1:443", R"(parse "10.0.0.1:443": first path segment in URL cannot contain colon)"},
           Case{"http://host:port/", R"(parse "http://host:port/": invalid port ":port" after host)"},
           Case{"http://[::1]x/", R"(parse "http://[::1]x/": invalid port "x" after host)"},
           Case{"http://[::1/", R"(parse "http://[::1/": missing ']' in host)"},
           Case{"http://a b.com/", R"(parse "http://a b.com/": invalid character " " in host name)"},
           Case{"http://%zz/", R"(parse "http://%zz/": invalid URL escape "%zz")"},
           Case{"http://%41/", R"(parse "http://%41/": invalid URL escape "%41")"},
           Case{"http://h/%", R"(parse "http://h/%": invalid URL escape "%")"},
           Case{"http://h/\x7f", R"(parse "http://h/\x7f": net/url: invalid control character in URL)"},
           Case{"http://us er@h/", R"(parse "http://us er@h/": net/url: invalid userinfo)"},
           Case{"http://h/#%zz", R"(parse "http://h/#%zz": invalid URL escape "%zz")"},
           Case{"http://h:x/#f", R"(parse "http://h:x/": invalid port ":x" after host)"},
       }) {
    auto u = ParseURL(c.raw);
    ASSERT_FALSE(u) << c.raw;
    EXPECT_EQ(u.error().Message(), c.message);
    const URLError* detail = As<URLError>(u.error());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->op, "parse");
  }
}

}  // namespace
}  // namespace vantrel::base
