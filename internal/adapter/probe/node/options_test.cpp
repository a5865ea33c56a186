/*
 * These tests fix how the text of NODE_OPTIONS becomes facts about certificates: it is split into
 * words, the CA options are picked out, and those are folded into one flag per option name. A
 * separate table says which version strings count as knowing --use-system-ca.
 */
#include "internal/adapter/probe/node/options.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::probe::node {
namespace {

using Words = std::vector<std::string>;

TEST(NodeOptions, SplitsAsNodeDoes) {
  struct Case {
    std::string options;
    Words want;
  };
  for (const Case& c : std::vector<Case>{
           {"", {}},
           {"   ", {}},
           {"--a  --b ", {"--a", "--b"}},
           {R"(--title="a b" --use_system_ca)", {"--title=a b", "--use_system_ca"}},
           {R"("" x)", {"x"}},
           {R"(a""b)", {"ab"}},
           {R"("a\"b\\c")", {"a\"b\\c"}},
           {R"(a\b)", {"a\\b"}},  // a backslash outside quotes is a byte like any other
           {"a\tb", {"a\tb"}},
       }) {
    auto words = SplitOptions(c.options);
    ASSERT_TRUE(words) << c.options;
    EXPECT_EQ(*words, c.want) << c.options;
  }
  // An open quote fails the whole split, so no partial word list comes back; a backslash as the
  // last byte inside quotes has an error of its own.
  auto open = SplitOptions("\"x");
  ASSERT_FALSE(open);
  EXPECT_TRUE(base::Is(open.error(), ErrUnterminated));
  EXPECT_EQ(open.error().Message(), "NODE_OPTIONS ends inside a quoted string");
  auto escape = SplitOptions("--x \"ab\\");
  ASSERT_FALSE(escape);
  EXPECT_TRUE(base::Is(escape.error(), ErrEscapeAtTheEnd));
}

TEST(NodeOptions, MentionsOnlyTheCAOptions) {
  struct Case {
    Words words;
    Words want;
  };
  // Underscores come out as dashes and a value is dropped, so --use-bundled-ca=1 returns as
  // --use-bundled-ca.
  for (const Case& c : std::vector<Case>{
           {{"--title=a b", "--use_system_ca"}, {"--use-system-ca"}},
           {{"--no-use-openssl-ca", "--use-bundled-ca=1", "--no_use_system_ca"},
            {"--no-use-openssl-ca", "--use-bundled-ca", "--no-use-system-ca"}},
           {{"-use-system-ca", "use-system-ca", "--use-system-cafe", "--max-old-space-size=4"}, {}},
       }) {
    EXPECT_EQ(Mentions(c.words), c.want);
  }
  // The later mention wins: --no-use-system-ca follows --use-system-ca, so that name ends false.
  EXPECT_EQ(FlagsIn({"--use-system-ca", "--use-openssl-ca", "--no-use-system-ca"}),
            (std::map<std::string, bool>{{"use-system-ca", false}, {"use-openssl-ca", true}}));
}

TEST(NodeOptions, KnowsUseSystemCA) {
  struct Case {
    const char* version;
    bool want;
  };
  // One lower bound would not do: 22.19 qualifies while 23.11 and 24.5 do not. v100.1 needs a
  // numeric comparison, as text it would sort below v24.
  for (const Case& c : std::vector<Case>{
           {"v20.20.2", false},
           {"v22.18.0", false},
           {"v22.19.0", true},
           {"v23.11.1", false},
           {"v24.5.0", false},
           {"v24.6.0", true},
           {"v25.0.0", true},
           {"v100.1", true},
           {"24.6.0", false},
           {"v24", false},
           {"v24.x", false},
           {"", false},
       }) {
    EXPECT_EQ(KnowsUseSystemCA(c.version), c.want) << c.version;
  }
}

}  // namespace
}  // namespace vantrel::adapter::probe::node
