#include "internal/core/pac/helpers.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vantrel::core::pac {
namespace {

Ports Answering(std::map<std::string, std::vector<std::string>> table, int* calls = nullptr) {
  Ports p;
  p.Resolve = [table, calls](std::string_view host) -> base::Result<std::vector<std::string>> {
    if (calls) ++*calls;
    auto it = table.find(std::string(host));
    if (it == table.end()) return base::Fail(base::Error::New("no such host"));
    return it->second;
  };
  return p;
}

TEST(PACHostNames, Table) {
  EXPECT_TRUE(IsPlainHostName("www"));
  EXPECT_FALSE(IsPlainHostName("www.example"));
  EXPECT_TRUE(DNSDomainIs("www.example.com", ".example.com"));
  EXPECT_TRUE(DNSDomainIs("wwwexample.com", "example.com"));  // need not start at a dot
  EXPECT_FALSE(DNSDomainIs("www.Example.com", "example.com"));
  EXPECT_TRUE(DNSDomainIs("anything", ""));
  EXPECT_TRUE(LocalHostOrDomainIs("www", "www.example.com"));
  EXPECT_TRUE(LocalHostOrDomainIs("www.example.com", "www.example.com"));
  EXPECT_FALSE(LocalHostOrDomainIs("www.other.com", "www.example.com"));
  EXPECT_FALSE(LocalHostOrDomainIs("ww", "www.example.com"));
  EXPECT_EQ(DNSDomainLevels("a.b.c"), 2);
  EXPECT_EQ(DNSDomainLevels("a"), 0);
}

TEST(PACShExp, Table) {
  const struct {
    std::string_view text, pattern;
    bool want;
  } cases[] = {
      {"", "*", true},
      {"anything.example", "*", true},
      {"", "?", false},
      {"a", "?", true},
      {"x.example.com", "*.example.com", true},
      {"example.com", "*.example.com", false},
      {"a", "[a-c]", true},
      {"c", "[a-c]", true},
      {"d", "[a-c]", false},
      {"d", "[^a-c]", true},
      {"b", "[^a-c]", false},
      {"[", "[", true},
      {"a", "[", false},
      {"[ab", "[ab", true},
      {"]", "[]]", true},
      {"-", "[a-]", true},
      {"-", "[-a]", true},
      {"é", "?", true},  // one code point, two bytes
      {"Ab", "ab", false},
      {"abcabd", "*abd", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShExpMatchUntil(c.text, c.pattern), (Matched{c.want, true}))
        << c.text << " ~ " << c.pattern;
  }
}

TEST(PACShExp, StopTestAskedEveryThousandTwentyFourSteps) {
  const std::string text(5000, 'a');
  int asked = 0;
  Matched m = ShExpMatchUntil(text, "*b*b*b", [&] {
    ++asked;
    return true;
  });
  EXPECT_EQ(m, (Matched{false, false}));
  EXPECT_EQ(asked, 1);
  asked = 0;
  m = ShExpMatchUntil(text, "*b*b*b", [&] {
    ++asked;
    return false;
  });
  EXPECT_EQ(m, (Matched{false, true}));
  EXPECT_GT(asked, 1);
}

TEST(PACResolve, LiteralsNeedNoLookup) {
  const Ports none;
  EXPECT_EQ(DNSResolve(none, "10.1.2.3"), "10.1.2.3");
  EXPECT_EQ(DNSResolve(none, "2001:DB8:0:0:0:0:0:1"), "2001:db8::1");
  EXPECT_EQ(DNSResolve(none, "::FFFF:1.2.3.4"), "::ffff:1.2.3.4");
  EXPECT_EQ(DNSResolve(none, "fe80::1%eth0"), "fe80::1%eth0");
  EXPECT_EQ(DNSResolve(none, "host.example"), std::nullopt);
  EXPECT_EQ(DNSResolve(none, "010.1.2.3"), std::nullopt);  // leading zero: a name
  int calls = 0;
  const Ports p = Answering({}, &calls);
  EXPECT_EQ(DNSResolve(p, "192.0.2.1"), "192.0.2.1");
  EXPECT_EQ(calls, 0);
}

TEST(PACResolve, PrefersIPv4AndSkipsJunk) {
  const Ports p = Answering({
      {"mixed", {"junk", "2001:db8::5", "192.0.2.7", "192.0.2.8"}},
      {"six", {"2001:DB8::9", "2001:db8::10"}},
      {"mapped", {"::ffff:192.0.2.9"}},
      {"empty", {}},
  });
  EXPECT_EQ(DNSResolve(p, "mixed"), "192.0.2.7");
  EXPECT_EQ(DNSResolve(p, "six"), "2001:db8::9");
  EXPECT_EQ(DNSResolve(p, "mapped"), "::ffff:192.0.2.9");
  EXPECT_EQ(DNSResolve(p, "empty"), std::nullopt);
  EXPECT_EQ(DNSResolve(p, "missing"), std::nullopt);
  EXPECT_TRUE(IsResolvable(p, "mixed"));
  EXPECT_FALSE(IsResolvable(p, "missing"));

  EXPECT_TRUE(IsInNet(p, "mixed", "192.0.2.0", "255.255.255.0"));
  EXPECT_FALSE(IsInNet(p, "mixed", "192.0.3.0", "255.255.255.0"));
  EXPECT_TRUE(IsInNet(p, "mixed", "0.0.0.7", "0.0.0.255"));  // any mask, contiguous or not
  EXPECT_FALSE(IsInNet(p, "mixed", "192.0.2.0", "24"));
  EXPECT_FALSE(IsInNet(p, "six", "0.0.0.0", "0.0.0.0"));
  EXPECT_FALSE(IsInNet(p, "mapped", "0.0.0.0", "0.0.0.0"));
  EXPECT_FALSE(IsInNet(p, "missing", "0.0.0.0", "0.0.0.0"));
}

TEST(PACResolve, MyIPAddressFallsBack) {
  Ports p;
  EXPECT_EQ(MyIPAddress(p).address, "127.0.0.1");
  EXPECT_FALSE(MyIPAddress(p).ok);
  p.LocalAddress = []() -> base::Result<std::string> { return "not an address"; };
  EXPECT_FALSE(MyIPAddress(p).ok);
  p.LocalAddress = []() -> base::Result<std::string> { return "2001:DB8::1"; };
  EXPECT_EQ(MyIPAddress(p).address, "2001:db8::1");
  EXPECT_TRUE(MyIPAddress(p).ok);
}

Argument T(std::string s) { return {.Text = std::move(s), .IsText = true}; }
Argument N(std::int64_t n) { return {.Number = n}; }

// Ports whose clock reads the given civil time at the given offset.
Ports At(int y, int mo, int d, int h, int mi, int s, std::int32_t offset = 0) {
  Ports p;
  const base::Instant t = base::Instant::FromCivil(y, mo, d, h, mi, s, 0, offset).In(offset);
  p.Now = [t] { return t; };
  return p;
}

TEST(PACTime, WeekdayRange) {
  const Ports friday = At(2026, 12, 18, 12, 0, 0), saturday = At(2026, 12, 19, 12, 0, 0);
  const Ports monday = At(2026, 12, 21, 12, 0, 0), tuesday = At(2026, 12, 22, 12, 0, 0);
  const auto wr = [](const Ports& p, std::vector<Argument> a) { return WeekdayRange(p, a); };
  EXPECT_EQ(wr(saturday, {T("SAT")}), (Understood{true, true}));
  EXPECT_EQ(wr(friday, {T("sat")}), (Understood{false, true}));
  EXPECT_EQ(wr(friday, {T("FRI"), T("MON")}), (Understood{true, true}));
  EXPECT_EQ(wr(monday, {T("FRI"), T("MON")}), (Understood{true, true}));
  EXPECT_EQ(wr(saturday, {T("FRI"), T("MON")}), (Understood{false, true}));  // no wrapping
  EXPECT_EQ(wr(tuesday, {T("MON"), T("FRI")}), (Understood{true, true}));
  EXPECT_EQ(wr(saturday, {T("MON"), T("FRI")}), (Understood{false, true}));
  EXPECT_EQ(wr(saturday, {T("GMT")}), Understood{});
  EXPECT_EQ(wr(saturday, {T("MON"), T("TUE"), T("WED")}), Understood{});
  EXPECT_EQ(wr(saturday, {N(6)}), Understood{});
  EXPECT_EQ(wr(Ports{}, {T("SAT")}), Understood{});

  // Saturday 23:30 at UTC-01:00 is Sunday 00:30 UTC.
  const Ports late = At(2026, 12, 19, 23, 30, 0, -3600);
  EXPECT_EQ(wr(late, {T("SAT")}), (Understood{true, true}));
  EXPECT_EQ(wr(late, {T("SAT"), T("gmt")}), (Understood{false, true}));
  EXPECT_EQ(wr(late, {T("SUN"), T("GMT")}), (Understood{true, true}));
}

TEST(PACTime, TimeRange) {
  const struct {
    int h, m, s;
    std::vector<Argument> args;
    Understood want;
  } cases[] = {
      {12, 0, 0, {N(12)}, {true, true}},
      {12, 59, 59, {N(12)}, {true, true}},
      {13, 0, 0, {N(12)}, {false, true}},
      {9, 0, 0, {N(9), N(17)}, {true, true}},
      {17, 0, 0, {N(9), N(17)}, {true, true}},
      {17, 0, 1, {N(9), N(17)}, {false, true}},
      {22, 0, 0, {N(22), N(2)}, {true, true}},
      {2, 0, 0, {N(22), N(2)}, {true, true}},
      {23, 0, 0, {N(22), N(2)}, {false, true}},
      {10, 30, 0, {N(10), N(30), N(11), N(0)}, {true, true}},
      {10, 29, 59, {N(10), N(30), N(11), N(0)}, {false, true}},
      {10, 30, 5, {N(10), N(30), N(5), N(10), N(30), N(6)}, {true, true}},
      {12, 0, 0, {N(1), N(2), N(3)}, {}},
      // An hour past any clock is past every time of day, not a wrapped number.
      {12, 0, 0, {N(1), N(INT64_MAX)}, {true, true}},
      {12, 0, 0, {N(INT64_MIN), N(1)}, {false, true}},
      {12, 0, 0, {T("12")}, {}},
      {12, 0, 0, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeRange(At(2026, 1, 1, c.h, c.m, c.s), c.args), c.want)
        << c.h << ":" << c.m << ":" << c.s << " args " << c.args.size();
  }
  // 11:00 at UTC+02:00 is 09:00 UTC.
  const Ports east = At(2026, 1, 1, 11, 0, 0, 7200);
  EXPECT_EQ(TimeRange(east, std::vector{N(11), T("GMT")}), (Understood{false, true}));
  EXPECT_EQ(TimeRange(east, std::vector{N(9), T("GMT")}), (Understood{true, true}));
  EXPECT_EQ(TimeRange(Ports{}, std::vector{N(9)}), Understood{});
}

TEST(PACTime, DateRange) {
  const Ports now = At(2026, 6, 15, 12, 0, 0);  // 15 June 2026
  const struct {
    std::vector<Argument> args;
    Understood want;
  } cases[] = {
      {{T("jun")}, {true, true}},
      {{T("JUL")}, {false, true}},
      {{T("FOO")}, {}},
      {{N(15)}, {true, true}},
      {{N(16)}, {false, true}},
      {{N(2026)}, {true, true}},
      {{N(1), N(15)}, {true, true}},
      {{N(16), N(31)}, {false, true}},
      {{N(2020), N(2026)}, {true, true}},
      {{N(2027), N(2030)}, {false, true}},
      {{N(1), N(2026)}, {}},  // a day and a year: no reading
      {{T("JUN"), N(1)}, {}},
      {{T("MAR"), T("JUN")}, {true, true}},
      {{T("JUL"), T("MAR")}, {false, true}},  // no wrapping
      {{T("MAY"), N(2026), T("JUL"), N(2026)}, {true, true}},
      {{T("JUL"), N(2026), T("AUG"), N(2026)}, {false, true}},
      {{T("MAY"), N(2026), N(7), N(2026)}, {}},
      {{N(10), T("JUN"), N(20), T("JUN")}, {true, true}},
      {{N(16), T("JUN"), N(20), T("JUN")}, {false, true}},
      {{N(10), N(6), N(20), T("JUN")}, {}},
      {{N(1), T("JAN"), N(2026), N(31), T("DEC"), N(2026)}, {true, true}},
      {{N(1), T("JAN"), N(2027), N(31), T("DEC"), N(2027)}, {false, true}},
      {{N(1), N(1), N(2026), N(31), T("DEC"), N(2026)}, {}},
      {{N(1), N(2), N(3)}, {}},
      {{T("GMT")}, {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(DateRange(now, cases[i].args), cases[i].want) << "case " << i;
  }
  EXPECT_EQ(DateRange(Ports{}, std::vector{T("JUN")}), Understood{});
  // 00:30 on 1 July at UTC+01:00 is still June in UTC.
  const Ports edge = At(2026, 7, 1, 0, 30, 0, 3600);
  EXPECT_EQ(DateRange(edge, std::vector{T("JUL")}), (Understood{true, true}));
  EXPECT_EQ(DateRange(edge, std::vector{T("JUL"), T("Gmt")}), (Understood{false, true}));
}

}  // namespace
}  // namespace vantrel::core::pac
