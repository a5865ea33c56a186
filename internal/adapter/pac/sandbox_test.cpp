/*
 * Runs small scripts through Sandbox::Evaluate and checks the outcome, the exact sentence and the
 * facts reported beside it. Box supplies tight limits without ports, Fn wraps a body in
 * FindProxyForURL and Eval runs it for one fixed URL and host; a test then changes only the limit
 * or port it is about. Several expectations depend on exact bytes, line numbers and random values,
 * so changes to these helpers or to the engine's seed show up here.
 */
#include "internal/adapter/pac/sandbox.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>

namespace vantrel::adapter::pac {
namespace {

using core::pac::Outcome;
using core::pac::Result;

// The limits are low enough for short scripts to reach. MaxSource is 1000 bytes, which is why long
// strings are built inside the scripts and not written out.
Sandbox Box() {
  Sandbox s;
  s.Budget = std::chrono::milliseconds(300);
  s.Ceiling = 8 << 20;
  s.MaxSource = 1000;
  s.MaxStack = 200;
  s.MaxLookups = 4;
  s.MaxAnswer = 64;
  s.MaxDirectives = 4;
  return s;
}

Result Eval(const Sandbox& s, const std::string& source) {
  return s.Evaluate(base::Context::Background(), source, "http://a.example/x", "a.example");
}

std::string Fn(std::string_view body) {
  return "function FindProxyForURL(url, host) {\n" + std::string(body) + "\n}";
}

TEST(Sandbox, OutcomesAndSentences) {
  // The rows run from answers through missing answers and exceeded limits to broken scripts and
  // stops. new Array(66).join('x') puts 65 separators between 66 empty slots, one byte over the
  // limit of 64. The rows that catch errors show that a stop cannot be swallowed: the recursion
  // that is caught and followed by 'DIRECT' is still a StackLimit.
  const struct {
    std::string source;
    Outcome outcome;
    std::string raw, detail;
  } cases[] = {
      {Fn("return 'PROXY p:1; DIRECT';"), Outcome::Answered, "PROXY p:1; DIRECT", ""},
      {Fn("return 42;"), Outcome::Answered, "42", ""},
      {Fn("return 'BOGUS';"), Outcome::Answered, "BOGUS", ""},
      {Fn("return null;"), Outcome::NoAnswer, "", "the PAC file returned no answer for this URL"},
      {Fn("return;"), Outcome::NoAnswer, "", "the PAC file returned no answer for this URL"},
      {Fn("return ' ; ;';"), Outcome::NoAnswer, " ; ;", "the PAC file returned an empty answer for this URL"},
      {Fn("return '';"), Outcome::NoAnswer, "", "the PAC file returned an empty answer for this URL"},
      {Fn("return 'DIRECT;DIRECT;DIRECT;DIRECT;DIRECT';"), Outcome::TooLarge, "",
       "the PAC file returned 5 entries and this run reads at most 4"},
      {Fn("return new Array(66).join('x');"), Outcome::TooLarge, "",
       "the PAC file returned an answer of 65 bytes and this run reads at most 64"},
      {"var x = 1;", Outcome::Malformed, "",
       "the PAC file defines no FindProxyForURL function, so there is nothing to ask"},
      {"var FindProxyForURL = 'DIRECT';", Outcome::Malformed, "",
       "the PAC file defines no FindProxyForURL function, so there is nothing to ask"},
      {"let x = 1;", Outcome::Malformed, "", "the PAC file could not be loaded: SyntaxError: "},
      {"\n\nthrow new Error('boom');", Outcome::Malformed, "",
       "the PAC file could not be loaded: Error: boom at <anonymous> (<eval>:3:0)"},
      {Fn("\nreturn undefinedThing;"), Outcome::Malformed, "",
       "the PAC file failed while answering: ReferenceError: identifier 'undefinedThing' undefined at "
       "FindProxyForURL (<eval>:3:0)"},
      {Fn("return dateRange('FOO');"), Outcome::Malformed, "",
       "the PAC file failed while answering: TypeError: vantrel does not understand this form of dateRange "
       "and will not guess an answer at FindProxyForURL (<eval>:2:0)"},
      {Fn("while (true) {}"), Outcome::TimeLimit, "",
       "the PAC file failed while answering: it was stopped for running past the time this run allows"},
      {Fn("for (;;) { try { while (true) {} } catch (e) {} }"), Outcome::TimeLimit, "",
       "the PAC file failed while answering: it was stopped for running past the time this run allows"},
      {"while (true) {}", Outcome::TimeLimit, "",
       "the PAC file could not be loaded: it was stopped for running past the time this run allows"},
      {"function r(n) { return r(n + 1); }" + Fn("return r(0);"), Outcome::StackLimit, "",
       "the PAC file failed while answering: it recursed past the call stack limit this run allows"},
      {"function r(n) { return r(n + 1); }" + Fn("try { r(0); } catch (e) {} return 'DIRECT';"),
       Outcome::StackLimit, "",
       "the PAC file failed while answering: it recursed past the call stack limit this run allows"},
      {Fn("return shExpMatch(new Array(200000).join('a'), '*' + new Array(2000).join('a') + 'b');"),
       Outcome::TimeLimit, "",
       "the PAC file failed while answering: it was stopped for running past the time this run allows"},
  };
  for (const auto& c : cases) {
    const Result r = Eval(Box(), c.source);
    EXPECT_EQ(r.Outcome, c.outcome) << c.source << "\n" << r.Detail;
    EXPECT_EQ(r.Raw, c.raw) << c.source;
    // A detail ending in a colon and a space is compared as a prefix, which leaves the engine's
    // own syntax message out of the test.
    if (c.detail.ends_with(": ")) {
      EXPECT_TRUE(r.Detail.starts_with(c.detail)) << r.Detail;
    } else {
      EXPECT_EQ(r.Detail, c.detail) << c.source;
    }
  }
}

// Loops whose every step is one long call into the engine; each would run
// for seconds or far longer between two looks at the stop, and each is
// stopped by the sandbox itself within a few ticks of its budget.
TEST(Sandbox, LongBuiltInsAreStoppedAtTheBudget) {
  Sandbox s = Box();
  // Raised from 8 MiB so that the bodies that allocate meet the 100 ms budget before the memory
  // ceiling.
  s.Ceiling = 64 << 20;
  s.Budget = std::chrono::milliseconds(100);
  for (const char* body : {
           "var a = []; for (;;) a.push(new Array(100001).join('x'));",
           "for (;;) /^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!');",
           "var t = new Array(200001).join('a'); for (;;) shExpMatch(t, '*a*a*a*a*a*b');",
           "for (;;) new RegExp('(a{1000}){1000}');",
           "var s = ''; for (;;) s += '\u2026';",
           "for (;;) 'xy'.repeat(1 << 22);",
           "try { new Array(4294967295).join(''); } catch (e) {} return 'DIRECT';",
       }) {
    // The work done, not the time passed: on a loaded machine the clock runs
    // on while the engine waits for a core. Unstopped, these work for
    // seconds to hours.
    const std::clock_t began = std::clock();
    const Result r = Eval(s, Fn(body));
    // Processor time of the whole process, the stopwatch thread included.
    const double worked = double(std::clock() - began) / CLOCKS_PER_SEC;
    EXPECT_EQ(r.Outcome, Outcome::TimeLimit) << body;
    // Far above the 0.1 s budget to allow for late stops, yet well below what an unstopped body
    // would use.
    EXPECT_LT(worked, 0.6) << body;
  }
}

TEST(Sandbox, MemoryCeilingAboveTheStartingLevel) {
  Sandbox s = Box();
  s.Budget = std::chrono::seconds(20);  // memory, not time, must end it
  s.Ceiling = 2 << 20;
  // Each round doubles s and keeps it. After 20 rounds the kept strings hold 2 + 4 + ... + 2^20 =
  // 2,097,150 characters, two short of 2 MiB before any overhead, so the ceiling ends the loop by
  // about then.
  const Result r = Eval(s, Fn("var a = [], s = 'x'; for (;;) { s += s; a.push(s); } return 'DIRECT';"));
  EXPECT_EQ(r.Outcome, Outcome::MemoryCeiling);
  EXPECT_EQ(r.Detail,
            "the PAC file failed while answering: it was stopped for allocating past the ceiling this run allows");
  // The same script within a larger ceiling is not stopped for what it held before.
  s.Ceiling = 64 << 20;
  // Twenty doublings make one string of 1,048,576 characters, and the shorter ones are dropped
  // along the way.
  EXPECT_EQ(Eval(s, Fn("var s = 'x'; for (var i = 0; i < 20; i++) s += s; return 'DIRECT';")).Outcome,
            Outcome::Answered);
}

TEST(Sandbox, SourceLimitIsExact) {
  Sandbox s = Box();
  const std::string fn = Fn("return 'DIRECT';");
  // The limit equals the size of the script, so one added space is enough to be refused.
  s.MaxSource = static_cast<std::int64_t>(fn.size());
  EXPECT_EQ(Eval(s, fn).Outcome, Outcome::Answered);
  const Result r = Eval(s, fn + " ");
  EXPECT_EQ(r.Outcome, Outcome::TooLarge);
  EXPECT_EQ(r.Detail, fmt::format("the PAC file is {} bytes and this run accepts at most {}, so it was "
                                  "refused before it was parsed",
                                  fn.size() + 1, fn.size()));
}

TEST(Sandbox, AnswerLimitIsExact) {
  Sandbox s = Box();
  s.MaxAnswer = 10;
  // 'PROXY a:12' is exactly 10 bytes; the next answer has 11 and is refused without its text being
  // kept.
  EXPECT_EQ(Eval(s, Fn("return 'PROXY a:12';")).Outcome, Outcome::Answered);
  const Result r = Eval(s, Fn("return 'PROXY a:123';"));
  EXPECT_EQ(r.Outcome, Outcome::TooLarge);
  EXPECT_EQ(r.Raw, "");
}

TEST(Sandbox, EngineTextBecomesUTF8) {
  // A character past U+FFFF made from its surrogates, and a lone surrogate.
  const Result r = Eval(Box(), Fn("return 'PROXY \\ud83d\\ude00:1; PROXY \\ud800:2';"));
  // The pair d83d, de00 joins into U+1F600, four bytes in UTF-8. The lone d800 has no valid
  // encoding and becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(r.Raw, "PROXY \xF0\x9F\x98\x80:1; PROXY \xEF\xBF\xBD:2");
}

TEST(Sandbox, FixedRandomSource) {
  Sandbox s = Box();
  // Three printed random numbers do not fit in Box's 64 bytes.
  s.MaxAnswer = 1000;
  const Result r = Eval(s, Fn("return 'PROXY a:1; DIRECT ' + Math.random() + ' ' + Math.random() + ' ' + "
                              "Math.random();"));
  // Pins both the seed and the generator's sequence; a change to either alters these digits.
  EXPECT_EQ(r.Raw, "PROXY a:1; DIRECT 0.4977440861790998 0.8923507647386716 0.20738662810683417");
  EXPECT_TRUE(r.UsedRandomness);
  // A fresh seed every time, and sorting does not count as the script's randomness.
  const Result again = Eval(Box(), Fn("[3, 1, 2, 5, 4].sort(); return 'DIRECT ' + Math.random();"));
  // The same first number as above, although a sort ran before it.
  EXPECT_EQ(again.Raw, "DIRECT 0.4977440861790998");
  EXPECT_FALSE(Eval(Box(), Fn("[3, 1, 2, 5, 4, 9, 8].sort(); return 'DIRECT';")).UsedRandomness);
  // Only a returned answer reports it.
  EXPECT_FALSE(Eval(Box(), Fn("Math.random(); throw 1;")).UsedRandomness);
}

// TZ belongs to the whole process and is read when the helpers are injected, so it is set before
// each evaluation that depends on it and cleared again afterwards.
TEST(Sandbox, PinnedClockForDateAndHelpers) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  Sandbox s = Box();
  const base::Instant noon_saturday = base::Instant::FromCivil(2026, 12, 19, 12, 0, 0);
  s.Ports.Now = [noon_saturday] { return noon_saturday; };
  Result r = Eval(s, Fn("return 'DIRECT ' + weekdayRange('SAT', 'GMT') + ' ' + Date.now();"));
  // Date.now() counts milliseconds, hence the factor of 1000.
  EXPECT_EQ(r.Raw, fmt::format("DIRECT true {}", noon_saturday.Unix() * 1000));
  EXPECT_TRUE(r.UsedClock);
  EXPECT_TRUE(Eval(s, Fn("return 'DIRECT ' + new Date().getTime();")).UsedClock);
  EXPECT_TRUE(Eval(s, Fn("return 'DIRECT ' + timeRange(12);")).UsedClock);
  // A date built from a given number does not need the current time, so the clock counts as
  // unread.
  EXPECT_FALSE(Eval(s, Fn("return 'DIRECT ' + new Date(0).getTime();")).UsedClock);
  // The helpers read local time, here eight hours behind UTC: still Saturday 04:00.
  ::setenv("TZ", "PST8PDT", 1);
  ::tzset();
  r = Eval(s, Fn("return 'DIRECT ' + timeRange(4) + ' ' + timeRange(12, 'GMT') + ' ' + new Date().getHours();"));
  // One instant seen three ways: hour 4 in local time, hour 12 in GMT, and hour 4 again from the
  // engine's Date, which must agree with the helpers about the zone.
  EXPECT_EQ(r.Raw, "DIRECT true true 4");
  ::unsetenv("TZ");
  ::tzset();

