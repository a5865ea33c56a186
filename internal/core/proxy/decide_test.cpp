/*
 * Pins down how the rules read an exception list, row by row, through Decide. One test runs the
 * NO_PROXY rules over the same eight lists to show where they differ; most others hand rows of
 * rule, list, target and wanted decision to check, which compares the direct flag, the entry and
 * the basis. The error test covers what Decide refuses and which refusal comes first. Rows do not
 * depend on each other, since each is decided from its own values.
 */
#include <gtest/gtest.h>

#include <array>

#include "internal/base/error.hpp"
#include "internal/core/proxy/rule.hpp"

namespace vantrel::core::proxy {
namespace {

Target http(std::string host, std::string port = "") { return Target{"http", std::move(host), std::move(port)}; }
Target https(std::string host, std::string port = "") { return Target{"https", std::move(host), std::move(port)}; }

// The entry is expected with the capitals and brackets it has in the list but without the blanks
// around it, so folding done for the comparison must not show in what is reported.
Decision hit(std::string entry) { return Decision{true, std::move(entry), Basis::Entry}; }
Decision miss() { return Decision{false, "", Basis::NoEntry}; }
// Kept apart from hit("*"): here the star is the whole value, as NoProxyCurl reports it, while
// NoProxyGo and NoProxyNodeHTTP report a star as an ordinary entry.
Decision whole() { return Decision{true, "*", Basis::WholeValue}; }
Decision local() { return Decision{true, "", Basis::Local}; }

struct row {
  Rule rule;
  std::string_view list;
  Target target;
  Decision want;
};

// The ASSERT leaves this function, so rows after a refused one go untested in that call. The rows
// share the same source lines, which is why each message carries where to tell them apart.
void check(const std::vector<row>& rows) {
  for (const row& r : rows) {
    const base::Result<Decision> got = Decide(r.rule, r.list, r.target);
    const std::string where = r.rule.String() + " '" + std::string(r.list) + "' for " + r.target.Scheme + "://" +
                              r.target.Host + (r.target.Port.empty() ? "" : ":" + r.target.Port);
    ASSERT_TRUE(got) << where << ": " << got.error().Message();
    EXPECT_EQ(got->Direct, r.want.Direct) << where;
    EXPECT_EQ(got->Entry, r.want.Entry) << where;
    EXPECT_EQ(got->Basis, r.want.Basis) << where;
  }
}

// Every NO_PROXY reading over the same eight lists, for an http target with
// no port: the places where the programs part ways.
TEST(Decide, NoProxyReadingsSideBySide) {
  const std::array<std::pair<std::string_view, std::string_view>, 8> columns{{
      {".build.lan", "build.lan"},
      {"build.lan", "badbuild.lan"},
      {"build.lan", "ci.build.lan"},
      {"*", "build.lan"},
      {"10.0.0.0/8", "10.1.2.3"},
      {"::1", "::1"},
      {"[::1]", "::1"},
      {"*.build.lan", "build.lan"},
  }};
  // Cells follow the order of the columns, rows the order of NoProxyRules. The NoProxyDotnet pair
  // differs only at the address range and the NoProxyRequests pair only at badbuild.lan; the
  // NoProxyNodeHTTP pair does not differ here, so its own test below has to separate them.
  const std::vector<std::pair<Rule, std::array<std::string_view, 8>>> matrix{
      {Rule::NoProxyCurl, {"entry", "no", "entry", "whole value", "entry", "entry", "no", "no"}},
      {Rule::NoProxyDotnet, {"entry", "no", "no", "no", "no", "no", "entry", "no"}},
      {Rule::NoProxyDotnet11, {"entry", "no", "no", "no", "entry", "no", "entry", "no"}},
      {Rule::NoProxyGo, {"no", "no", "entry", "entry", "entry", "local", "local", "no"}},
      {Rule::NoProxyPython, {"entry", "no", "entry", "whole value", "no", "no", "entry", "no"}},
      {Rule::NoProxyRequests, {"entry", "entry", "entry", "whole value", "entry", "entry", "no", "no"}},
      {Rule::NoProxyRequests2_34, {"entry", "no", "entry", "whole value", "entry", "entry", "no", "no"}},
      {Rule::NoProxyNodeHTTP, {"entry", "no", "no", "entry", "no", "entry", "no", "no"}},
      {Rule::NoProxyNodeHTTP24_16, {"entry", "no", "no", "entry", "no", "entry", "no", "no"}},
      {Rule::NoProxyNodeFetch, {"no", "no", "no", "whole value", "no", "no", "entry", "no"}},
      {Rule::NoProxyNodeFetch24_14_1, {"entry", "no", "entry", "whole value", "no", "no", "entry", "entry"}},
      {Rule::NoProxyNodeFetch26_8, {"entry", "no", "entry", "whole value", "no", "entry", "entry", "entry"}},
      {Rule::NoProxyNodeFetch26_8_2, {"entry", "no", "entry", "whole value", "no", "entry", "entry", "entry"}},
      {Rule::NoProxyNodeFetch26_11, {"entry", "no", "entry", "entry", "no", "entry", "entry", "no"}},
  };
  // The loop indexes NoProxyRules by row, so a longer matrix would read past its end. A new rule
  // without a row fails here too.
  ASSERT_EQ(matrix.size(), NoProxyRules().size());
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    const auto& [rule, cells] = matrix[i];
    EXPECT_EQ(rule, NoProxyRules()[i]);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const base::Result<Decision> got = Decide(rule, columns[c].first, http(std::string(columns[c].second)));
      ASSERT_TRUE(got) << rule.String();
      const std::string cell = !got->Direct                          ? "no"
                               : got->Basis == Basis::WholeValue     ? "whole value"
                                                                     : got->Basis.String();
      EXPECT_EQ(cell, cells[c]) << rule.String() << " '" << columns[c].first << "' for " << columns[c].second;
      // The word no covers the flag alone; this also requires an empty entry and the NoEntry
      // basis.
      if (!got->Direct) {
        EXPECT_EQ(*got, miss()) << rule.String();
      }
    }
  }
}

