/*
 * Checks the real table of tools, not a made-up one, so changing an ID, an order, a title or a
 * keyword can change what is expected here. The cases cover exact lookup, the names of file
 * switches and the word search.
 */
#include "internal/tool/spec/catalogue.hpp"

#include <gtest/gtest.h>

namespace vantrel::tool::spec {
namespace {

// Collects the IDs in table order, so the comparisons below check the order as well as the set.
std::vector<std::string> Matching(std::string_view query, std::vector<std::string> extra = {}) {
  std::vector<std::string> ids;
  for (const Tool& t : All()) {
    if (t.Match(query, extra)) ids.push_back(t.ID);
  }
  return ids;
}

TEST(Catalogue, FindComparesExactly) {
  std::vector<std::string> ids;
  for (const Tool& t : All()) ids.push_back(t.ID);
  EXPECT_EQ(ids, (std::vector<std::string>{"cert", "csr", "noproxy", "jwt"}));
  for (const std::string& id : ids) {
    // A fatal assertion, because the next line dereferences the pointer.
    ASSERT_NE(Find(id), nullptr) << id;
    EXPECT_EQ(Find(id)->ID, id);
  }
  EXPECT_EQ(Find("JWT"), nullptr);
  // The start of an existing ID is not enough for Find, although Match would accept it.
  EXPECT_EQ(Find("cer"), nullptr);
  EXPECT_EQ(Find(""), nullptr);
  EXPECT_EQ(Categories(),
            (std::vector<Category>{Category::Certificates, Category::Proxy, Category::Tokens}));
}

TEST(Catalogue, InputsAndTheirFileSwitches) {
  const Tool& noproxy = *Find("noproxy");
  EXPECT_EQ(noproxy.FileSwitch(0), "file");
  EXPECT_EQ(noproxy.FileSwitch(1), "address-file");
  EXPECT_EQ(Find("cert")->FileSwitch(0), "file");
  ASSERT_NE(noproxy.Input("address"), nullptr);
  EXPECT_EQ(noproxy.Input("address")->File, "address.txt");
  EXPECT_TRUE(noproxy.Input("list")->MayBeEmpty);
  EXPECT_EQ(noproxy.Input("Address"), nullptr);
  EXPECT_EQ(Find("jwt")->Input("token")->Shape, Shape::Line);
  EXPECT_EQ(Find("cert")->Input("certificates")->MaxBytes, 262144);
}

TEST(Catalogue, MatchLooksForEveryWordIgnoringCase) {
  EXPECT_EQ(Matching(""), (std::vector<std::string>{"cert", "csr", "noproxy", "jwt"}));
  EXPECT_EQ(Matching("  \t "), (std::vector<std::string>{"cert", "csr", "noproxy", "jwt"}));
  EXPECT_EQ(Matching("X509"), (std::vector<std::string>{"cert"}));
  // Three titles contain "decoder"; noproxy is called a tester and drops out.
  EXPECT_EQ(Matching("decoder"), (std::vector<std::string>{"cert", "csr", "jwt"}));
  EXPECT_EQ(Matching("SAN  decoder"), (std::vector<std::string>{"cert", "csr"}));
  // Only cert mentions fingerprints, and it says nothing of a request, so no tool has both words.
  EXPECT_EQ(Matching("fingerprint request"), (std::vector<std::string>{}));
  EXPECT_EQ(Matching("undi"), (std::vector<std::string>{"noproxy"}));  // a substring is enough
  // The category is not searched; extra words are.
  EXPECT_EQ(Matching("tokens"), (std::vector<std::string>{}));
  // The extra words are lower-cased along with the tool's own text. They are given to every tool
  // here, so every tool matches.
  EXPECT_EQ(Matching("Zebra", {"zebra"}),
            (std::vector<std::string>{"cert", "csr", "noproxy", "jwt"}));
}

}  // namespace
}  // namespace vantrel::tool::spec
