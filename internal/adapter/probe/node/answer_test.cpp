/*
 * Feeds JSON text to Decode and checks the fields, the exact wording of errors, and what
 * Consistent and Bundle make of the result. Misfits in kind belong to Decode, while a missing
 * version or an index outside the table decodes well and is left to Consistent.
 */
#include "internal/adapter/probe/node/answer.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::probe::node {
namespace {

TEST(NodeAnswer, ReadsMembersByNameWithoutRegardToCase) {
  // NODE stands ahead of node to show that an exact match wins over an earlier loose one. The
  // outer "extra" is a number and does no harm, since that name is read just inside "lists".
  auto a =
      Decode(R"({"NODE":"v1","node":"v24.6.0","Cert_Store":true,"extra":1,"system_ca_path":null,
                      "lists":{"Default":[0,1],"system":[],"EXTRA":[1]},"pem":["A","B"]})");
  ASSERT_TRUE(a) << a.error().Message();
  EXPECT_EQ(a->Node, "v24.6.0");  // the exact name first
  EXPECT_TRUE(a->CertStore);
  EXPECT_FALSE(a->SharedOpenSSL);
  EXPECT_EQ(a->SystemCAPath, "");
  ASSERT_TRUE(a->Lists);
  EXPECT_EQ(a->Lists->Default, (std::vector<std::int64_t>{0, 1}));
  EXPECT_TRUE(a->Lists->System.empty());
  EXPECT_EQ(a->Lists->Extra, std::vector<std::int64_t>{1});
  EXPECT_TRUE(Consistent(*a));
  EXPECT_EQ(Bundle(*a, {1, 0, 1}), "B\nA\n");

  auto none = Decode(R"({"node":"v20.20.2","lists":null,"pem":[]})");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->Lists);  // null is kept apart from empty lists
  EXPECT_TRUE(Consistent(*none));
}

TEST(NodeAnswer, WhatDoesNotFit) {
  struct Case {
    const char* text;
    std::string want;
  };
  for (const Case& c : std::vector<Case>{
           {"[]", "it is an array, not an object"},
           {R"({"cert_store":"yes"})", R"(its member "cert_store" is a string, not a boolean)"},
           {R"({"lists":[]})", R"(its member "lists" is an array, not an object)"},
           {R"({"lists":{"system":[0,1.5]}})",
            R"(its member "system"[1] is 1.5, which is not a whole number)"},
           {R"({"pem":[1]})", R"(its member "pem"[0] is a number, not a string)"},
       }) {
    auto a = Decode(c.text);
    ASSERT_FALSE(a) << c.text;
    EXPECT_EQ(a.error().Message(), c.want);
  }
  // Text that is not JSON fails in the parser, whose wording is not pinned here.
  EXPECT_FALSE(Decode("node v20"));
}

TEST(NodeAnswer, Consistency) {
  struct Case {
    const char* text;
    bool want;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"lists":null})", false},
           {R"({"node":"v24.6.0","lists":{"default":[0]},"pem":["A"]})", true},
           {R"({"node":"v24.6.0","lists":{"default":[1]},"pem":["A"]})", false},
           {R"({"node":"v24.6.0","lists":{"extra":[-1]},"pem":["A"]})", false},
           {R"({"node":"v24.6.0","lists":{"system":[0]},"pem":[]})", false},
       }) {
    auto a = Decode(c.text);
    // Each text must decode, even those with a bad index, or the case would not reach Consistent.
    ASSERT_TRUE(a) << c.text;
    EXPECT_EQ(Consistent(*a), c.want) << c.text;
  }
}

}  // namespace
}  // namespace vantrel::adapter::probe::node