TEST(Decide, Errors) {
  // The host is empty as well, so this shows that the rule is looked up before the target is
  // tested.
  const base::Result<Decision> unknown = Decide(Rule("no_proxy"), "a", http(""));
  ASSERT_FALSE(unknown);
  EXPECT_TRUE(base::Is(unknown.error(), ErrUnknownRule));
  EXPECT_EQ(unknown.error().Message(),
            "a proxy exception list can only be read under one of the rules in proxy.AllRules: \"no_proxy\"");

  // An empty error in want means that the row must be decided. [] is no host once its brackets are
  // off, and a carriage return in the port is refused just as a line feed in the list is. The last
  // row has both a non-ASCII letter and a line feed, which NoProxyCurl accepts because its reading
  // is not limited to ASCII.
  const struct {
    Rule rule;
    std::string_view list;
    Target target;
    base::Error want;
  } cases[] = {
      {Rule::NoProxyGo, "\xc3\xa9", http(""), ErrNoTarget},  // the host before the bytes
      {Rule::NoProxyCurl, "a", http("[]"), ErrNoTarget},
      {Rule::WinINET, "a", http("."), base::Error{}},  // one dot is a host
      {Rule::NoProxyGo, "caf\xc3\xa9.lan", http("a"), ErrNotASCII},
      {Rule::NoProxyGo, "a\nb", http("a"), ErrNotASCII},
      {Rule::NoProxyGo, "a\x7f", http("a"), ErrNotASCII},
      {Rule::NoProxyNodeFetch, "a", http("caf\xc3\xa9"), ErrNotASCII},
      {Rule::NoProxyPython, "a", http("a", "8\r0"), ErrNotASCII},
      {Rule::NoProxyGo, "a,\tb", http("a"), base::Error{}},  // a tab is allowed
      {Rule::NoProxyGo, "a", Target{"h\xc3\xa9", "a", ""}, base::Error{}},  // the scheme is not tested
      {Rule::NoProxyCurl, "caf\xc3\xa9.lan\nb", http("a"), base::Error{}},
  };
  for (const auto& c : cases) {
    const base::Result<Decision> got = Decide(c.rule, c.list, c.target);
    if (!c.want) {
      EXPECT_TRUE(got) << c.rule.String() << " " << c.list;
      continue;
    }
    ASSERT_FALSE(got) << c.rule.String() << " " << c.list;
    EXPECT_TRUE(base::Is(got.error(), c.want)) << got.error().Message();
  }
  // Compared with true rather than tested on its own, since a result that holds false would still
  // count as a success.
  EXPECT_EQ(Bypasses(Rule::NoProxyCurl, "*", http("a")), true);
  EXPECT_FALSE(Bypasses(Rule("nope"), "*", http("a")));
}

