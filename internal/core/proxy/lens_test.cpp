#include <gtest/gtest.h>

#include <map>

#include "internal/core/machine/machine.hpp"
#include "internal/core/proxy/lens.hpp"

namespace vantrel::core::proxy {
namespace {

Lookup lookupOf(std::map<std::string, std::string, std::less<>> vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

Lens environment(std::map<std::string, std::string, std::less<>> vars) {
  return EnvironmentLens(lookupOf(std::move(vars)), machine::ProxyVariables());
}

bool same(const Server& a, const Server& b) {
  return a.Protocol == b.Protocol && a.Scheme == b.Scheme && a.Address == b.Address &&
         a.CarriedCredentials == b.CarriedCredentials;
}

TEST(EnvironmentLens, NothingSet) {
  const Lens lens = environment({});
  EXPECT_EQ(lens.Stack, Stack::Environment);
  EXPECT_EQ(lens.Source, "the proxy environment variables this process was started with");
  EXPECT_TRUE(lens.Read);
  ASSERT_TRUE(lens.Servers);
  EXPECT_TRUE(lens.Servers->empty());
  EXPECT_FALSE(lens.BypassSet);
  EXPECT_EQ(lens.Detail, "");
  EXPECT_TRUE(lens.Rule.Empty());
  EXPECT_EQ(lens.AutoDetect.Int(), 0);
}

TEST(EnvironmentLens, NoLookup) {
  const Lens lens = EnvironmentLens(nullptr, machine::ProxyVariables());
  EXPECT_FALSE(lens.Read);
  EXPECT_FALSE(lens.Servers);
  EXPECT_EQ(lens.Detail,
            "no way to read the environment was supplied, so nothing this process was started with could be "
            "established");
}

TEST(EnvironmentLens, Spellings) {
  // An empty lower-case value gives way to the upper one, and curl is told apart.
  Lens lens = environment({{"http_proxy", ""}, {"HTTP_PROXY", "http://up:3128"}});
  ASSERT_EQ(lens.Servers->size(), 1u);
  EXPECT_TRUE(same((*lens.Servers)[0], Server{"http", "http", "up:3128", false}));
  EXPECT_EQ(lens.Detail,
            "HTTP_PROXY is the spelling in use and curl honours this one in lower case only, so curl sends http "
            "requests direct where Go and .NET go through the proxy");

  lens = environment({{"https_proxy", "low:1"}, {"HTTPS_PROXY", "up:2"}, {"http_proxy", "a:1"}, {"HTTP_PROXY", "b:2"}});
  ASSERT_EQ(lens.Servers->size(), 2u);
  EXPECT_EQ((*lens.Servers)[0].Address, "a:1");
  EXPECT_EQ((*lens.Servers)[1].Address, "low:1");
  EXPECT_EQ(lens.Detail,
            "http_proxy and HTTP_PROXY are both set and name different proxies, and the lower case one is the one "
            "curl and .NET use while Go uses the upper case one; https_proxy and HTTPS_PROXY are both set and name "
            "different proxies, and the lower case one is the one curl and .NET use while Go uses the upper case one");

  lens = environment({{"http_proxy", "same:1"}, {"HTTP_PROXY", "same:1"}});
  EXPECT_EQ(lens.Detail, "");
}

TEST(EnvironmentLens, BypassAndAll) {
  Lens lens = environment({{"NO_PROXY", ""}});
  EXPECT_TRUE(lens.BypassSet);
  EXPECT_EQ(lens.Bypass, "");

  lens = environment({{"no_proxy", ".lan"}, {"NO_PROXY", "x"}, {"ALL_PROXY", "socks5://u:pw@h:1080/path?q"}});
  EXPECT_EQ(lens.Bypass, ".lan");
  ASSERT_EQ(lens.Servers->size(), 1u);
  EXPECT_TRUE(same((*lens.Servers)[0], Server{"", "socks5", "h:1080", true}));

  // A protocol written in the value gives way to the variable's.
  lens = environment({{"https_proxy", "ftp=h:1"}});
  EXPECT_TRUE(same((*lens.Servers)[0], Server{"https", "", "h:1", false}));

  // Mixed-case names belong to no spelling.
  lens = EnvironmentLens(lookupOf({{"Http_Proxy", "h:1"}}), {"Http_Proxy", "proxy", "_proxy"});
  EXPECT_TRUE(lens.Servers->empty());
}

TEST(ParseServerList, Entries) {
  const struct {
    std::string_view text;
    std::vector<Server> want;
  } cases[] = {
      {"http=a:1;https=b:2", {{"http", "", "a:1", false}, {"https", "", "b:2", false}}},
      {"a:1; b:2", {{"", "", "a:1", false}, {"", "", "b:2", false}}},
      {"HTTP=HTTPS://a:1", {{"http", "https", "a:1", false}}},
      {"user@", {}},
      {"@h:1", {{"", "", "h:1", false}}},
      {"http://user=x:p@h:1", {{"", "http", "h:1", true}}},
      {"socks5://u:p@ss@h:1080/x", {{"", "socks5", "h:1080", true}}},
      {"http://alice:CAN#ARY@proxy:3128", {{"", "http", "proxy:3128", true}}},
      {"alice:CAN?A/RY@proxy:3128", {{"", "", "proxy:3128", true}}},
      {"h:1#frag\tk:2?q", {{"", "", "h:1", false}, {"", "", "k:2", false}}},
      {"[::1]:3128", {{"", "", "[::1]:3128", false}}},
      {" ;\r\n", {}},
  };
  for (const auto& c : cases) {
    const std::vector<Server> got = ParseServerList(c.text);
    ASSERT_EQ(got.size(), c.want.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], c.want[i])) << c.text << " " << i;
  }
}

TEST(ServerFor, ProtocolThenDefault) {
  const std::vector<Server> split = ParseServerList("http=a:1;https=b:2");
  EXPECT_EQ(ServerFor(split, "HTTPS")->Address, "b:2");
  EXPECT_FALSE(ServerFor(split, "ftp"));
  const std::vector<Server> both = ParseServerList("a:1;https=b:2;c:3");
  EXPECT_EQ(ServerFor(both, "https")->Address, "b:2");
  EXPECT_EQ(ServerFor(both, "http")->Address, "a:1");
}

TEST(Compare, Classes) {
  auto read = [](std::string_view servers) {
    Lens l;
    l.Stack = Stack::WinINET;
    l.Read = true;
    l.Servers = ParseServerList(servers);
    return l;
  };
  const Lens unread = UnreadableLens(Stack::WinHTTP, "s", "d");
  const struct {
    std::vector<Lens> lenses;
    Divergence want;
    bool compared;
  } cases[] = {
      {{}, Divergence::Unreadable, false},
      {{read("a:1"), unread}, Divergence::Unreadable, false},
      {{read(""), read("")}, Divergence::AgreeDirect, true},
      {{read("http=P:80"), read("http=p:80"), read("")}, Divergence::OneSided, true},
      {{read("http=P:80"), read("http=p:80")}, Divergence::Agree, true},
      {{read("a:1;b:2"), read("b:2 a:1"), unread}, Divergence::Agree, true},
      {{read("http=a:1"), read("https=a:1")}, Divergence::Conflicting, true},
      {{read("http://a:1"), read("https://a:1")}, Divergence::Conflicting, true},
  };
  for (const auto& c : cases) {
    const auto [got, compared] = Compare(c.lenses);
    EXPECT_EQ(got, c.want) << c.want.String();
    EXPECT_EQ(compared, c.compared) << c.want.String();
  }
}

}  // namespace
}  // namespace vantrel::core::proxy
