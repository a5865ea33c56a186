#include "internal/adapter/probe/git/scanner.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::probe::git {
namespace {

// hasValue starts as true here but as false in Entry, so a row spells it out just for a variable
// written without "=".
struct Want {
  std::string key;
  std::string value;
  bool hasValue = true;
};

TEST(GitScanner, ReadsWhatGitReads) {
  struct Case {
    const char* name;
    std::string data;
    std::vector<Want> entries;
  };
  // In "b =  x \t y  " the two leading blanks are not counted while the value is empty, the three
  // in the middle become three spaces, and the two at the end stay pending and are never written.
  // The NUL row gives its length, 31, because a string built from the bare literal would end at
  // the NUL; the key after it shows that the scan still runs on to the line end.
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"byte order mark", "\xEF\xBB\xBF[http]\nsslVerify = false\n", {{"http.sslverify", "false"}}},
      {"key on the header's line", "[http] sslVerify = false", {{"http.sslverify", "false"}}},
      {"no equals sign", "[http]\n\tsslVerify\n", {{"http.sslverify", "", false}}},
      {"blank before the line end", "[http]\n\tsslVerify \t\n", {{"http.sslverify", "", false}}},
      {"empty value", "[http]\nsslCAInfo =\n", {{"http.sslcainfo", ""}}},
      {"quoted with a remark",
       "[http]\n\tsslCAInfo = \"/c/my certs/ca.pem\"   ; the bundle\n",
       {{"http.sslcainfo", "/c/my certs/ca.pem"}}},
      {"blanks inside kept as spaces, ends dropped", "[a]\nb =  x \t y  \n", {{"a.b", "x   y"}}},
      {"subsection of no section", "[ \"x\"]\nb = 1\n", {{".x.b", "1"}}},
      {"quoted blanks kept as written", "[a]\nb = \" \tx \"\n", {{"a.b", " \tx "}}},
      {"comment signs quoted", "[a]\nb = \"x;y#z\"#no\n", {{"a.b", "x;y#z"}}},
      {"escapes", "[a]\nb = \\\"\\\\\\t\\n\\b\n", {{"a.b", "\"\\\t\n\b"}}},
      {"continuation", "[a]\nb = one\\\n two\nc = 3\n", {{"a.b", "one two"}, {"a.c", "3"}}},
      {"carriage returns", "[a]\r\nb = 1\r\nc = 2\r\n", {{"a.b", "1"}, {"a.c", "2"}}},
      {"case", "[HTTP]\nSSLVerify = False\n", {{"http.sslverify", "False"}}},
      {"quoted subsection keeps case and escapes",
       "[http \"https://Ex.com/\\\"q\\\\\"]\nsslCAInfo = x\n",
       {{"http.https://Ex.com/\"q\\.sslcainfo", "x"}}},
      {"dotted section", "[http.Example]\nx = 1\n", {{"http.example.x", "1"}}},
      {"comments and blank lines", "# one\n; two\n\n  [a] ; three\n\tb = 1 # four\n", {{"a.b", "1"}}},
      {"key before any section", "top = 1\n", {{"top", "1"}}},
      {"digits and dashes in names", "[a-1]\nb-2c = x\n", {{"a-1.b-2c", "x"}}},
      {"no final line feed", "[a]\nb = 1", {{"a.b", "1"}}},
      {"backslash at the very end", "[a]\nb = 1\\", {{"a.b", "1"}}},
      {"a NUL ends the value", std::string("[a]\nb = /ca.pem\0junk \"q\"\nc = 2\n", 31), {{"a.b", "/ca.pem"}, {"a.c", "2"}}},
  };
  for (const Case& c : cases) {
    const Parsed got = ParseConfig(c.data);
    EXPECT_EQ(got.line, 0) << c.name << ": " << got.error;
    // A wrong count has to end the test here, because the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(got.entries.size(), c.entries.size()) << c.name;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(got.entries[i].key, c.entries[i].key) << c.name;
      EXPECT_EQ(got.entries[i].value, c.entries[i].value) << c.name;
      EXPECT_EQ(got.entries[i].hasValue, c.entries[i].hasValue) << c.name;
    }
  }
}

TEST(GitScanner, StopsWhereGitStopsAtTheLineTheFaultBegan) {
  struct Bad {
    const char* name;
    std::string data;
    int line;
    const char* error;
  };
  const std::vector<Bad> cases = {
      {"two bytes of a byte order mark", "\xEF\xBB[a]\n", 1, "a partial byte order mark"},
      {"one byte of it", "\xEF", 1, "a partial byte order mark"},
      {"unknown escape", "[a]\nb = c\\d\n", 2, "a key git cannot read"},
      {"escape on a continued line", "[a]\n\nb = c\\\n\\q\n", 3, "a key git cannot read"},
      {"quote left open", "[a]\nb = \"c\nd = 1\n", 2, "a key git cannot read"},
      {"junk after a key", "[a]\nb c\n", 2, "a key git cannot read"},
      {"line of junk", "[a]\nb = 1\n=2\n", 3, "a line git cannot read"},
      {"vertical tab is not white space", "[a]\n\vb = 1\n", 2, "a line git cannot read"},
      {"a digit cannot begin a key", "[a]\n1b = 1\n", 2, "a line git cannot read"},
      {"empty header", "[]\n", 1, "a section header git cannot read"},
      {"header left open", "[a\nb = 1\n", 1, "a section header git cannot read"},
      {"header at the end", "[a", 1, "a section header git cannot read"},
      {"bad byte in the header", "[a_b]\n", 1, "a section header git cannot read"},
      {"subsection not quoted", "[a b]\n", 1, "a section header git cannot read"},
      {"subsection left open", "[a \"b]\n", 1, "a section header git cannot read"},
      {"escaped line end in a subsection", "[a \"b\\\n\"]\n", 1, "a section header git cannot read"},
      {"nothing may follow the closing quote", "[a \"b\" ]\n", 1, "a section header git cannot read"},
  };
  for (const Bad& c : cases) {
    const Parsed got = ParseConfig(c.data);
    EXPECT_EQ(got.line, c.line) << c.name;
    EXPECT_EQ(got.error, c.error) << c.name;
    EXPECT_TRUE(got.entries.empty()) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::adapter::probe::git