// A star covers everything only when it is the whole list: with a blank before it or a name after
// it, it misses. A blank ends the list when a name follows directly, but not when a comma does, so
// the b in ",,a , b" is still reached.
TEST(Decide, Curl) {
  check({
      {Rule::NoProxyCurl, "*", http("anything"), whole()},
      {Rule::NoProxyCurl, " *", http("build.lan"), miss()},
      {Rule::NoProxyCurl, "*,build.lan", http("other.lan"), miss()},
      {Rule::NoProxyCurl, "build.lan", http("ci.build.lan"), hit("build.lan")},
      {Rule::NoProxyCurl, ".build.lan", http("build.lan"), hit(".build.lan")},
      {Rule::NoProxyCurl, "build.lan.", http("CI.BUILD.LAN."), hit("build.lan.")},
      {Rule::NoProxyCurl, "BUILD.lan", http("badbuild.lan"), miss()},
      {Rule::NoProxyCurl, "intranet build.lan", http("build.lan"), miss()},  // the blank ends the list
      {Rule::NoProxyCurl, "intranet build.lan", http("intranet"), hit("intranet")},
      {Rule::NoProxyCurl, ",,a , b", http("b"), hit("b")},
      {Rule::NoProxyCurl, "10.0.0.0/8", http("10.1.2.3"), hit("10.0.0.0/8")},
      {Rule::NoProxyCurl, "10.1.2.3", http("10.1.2.3"), hit("10.1.2.3")},
      {Rule::NoProxyCurl, "10.1.2.3/32", http("10.1.2.3"), hit("10.1.2.3/32")},
      {Rule::NoProxyCurl, "10.1.2.0/24", http("10.1.2.3"), hit("10.1.2.0/24")},
      {Rule::NoProxyCurl, "10.1.2.3/0", http("10.1.2.4"), miss()},
      {Rule::NoProxyCurl, "10.1.2.3/0", http("10.1.2.3"), hit("10.1.2.3/0")},
      {Rule::NoProxyCurl, "10.0.0.0/33", http("10.1.2.3"), miss()},
      {Rule::NoProxyCurl, "10.0.0.0/0000000000000000000000000008", http("10.1.2.3"), hit("10.0.0.0/0000000000000000000000000008")},
      {Rule::NoProxyCurl, "::/129", http("::1"), miss()},
      {Rule::NoProxyCurl, "::/0", http("::1"), miss()},
      {Rule::NoProxyCurl, "::/0", http("[::]"), hit("::/0")},
      {Rule::NoProxyCurl, "fe80::/10", http("fe80::1"), hit("fe80::/10")},
      {Rule::NoProxyCurl, "localhost", http("127.0.0.1"), miss()},
      {Rule::NoProxyCurl, "127.0.0.1", http("localhost"), miss()},
      {Rule::NoProxyCurl, "10.0.0.0/8", http("::ffff:10.0.0.1"), miss()},  // a mapped host is IPv6 here
      {Rule::NoProxyCurl, "::ffff:10.0.0.0/104", http("::ffff:10.0.0.1"), hit("::ffff:10.0.0.0/104")},
      {Rule::NoProxyCurl, "fe80::1", http("fe80::1%25eth0"), miss()},  // a zoned host is a name
  });
}

