#include <gtest/gtest.h>

#include "internal/tool/cert/fixture_test.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::cert {
namespace {

using testing::Chains;
using testing::InputOf;

TEST(CertChain, WalksFromTheFirstCertificate) {
  ASSERT_EQ(Chains().error, "");
  struct Case {
    std::vector<std::string> names;
    std::vector<int> path;
    bool inOrder;
    std::string end;
    std::vector<int> outside;
    std::vector<std::vector<int>> duplicates;
    bool bundle;
    int leafLater;
  };
  const Case cases[] = {
      {{"root"}, {1}, true, "self_signed", {}, {}, true, 0},
      {{"ed448root"}, {1}, true, "self_signed", {}, {}, false, 0},
      {{"leaf", "inter", "root"}, {1, 2, 3}, true, "self_signed", {}, {}, false, 0},
      {{"root", "inter", "leaf"}, {1}, true, "self_signed", {2, 3}, {}, true, 3},
      {{"leaf", "root", "inter"}, {1, 3, 2}, false, "self_signed", {}, {}, false, 0},
      // The distinct certificates are 1 and 2, so the path is in order.
      {{"leaf", "inter", "leaf"}, {1, 2}, true, "issuer_not_given", {}, {{1, 3}}, false, 0},
      {{"root", "root"}, {1}, true, "self_signed", {}, {{1, 2}}, true, 0},
      {{"leaf", "inter", "other"}, {1, 2}, true, "issuer_not_given", {3}, {}, false, 0},
      {{"leaf"}, {1}, true, "issuer_not_given", {}, {}, false, 0},
      // Two intermediates of one name and key issued the leaf: the earlier wins.
      {{"leaf", "cross", "inter", "root"}, {1, 2}, true, "issuer_not_given", {3, 4}, {}, false, 0},
      {{"leaf", "inter", "cross", "root"}, {1, 2, 4}, false, "self_signed", {3}, {}, false, 0},
      // The one whose key identifier the leaf names is tried first.
      {{"leaf", "edinter", "inter", "root"}, {1, 3, 4}, false, "self_signed", {2}, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.names));
    const input in = InputOf(c.names);
    std::vector<const entry*> readable;
    for (const entry& e : in.entries) readable.push_back(&e);
    const chained got = chainOf(readable);
    EXPECT_EQ(got.Path, c.path);
    EXPECT_EQ(got.InOrder, c.inOrder);
    EXPECT_EQ(got.End, c.end);
    EXPECT_EQ(got.Outside, c.outside);
    EXPECT_EQ(got.Duplicates, c.duplicates);
    EXPECT_EQ(got.bundle, c.bundle);
    EXPECT_EQ(got.leafLater, c.leafLater);
  }
}

TEST(CertChain, RouteInWords) {
  chained c;
  c.Path = {1};
  EXPECT_EQ(c.route(), "Certificate 1 stands alone");
  c.Path = {1, 2};
  EXPECT_EQ(c.route(), "Certificate 1 is issued by 2");
  c.Path = {1, 3, 2};
  EXPECT_EQ(c.route(), "Certificate 1 is issued by 3 and 3 by 2");
  c.Path = {1, 2, 3, 4};
  EXPECT_EQ(c.route(), "Certificate 1 is issued by 2, 2 by 3 and 3 by 4");
}

TEST(CertWords, NumbersNamesAndLabels) {
  EXPECT_EQ(numbers({}), "");
  EXPECT_EQ(numbers({4}), "4");
  EXPECT_EQ(numbers({1, 3}), "1 and 3");
  EXPECT_EQ(numbers({3, 1, 2}), "3, 1 and 2");
  EXPECT_EQ(certificates({3}), "certificate 3");
  EXPECT_EQ(certificates({2, 3}), "certificates 2 and 3");

  ASSERT_EQ(Chains().error, "");
  const input in = InputOf({"leaf", "long", "nocn", "-"});
  EXPECT_EQ(label(in.entries[0]), "certificate 1 (leaf.example)");
  EXPECT_EQ(label(in.entries[1]), "certificate 2 (" + std::string(59, 'n') + "...)");
  EXPECT_EQ(label(in.entries[2]), "certificate 3 (leaf.example)");  // the first DNS name
  EXPECT_EQ(label(in.entries[3]), "certificate 4");
  EXPECT_EQ(prose::LibraryWords(in.entries[3].err), "it is not base64");
  EXPECT_EQ(prose::LibraryWords(base::Error::New(std::string(170, 'x'))), std::string(159, 'x') + "...");
}

}  // namespace
}  // namespace vantrel::tool::cert