  // Without a clock the time helpers cannot answer.
  r = Eval(Box(), Fn("return 'DIRECT ' + timeRange(12);"));
  // The helper raises its TypeError here, and as there was no clock to read, UsedClock stays
  // false.
  EXPECT_EQ(r.Outcome, Outcome::Malformed);
  EXPECT_FALSE(r.UsedClock);
}

TEST(Sandbox, BoundedLookups) {
  Sandbox s = Box();
  int asked = 0;
  s.Ports.Resolve = [&asked](std::string_view name) -> base::Result<std::vector<std::string>> {
    ++asked;
    if (name == "bad.example") return base::Fail(base::Error::New("no such name"));
    // The last number is the count of calls so far, so an answer shows which call produced it and
    // a repeated one shows that it was remembered.
    return std::vector<std::string>{"192.0.2." + std::to_string(asked)};
  };
  const Result r = Eval(s, Fn(R"(
    var out = [];
    var names = ['a.example', 'bad.example', 'c.example', 'd.example', 'e.example', 'a.example', 'bad.example'];
    for (var i = 0; i < names.length; i++) out.push(dnsResolve(names[i]));
    out.push(isResolvable('10.0.0.1'));
    return 'DIRECT ' + out.join(',');
  )"));
  // a.example takes call 1, bad.example fails on call 2, and c and d take calls 3 and 4. e.example
  // is the fifth name and gets null, which join prints as nothing. The repeated names reuse their
  // earlier results, failure included, and the address literal is resolvable without a lookup.
  EXPECT_EQ(r.Raw, "DIRECT 192.0.2.1,,192.0.2.3,192.0.2.4,,192.0.2.1,,true");
  EXPECT_EQ(asked, 4);
  // Each name appears once, in the order first asked, and the refused e.example is absent.
  EXPECT_EQ(r.Asked, (std::vector<std::string>{"a.example", "bad.example", "c.example", "d.example"}));
  EXPECT_TRUE(r.LookupsExhausted);
  EXPECT_TRUE(r.LookupsFailed);
  EXPECT_EQ(r.Unanswered, std::vector<std::string>{});
}

TEST(Sandbox, UnansweredHelpersInTableOrder) {
  const Result r = Eval(Box(), Fn(R"(
    return 'DIRECT ' + [myIpAddress(), dnsResolve('10.0.0.1'), isInNet('a', '1.2.3.4', '255.0.0.0'),
                        myIpAddress(), isResolvable('x')].join(',');
  )"));
  EXPECT_EQ(r.Raw, "DIRECT 127.0.0.1,10.0.0.1,false,127.0.0.1,false");
  // The script calls myIpAddress first and twice, yet it is listed once and last, following
  // kHelperNames. dnsResolve is listed although it could return its literal argument.
  EXPECT_EQ(r.Unanswered,
            (std::vector<std::string>{"isResolvable", "isInNet", "dnsResolve", "myIpAddress"}));
  EXPECT_EQ(r.Asked, std::vector<std::string>{});
}

TEST(Sandbox, PureHelpersAndEngineGlobals) {
  const Result r = Eval(Box(), Fn(R"(
    return 'DIRECT ' + [isPlainHostName(host), dnsDomainIs(host, '.example'), localHostOrDomainIs('a', 'a.example'),
                        dnsDomainLevels('a.b.c'), shExpMatch(url, 'http://*.example/*'),
                        typeof Duktape, typeof FindProxyForURL].join(',');
  )"));
  // Eval's host is a.example: it has a dot, so it is not plain, and it ends in .example. 'a.b.c'
  // has two dots, hence 2. The engine's own Duktape object must not be visible to scripts.
  EXPECT_EQ(r.Raw, "DIRECT false,true,true,2,true,undefined,function");
}

TEST(Sandbox, CancelledContextCountsAsTimeSpent) {
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  // Cancelled before the run starts, so Expired is true from its first check, with the budget
  // still unspent.
  scope.Cancel();
  const Result r = Box().Evaluate(scope.ctx(), Fn("while (true) {}"), "u", "h");
  EXPECT_EQ(r.Outcome, Outcome::TimeLimit);
}

}  // namespace
}  // namespace vantrel::adapter::pac