// Under NoProxyDotnet a bare name matches itself alone, a leading dot takes in the subdomains as
// well, IPv6 needs its brackets, and address ranges match nothing. NoProxyDotnet11 reads ranges
// too, and counts a mapped host as its IPv4 address.
TEST(Decide, DotNet) {
  check({
      {Rule::NoProxyDotnet, "build.lan", http("build.lan"), hit("build.lan")},
      {Rule::NoProxyDotnet, "build.lan", http("ci.build.lan"), miss()},
      {Rule::NoProxyDotnet, " .Build.lan ", http("ci.build.lan"), hit(".Build.lan")},
      {Rule::NoProxyDotnet, ".build.lan", http("build.lan"), hit(".build.lan")},
      {Rule::NoProxyDotnet, "build.lan", http("build.lan."), miss()},
      {Rule::NoProxyDotnet, "[::1]", http("::1"), hit("[::1]")},
      {Rule::NoProxyDotnet, "::1", http("::1"), miss()},
      {Rule::NoProxyDotnet, "10.0.0.0/8", http("10.9.9.9"), miss()},
      {Rule::NoProxyDotnet11, "10.0.0.0/8", http("10.9.9.9"), hit("10.0.0.0/8")},
      {Rule::NoProxyDotnet11, "10.0.0.0/8", http("::ffff:10.9.9.9"), hit("10.0.0.0/8")},
      {Rule::NoProxyDotnet11, "127.1/32", http("127.0.0.1"), hit("127.1/32")},
      {Rule::NoProxyDotnet11, "10/8", http("10.1.2.3"), miss()},  // 0.0.0.10 masked to 0.0.0.0/8
      {Rule::NoProxyDotnet11, "10/8", http("0.1.2.3"), hit("10/8")},
      {Rule::NoProxyDotnet11, "10.0.0.0/8,build.lan", http("build.lan"), hit("build.lan")},
      {Rule::NoProxyDotnet11, "fe80::/10", http("[FE80::1]"), hit("fe80::/10")},
      {Rule::NoProxyDotnet11, "[fe80::]:80/10", http("fe80::1"), hit("[fe80::]:80/10")},
      {Rule::NoProxyDotnet11, "[1.2.3.4]/8", http("1.2.3.4"), miss()},
      {Rule::NoProxyDotnet11, "10.0.0.0/33", http("10.1.2.3"), miss()},
  });
}

// With an empty list the target alone decides: localhost and loopback addresses go direct. That
// test sees the host as written, so LOCALHOST misses, although the entry localhost matches it. A
// plain build.lan covers the name and its subdomains, while a leading dot or *. leaves the name
// itself out.
TEST(Decide, Go) {
  // An entry's port is held against the target's, or the scheme's default when the target has
  // none, so build.lan:80 matches plain http; 08080 is not taken for 8080. A mapped range also
  // covers IPv4 hosts: /104 comes to 104 - 96 = 8 bits of the IPv4 part, and /90 ends before that
  // part begins.
  check({
      {Rule::NoProxyGo, "", http("localhost"), local()},
      {Rule::NoProxyGo, "", http("127.5.5.5"), local()},
      {Rule::NoProxyGo, "", http("::1"), local()},
      {Rule::NoProxyGo, "", http("::ffff:127.0.0.1"), local()},
      {Rule::NoProxyGo, "", http("LOCALHOST"), miss()},
      {Rule::NoProxyGo, "localhost", http("LOCALHOST"), hit("localhost")},
      {Rule::NoProxyGo, "build.lan, *", http("other.lan"), hit("*")},
      {Rule::NoProxyGo, "build.lan", http("build.lan"), hit("build.lan")},
      {Rule::NoProxyGo, " Build.lan ", http("ci.build.lan"), hit("Build.lan")},
      {Rule::NoProxyGo, ".build.lan", http("build.lan"), miss()},
      {Rule::NoProxyGo, "*.build.lan", http("build.lan"), miss()},
      {Rule::NoProxyGo, "*.build.lan", http("ci.build.lan"), hit("*.build.lan")},
      {Rule::NoProxyGo, "build.lan:80", http("build.lan"), hit("build.lan:80")},
      {Rule::NoProxyGo, "build.lan:443", https("build.lan"), hit("build.lan:443")},
      {Rule::NoProxyGo, "build.lan:443", http("build.lan"), miss()},
      {Rule::NoProxyGo, "build.lan:8080", http("build.lan", "08080"), miss()},
      {Rule::NoProxyGo, "10.0.0.0/8", http("10.1.2.3"), hit("10.0.0.0/8")},
      {Rule::NoProxyGo, "10.0.0.0/8", http("::ffff:10.1.2.3"), hit("10.0.0.0/8")},
      {Rule::NoProxyGo, "::ffff:10.0.0.0/104", http("10.1.2.3"), hit("::ffff:10.0.0.0/104")},
      {Rule::NoProxyGo, "::ffff:0.0.0.0/90", http("10.1.2.3"), hit("::ffff:0.0.0.0/90")},
      {Rule::NoProxyGo, "10.1.2.3:8080", http("10.1.2.3", "8080"), hit("10.1.2.3:8080")},
      {Rule::NoProxyGo, "10.1.2.3:8080", http("10.1.2.3"), miss()},
      {Rule::NoProxyGo, "[fe80::1]:80", http("fe80::1%eth0"), hit("[fe80::1]:80")},
      {Rule::NoProxyGo, "0.0.1", http("10.0.0.1"), miss()},
      {Rule::NoProxyGo, "10.1.2.3", http("build.lan"), miss()},
      {Rule::NoProxyGo, ",,", http("build.lan"), miss()},
  });
}

