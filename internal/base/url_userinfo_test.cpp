#include "internal/base/url_userinfo.hpp"

#include <gtest/gtest.h>

#include "internal/base/url.hpp"

namespace vantrel::base {
namespace {

std::string Cut(std::string_view value) {
  auto span = FindUserInfo(value);
  return span ? ReplaceUserInfo(value, {*span}, "X") : std::string(value);
}

TEST(FindUserInfo, RunsToTheLastAtWhateverThePasswordHolds) {
  struct Case {
    const char* value;
    const char* cut;
  };
  for (const Case& c : {
           Case{"http://u:p@h:3128", "http://X@h:3128"},
           Case{"http://u:p@ss@h:3128/x", "http://X@h:3128/x"},
           Case{"http:/u:CANARY@127.0.0.1:3128", "http:/X@127.0.0.1:3128"},
           Case{"https:///u:CANARY@h/", "https:///X@h/"},
           Case{"//u:CANARY@proxy.example:8080", "//X@proxy.example:8080"},
           Case{"http://alice:CAN#ARY@proxy:3128", "http://X@proxy:3128"},
           Case{"http://alice:CAN?ARY@proxy:3128", "http://X@proxy:3128"},
           Case{"http://alice:CAN/ARY@proxy:3128", "http://X@proxy:3128"},
           Case{"http://alice:CAN ARY@proxy:3128", "http://X@proxy:3128"},
           Case{"alice:CAN#ARY@proxy:3128", "X@proxy:3128"},
           Case{"alice:CAN ARY@proxy:3128", "X@proxy:3128"},
           Case{"glpat-CANARY:x@gitlab.example", "X@gitlab.example"},
           Case{"user:secret@proxy.example/a//b", "X@proxy.example/a//b"},
           Case{"http:u:p@h", "X@h"},
           Case{"https_proxy=//u:p@h:8080", "https_proxy=//X@h:8080"},
           Case{"--proxy=http://u:p@h", "--proxy=http://X@h"},
           Case{"-Dhttp.proxy=u:p@h", "-Dhttp.proxy=X@h"},
           Case{"\"https://u:p@h/x\"", "\"https://X@h/x\""},
           Case{"http://@h/", "http://X@h/"},
           // No user information: a mail address, a path, no "@" at all.
           Case{"alice@example.com", "alice@example.com"},
           Case{"/srv/a:b@c", "/srv/a:b@c"},
           Case{"https://example.com/", "https://example.com/"},
       }) {
    EXPECT_EQ(Cut(c.value), c.cut) << c.value;
  }
}

TEST(FindUserInfoInText, EachWordIsOneValue) {
  const std::string text =
      "open https:/u:secret@x.example/.tmp: no such file; \"u:p#q@h:3128\" and a@b.example";
  EXPECT_EQ(ReplaceUserInfo(text, FindUserInfoInText(text), "X"),
            "open https:/X@x.example/.tmp: no such file; \"X@h:3128\" and a@b.example");
}

TEST(ParseURL, UserInformationIsCutWhereTheMaskingCutsIt) {
  // The reader keeps the runtimes' reading: the authority ends at the first
  // "/", and within it the user information runs to the last "@".
  auto u = ParseURL("http://a:b@c@proxy:3128/p@th");
  ASSERT_TRUE(u) << u.error().Message();
  EXPECT_EQ(u->user, (UserInfo{"a", "b@c"}));
  EXPECT_EQ(u->host, "proxy:3128");
  EXPECT_EQ(u->path, "/p@th");
}

}  // namespace
}  // namespace vantrel::base
