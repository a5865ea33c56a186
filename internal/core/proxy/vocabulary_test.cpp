/*
 * Checks the proxy layer's words against their tables, and the list of dialable addresses in a
 * result. The rule tests pin the order of the lists and the text in each column, and show that
 * unknown words answer empty. The others check that words compare exactly and that skipped
 * endpoints drop out.
 */
#include "internal/core/proxy/vocabulary.hpp"

#include <gtest/gtest.h>

#include "internal/core/pac/result.hpp"
#include "internal/core/proxy/proxy.hpp"
#include "internal/core/proxy/rule.hpp"

namespace vantrel::core::proxy {
namespace {

std::vector<std::string> words(const std::vector<Rule>& rules) {
  std::vector<std::string> out;
  for (const Rule& r : rules) out.push_back(r.String());
  return out;
}

TEST(ProxyVocabulary, RuleLists) {
  std::vector<std::string> noProxy = words(NoProxyRules());
  // Fatal on purpose: front and back below need a list that is not empty.
  ASSERT_EQ(noProxy.size(), 14u);
  EXPECT_EQ(noProxy.front(), "no_proxy_curl");
  EXPECT_EQ(noProxy.back(), "no_proxy_node_fetch_26_11");
  // Starting from the NO_PROXY list also proves that AllRules opens with those same rules in the
  // same order.
  std::vector<std::string> all = noProxy;
  for (const char* w : {"wininet", "winhttp", "non_proxy_hosts", "exceptions_list", "gnome_ignore_hosts"}) {
    all.push_back(w);
  }
  EXPECT_EQ(words(AllRules()), all);
  EXPECT_EQ(words(EnvironmentRules()),
            (std::vector<std::string>{"no_proxy_curl", "no_proxy_dotnet", "no_proxy_dotnet_11"}));
  for (const Rule& r : AllRules()) EXPECT_TRUE(r.Valid()) << r.String();
}

TEST(ProxyVocabulary, RuleTexts) {
  // This row has text in every column, so a mix-up between columns would show.
  Rule node = Rule::NoProxyNodeFetch24_14_1;
  EXPECT_EQ(node.String(), "no_proxy_node_fetch_24_14_1");
  EXPECT_EQ(node.Meaning(),
            "the NO_PROXY environment variable, as Node.js fetch from 24.14.1 reads it");
  EXPECT_EQ(node.Program(), "Node.js fetch");
  EXPECT_EQ(node.ProgramKey(), "node_fetch");
  EXPECT_EQ(node.Versions(), "24.14.1 and later 24, 26.0 to 26.7");
  EXPECT_EQ(node.Condition(), "NODE_USE_ENV_PROXY=1");
  // A known rule may have no program, so an empty answer does not by itself mean an unknown word.
  EXPECT_EQ(Rule::WinHTTP.Program(), "");
  EXPECT_EQ(Rule::GnomeIgnoreHosts.Program(), "GNOME programs");
  EXPECT_EQ(Rule::GnomeIgnoreHosts.ProgramKey(), "glib");
  EXPECT_EQ(Rule::GnomeIgnoreHosts.Versions(), "2.74");
  // A shortened word, one in the wrong case and the empty word. The last would become valid if the
  // table ever held a blank row.
  for (const char* w : {"no_proxy", "WININET", ""}) {
    Rule r(w);
    EXPECT_FALSE(r.Valid()) << w;
    EXPECT_EQ(r.Meaning(), "") << w;
    EXPECT_EQ(r.Condition(), "") << w;
  }
}

TEST(ProxyVocabulary, WordsCompareExactly) {
  EXPECT_TRUE(Stack::MacOSSystem.Valid());
  for (const Stack& s : {Stack::Gnome, Stack::EtcEnvironment, Stack::Systemd}) EXPECT_TRUE(s.Valid()) << s.String();
  // Only the capital letter differs from the real word.
  EXPECT_FALSE(Stack("Environment").Valid());
  EXPECT_EQ(Divergence::OneSided.Meaning(),
            "one stack names a proxy and another names none, so two programs on this machine "
            "will do different things");
  EXPECT_FALSE(Divergence("superset").Valid());  // a word of the name-resolution Divergence
  EXPECT_TRUE(pac::Outcome::EvaluatorFailed.Valid());
  EXPECT_FALSE(pac::Outcome("Answered").Valid());
}

TEST(ProxyResult, DialableKeepsOrderAndSkipsRefused) {
  Result r;
  // "b" stands before "a", so a result that had been sorted would fail here.
  r.Endpoints = {{.Address = "b:3128"},
                 {.Address = "socks:1080", .Skip = "this entry names a SOCKS proxy"},
                 {.Address = "a:8080"}};
  EXPECT_EQ(r.Dialable(), (std::vector<std::string>{"b:3128", "a:8080"}));
  EXPECT_TRUE(Result{}.Dialable().empty());
}

}  // namespace
}  // namespace vantrel::core::proxy