TEST(Decide, PythonAndRequests) {
  check({
      {Rule::NoProxyPython, "*", http("build.lan"), whole()},
      {Rule::NoProxyPython, " *", http("build.lan"), miss()},
      {Rule::NoProxyPython, "build.lan", http("ci.build.lan"), hit("build.lan")},
      {Rule::NoProxyPython, " ..Build.lan", http("build.lan"), hit("..Build.lan")},
      {Rule::NoProxyPython, "build.lan", http("badbuild.lan"), miss()},
      {Rule::NoProxyPython, "build.lan:8080", http("build.lan", "8080"), hit("build.lan:8080")},
      {Rule::NoProxyPython, "build.lan:8080", http("build.lan"), miss()},
      {Rule::NoProxyPython, "[::1]", http("::1", "8080"), hit("[::1]")},
      {Rule::NoProxyPython, "2.3", http("10.1.2.3"), hit("2.3")},
      {Rule::NoProxyPython, "10.0.0.0/8", http("10.1.2.3"), miss()},
      {Rule::NoProxyRequests, "build.lan", http("badbuild.lan"), hit("build.lan")},
      {Rule::NoProxyRequests2_34, "build.lan", http("badbuild.lan"), miss()},
      {Rule::NoProxyRequests, "build.lan", http("ci.build.lan"), hit("build.lan")},
      {Rule::NoProxyRequests2_34, ".build.lan", http("ci.build.lan"), hit(".build.lan")},
      {Rule::NoProxyRequests, "10.0.0.0 / 8", http("10.1.2.3"), hit("10.0.0.0/8")},
      {Rule::NoProxyRequests, "127.0.0.0/8", http("127.1"), hit("127.0.0.0/8")},
      {Rule::NoProxyRequests, "127.0.0.1", http("127.1"), miss()},
      {Rule::NoProxyRequests, "10.0.0.0/0", http("10.1.2.3"), miss()},
      {Rule::NoProxyRequests, "10.0.0.0/33", http("10.1.2.3"), miss()},
      {Rule::NoProxyRequests, "10.0.0.0/+8", http("10.1.2.3"), hit("10.0.0.0/+8")},
      {Rule::NoProxyRequests, "10.0.0.0/0_8", http("10.1.2.3"), hit("10.0.0.0/0_8")},
      {Rule::NoProxyRequests, "10.0.0.0/8_", http("10.1.2.3"), miss()},
      {Rule::NoProxyRequests, "build.lan:80", http("build.lan", "0080"), hit("build.lan:80")},
      {Rule::NoProxyRequests2_34, "build.lan:80", http("build.lan", "0080"), hit("build.lan:80")},
      {Rule::NoProxyRequests, "*", http("build.lan"), whole()},
      {Rule::NoProxyRequests, "*,docs.lan", http("build.lan"), miss()},
      {Rule::NoProxyRequests, "2.3", http("10.1.2.3"), hit("2.3")},  // urllib's answer
  });
}

TEST(Decide, NodeHTTP) {
  // Under NoProxyNodeHTTP a leading dot asks for no more than the same ending, so .build.lan takes
  // in badbuild.lan; NoProxyNodeHTTP24_16 wants the name itself or a subdomain. A target port of 0
  // gives way to the scheme's default, 80 here.
  check({
      {Rule::NoProxyNodeHTTP, "", http("build.lan"), miss()},
      {Rule::NoProxyNodeHTTP, "*", http("build.lan"), hit("*")},
      {Rule::NoProxyNodeHTTP, "build.lan", http("ci.build.lan"), miss()},
      {Rule::NoProxyNodeHTTP, " Build.lan:443 ", https("build.lan"), hit("Build.lan:443")},
      {Rule::NoProxyNodeHTTP, ".build.lan", http("badbuild.lan"), hit(".build.lan")},
      {Rule::NoProxyNodeHTTP24_16, ".build.lan", http("badbuild.lan"), miss()},
      {Rule::NoProxyNodeHTTP24_16, ".build.lan", http("build.lan"), hit(".build.lan")},
      {Rule::NoProxyNodeHTTP24_16, ".build.lan", http("ci.build.lan"), hit(".build.lan")},
      {Rule::NoProxyNodeHTTP, "*.build.lan", http("ci.build.lan"), hit("*.build.lan")},
      {Rule::NoProxyNodeHTTP, "10.0.0.1 - 10.0.0.9", http("10.0.0.5"), hit("10.0.0.1 - 10.0.0.9")},
      {Rule::NoProxyNodeHTTP, "10.0.0.1 - 10.0.0.9", http("10.0.0.10"), miss()},
      {Rule::NoProxyNodeHTTP, "10.0.0.1 - 10.0.0.9", http("a-b.lan"), miss()},
      {Rule::NoProxyNodeHTTP, "10.0.0.1 - 10.0.0.9", http("::ffff:10.0.0.5"), miss()},
      {Rule::NoProxyNodeHTTP, "::1", http("[::1]"), hit("::1")},
      {Rule::NoProxyNodeHTTP, "build.lan:80", http("build.lan", "0"), hit("build.lan:80")},
  });
}

// The names follow the switches set in the table of readings, each rule keeping those of the one
// before: none, apex, bareIPv6, trailingDot, wildcard. A miss under one name and a hit under the
// next shows what a switch changes, as ::1 does between apex and bare.
TEST(Decide, NodeFetch) {
  const Rule first = Rule::NoProxyNodeFetch, apex = Rule::NoProxyNodeFetch24_14_1,
             bare = Rule::NoProxyNodeFetch26_8, dot = Rule::NoProxyNodeFetch26_8_2,
             last = Rule::NoProxyNodeFetch26_11;
  // A star among other entries works under first and last but not under apex or dot. Ports are
  // numbers, so 08080 equals 8080, and an entry with port 0 is not tied to a port: build.lan:0
  // matches 8080. Blanks separate entries as commas do.
  check({
      {first, "*,docs.lan", http("build.lan"), hit("*")},
      {last, "*,docs.lan", http("build.lan"), hit("*")},
      {apex, "*,docs.lan", http("build.lan"), miss()},
      {dot, "*,docs.lan", http("build.lan"), miss()},
      {last, "*:8080", http("build.lan"), miss()},
      {first, "build.lan", http("build.lan"), hit("build.lan")},
      {first, "build.lan", http("ci.build.lan"), miss()},
      {apex, "build.lan", http("ci.build.lan"), hit("build.lan")},
      {last, "build.lan", http("badbuild.lan"), miss()},
      {first, ".build.lan", http("ci.build.lan"), hit(".build.lan")},
      {apex, ".build.lan", http("build.lan"), hit(".build.lan")},
      {dot, "*.build.lan", http("build.lan"), hit("*.build.lan")},
      {first, "*.build.lan", http("ci.build.lan"), hit("*.build.lan")},
      {last, "*.build.lan", http("ci.build.lan"), hit("*.build.lan")},
      {first, "*build.lan", http("badbuild.lan"), hit("*build.lan")},
      {first, "build.lan:8080", http("build.lan", "8080"), hit("build.lan:8080")},
      {first, "build.lan:08080", http("build.lan", "8080"), hit("build.lan:08080")},
      {first, "build.lan:8080", http("build.lan"), miss()},
      {first, "build.lan:0", http("build.lan", "8080"), hit("build.lan:0")},
      {first, "[::1]:8080", http("::1", "8080"), hit("[::1]:8080")},
      {last, "[::1]:8080", http("::1", "8080"), hit("[::1]:8080")},
      {last, "[::1]:8080", http("::1"), miss()},
      {apex, "::1", http("::1"), miss()},
      {bare, "::1", http("::1"), hit("::1")},
      {bare, "build.lan", http("build.lan."), miss()},
      {dot, "build.lan", http("build.lan."), hit("build.lan")},
      {dot, "build.lan.", http("build.lan"), hit("build.lan.")},
      {first, "docs.lan build.lan", http("build.lan"), hit("build.lan")},
      {last, "\tdocs.lan  build.lan,", http("build.lan"), hit("build.lan")},
      {first, " , ", http("build.lan"), miss()},
  });
}

// <local> matches a name without a dot, and ::1 as well. A WinINET entry may name a scheme or a
// port and is then limited to it, with 080 not equal to 80. Its star also works at the end, as in
// 10.*, whereas WinHTTP reads the star in build.* as a plain character.
TEST(Decide, SystemStacks) {
  check({
      {Rule::WinINET, "<local>", http("intranet"), hit("<local>")},
      {Rule::WinINET, "<LOCAL>", http("::1"), hit("<LOCAL>")},
      {Rule::WinINET, "<local>", http("intranet.lan"), miss()},
      {Rule::WinINET, "https://*.build.lan", https("ci.build.lan"), hit("https://*.build.lan")},
      {Rule::WinINET, "https://*.build.lan", http("ci.build.lan"), miss()},
      {Rule::WinINET, "*.build.lan:8443", https("ci.build.lan", "8443"), hit("*.build.lan:8443")},
      {Rule::WinINET, "*.build.lan:8443", https("ci.build.lan"), miss()},
      {Rule::WinINET, "build.lan:80", http("build.lan", "080"), miss()},
      {Rule::WinINET, "[::1]:8080", http("::1", "8080"), hit("[::1]:8080")},
      {Rule::WinINET, "docs.lan; *", http("anything.lan"), hit("*")},
      {Rule::WinINET, "10.*", http("10.1.2.3"), hit("10.*")},
      {Rule::WinINET, "B?ild.lan", http("build.lan"), miss()},  // no single-character wildcard
      {Rule::WinINET, "*.B\xc3\x9cILD.lan.", http("ci.b\xc3\xbc" "ild.lan"), hit("*.B\xc3\x9cILD.lan.")},
      {Rule::WinHTTP, "docs.lan *.build.lan", http("ci.build.lan"), hit("*.build.lan")},
      {Rule::WinHTTP, "*.build.lan", http("build.lan"), miss()},
      {Rule::WinHTTP, "*build.lan", http("badbuild.lan"), hit("*build.lan")},
      {Rule::WinHTTP, "build.*", http("build.lan"), miss()},
      {Rule::WinHTTP, "build.*", http("build.*"), hit("build.*")},
      {Rule::WinHTTP, "build.lan:80", http("build.lan", "80"), miss()},
      {Rule::WinHTTP, "*", http("anything"), hit("*")},
      {Rule::WinHTTP, "<local>\r\nx", http("intranet"), hit("<local>")},
      {Rule::NonProxyHosts, "localhost|127.*|*.lan", http("localhost"), hit("localhost")},
      {Rule::NonProxyHosts, "localhost|127.*|*.lan", http("127.0.0.1"), hit("127.*")},
      {Rule::NonProxyHosts, "localhost|127.*|*.lan", http("ci.lan"), hit("*.lan")},
      {Rule::NonProxyHosts, "localhost|127.*|*.lan", http("lan"), miss()},
      {Rule::ExceptionsList, "10/8", http("10.1.2.3"), hit("10/8")},
      {Rule::ExceptionsList, "10/8", http("::ffff:10.1.2.3"), hit("10/8")},
      {Rule::ExceptionsList, "10/8", http("10.lan"), miss()},
      {Rule::ExceptionsList, "192.168/16\r\n*.lan", http("192.168.7.7"), hit("192.168/16")},
      {Rule::ExceptionsList, "fe80::/10", http("fe80::1%en0"), miss()},
      {Rule::ExceptionsList, "fe80::/10", http("fe80::1"), hit("fe80::/10")},
      {Rule::ExceptionsList, "10.0.0.0/33", http("10.1.2.3"), miss()},
      {Rule::ExceptionsList, "10.0.0.0/08", http("10.1.2.3"), miss()},
      {Rule::ExceptionsList, "*.lan", http("ci.lan"), hit("*.lan")},
  });
}

// GLib keeps names and addresses apart, and a port only limits an entry
// when the target writes one.
TEST(Decide, GnomeIgnoreHosts) {
  const Rule g = Rule::GnomeIgnoreHosts;
  // corp.test matches with or without a leading dot or *. in the entry, but a star with no dot
  // after it does not work as a wildcard. Addresses are compared by value, so 0:0::1 equals ::1.
  // An entry with a malformed port and an empty one are passed over, and the list goes on to the
  // next.
  check({
      {g, "corp.test", http("corp.test"), hit("corp.test")},
      {g, "corp.test", http("intranet.CORP.test"), hit("corp.test")},
      {g, ".corp.test", http("corp.test"), hit(".corp.test")},
      {g, "localhost, *.corp.test", http("intranet.corp.test"), hit("*.corp.test")},
      {g, "*.corp.test", http("corp.test"), hit("*.corp.test")},
      {g, "corp.test", http("badcorp.test"), miss()},
      {g, "*corp.test", http("badcorp.test"), miss()},
      {g, "CORP.test", http("corp.test"), hit("CORP.test")},
      {g, "corp.test:8080", http("corp.test", "8080"), hit("corp.test:8080")},
      {g, "corp.test:8080", http("corp.test"), miss()},
      {g, "corp.test:80", http("corp.test"), miss()},  // the default port is not written
      {g, "corp.test:8080", http("corp.test", "8081"), miss()},
      {g, "10.1.2.3", http("10.1.2.3"), hit("10.1.2.3")},
      {g, "10.1.2.3", http("10.1.2.3", "8080"), hit("10.1.2.3")},
      {g, "10.1.2.3", http("10.1.2.30"), miss()},
      {g, "10.0.0.0/8", http("10.200.0.1"), hit("10.0.0.0/8")},
      {g, "10.0.0.0/8", http("11.0.0.1"), miss()},
      {g, "10.0.0.0/8", http("ten.corp.test"), miss()},   // a name is not its address
      {g, "10.0.0.1/8", http("10.0.0.1"), miss()},        // bits past the prefix: no network
      {g, "10.0.0.0/8", http("::ffff:10.0.0.1"), miss()},  // another family
      {g, "fe80::/10", http("[FE80::1]"), hit("fe80::/10")},
      {g, "::1", http("0:0::1"), hit("::1")},
      {g, "[::1]:8443", https("::1", "8443"), hit("[::1]:8443")},
      {g, "[::1]:8443", https("::1"), miss()},
      {g, "[::1]", http("::1"), miss()},  // brackets need a port
      {g, "10.1.2.3:8080", http("10.1.2.3", "8080"), hit("10.1.2.3:8080")},
      {g, "10.1.2.3:8080", http("10.1.2.3"), miss()},
      {g, "corp.test:x, , corp.test", http("corp.test"), hit("corp.test")},
      {g, "", http("corp.test"), miss()},
  });
}

}  // namespace
}  // namespace vantrel::core::proxy
