/*
 * Checks which clause a finding about proxy configuration, a PAC script or a proxy's challenge
 * reports when one of its rules is broken. The tests start from a ready fixture, change its body
 * through a small lambda, and hand ExpectClauses rows of case name, changed finding and expected
 * clause, where an empty clause means the finding keeps its contract. Three of the four bodies can
 * also be in a state where nothing was measured, so their tests build that state first and then
 * spoil it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/core/report/fixture_test.hpp"

namespace vantrel::core::report {
namespace {

using fixture::ExpectClauses;
using fixture::With;

TEST(ProxyContractTest, ProxyStack) {
  // The inner lambda holds change by reference, so With has to run it before this call returns.
  // Dereferencing f.ProxyStack relies on the fixture carrying that body.
  auto stack = [](const std::function<void(ProxyStack&)>& change) {
    return With(fixture::Stack(), [&](Finding& f) { change(*f.ProxyStack); });
  };
  // Assigns a whole new struct, so the fixture's servers, selection and exceptions go with it.
  // What stays is the valid unread state: Read at its default, a named place and a reason in
  // Detail.
  auto unread = [](ProxyStack& p) { p = ProxyStack{.Stack = "winhttp", .Detail = "winhttp settings are not on linux"}; };
  const std::string held = "says a proxy configuration place could not be read and reports what it held";
  // Clearing one part of the fixture leaves the others to contradict it: BypassSet = false fails
  // because the exception reading is still there, and an emptied server list fails because the
  // selected proxy is. A place that was read and held nothing passes with just its name and Read.
  ExpectClauses({
      {"unread with a reason", stack(unread), ""},
      {"read and empty", stack([](ProxyStack& p) { p = ProxyStack{.Stack = "environment", .Read = true}; }), ""},
      {"no place", stack([](ProxyStack& p) { p.Stack.clear(); }),
       "carries what a proxy configuration says without saying which place said it"},
      {"unread without reason", stack([&](ProxyStack& p) {
         unread(p);
         // Runs after unread, which has just written Detail; in the other order the assignment
         // would put the reason back.
         p.Detail.clear();
       }),
       "says a proxy configuration place could not be read and does not say why, which is a defect here rather than "
       "an answer about that machine"},
      {"unread with an empty server list", stack([&](ProxyStack& p) {
         unread(p);
         // An engaged but empty list differs from the unset one that unread leaves: it says the
         // place listed nothing, so it counts as something held.
         p.Servers = std::vector<ProxyServer>{};
       }), held},
      {"unread with auto-detect", stack([&](ProxyStack& p) {
         unread(p);
         p.AutoDetect = Tristate::No;
       }), held},
      {"unread with a PAC address", stack([&](ProxyStack& p) {
         unread(p);
         p.PACURL = "http://wpad/wpad.dat";
       }), held},
      {"selected from no list", stack([](ProxyStack& p) { p.Servers = std::vector<ProxyServer>{}; }),
       "names a proxy that applies to this target while listing none at all"},
      {"exceptions it does not hold", stack([](ProxyStack& p) { p.BypassSet = false; }),
       "reads an exception list that this place does not hold"},
      {"server without address", stack([](ProxyStack& p) { p.Servers->push_back(ProxyServer{.Scheme = "http"}); }),
       "lists a proxy with no address, which is nothing anybody could connect to"},
      {"reading without name", stack([](ProxyStack& p) { p.BypassRules->push_back(ProxyBypassRule{}); }),
       "reports whether this target skips the proxy without naming the reading it used"},
  });
}

TEST(ProxyContractTest, StackDivergence) {
  // Takes an optional so that the rows can tell a missing list from one that is too short; the
  // expected texts count them as 0 and 1.
  auto compare = [](std::optional<std::vector<std::string>> stacks) {
    return With(fixture::StackComparison(), [&](Finding& f) { f.StackDivergence->Stacks = stacks; });
  };
  // The unnamed place comes second after "environment", so the list has the two entries a
  // difference needs and the rule about names is reached.
  ExpectClauses({
      {"no class", With(fixture::StackComparison(), [](Finding& f) { f.StackDivergence->Class.clear(); }),
       "compares this machine's proxy configuration places without saying how they came out"},
      {"one place", compare(std::vector<std::string>{"environment"}),
       "reports how proxy configuration places differ after reading 1 of them, and a difference needs two"},
      {"no list", compare(std::nullopt),
       "reports how proxy configuration places differ after reading 0 of them, and a difference needs two"},
      {"unnamed place", compare(std::vector<std::string>{"environment", ""}),
       "counts an unnamed place among the proxy configuration places it compared"},
  });
}

TEST(ProxyContractTest, PACScript) {
  auto script = [](const std::function<void(PACScript&)>& change) {
    return With(fixture::Script(), [&](Finding& f) { change(*f.PACScript); });
  };
  auto unfetched = [](PACScript& s) {
    // The right-hand side is built completely before it is assigned, so s.URL and s.NamedBy can be
    // read from the object being replaced. Outcome and Directives fall back to their defaults, as
    // an unfetched script requires.
    s = PACScript{.URL = s.URL, .NamedBy = s.NamedBy, .Detail = "the server answered 404"};
  };
  // Rows that add a blank entry use push_back, which keeps the fixture's own entries in front, so
  // the list is not empty and the blank entry is the sole fault.
  ExpectClauses({
      {"not fetched, with a reason", script(unfetched), ""},
      {"no address", script([](PACScript& s) { s.URL.clear(); }),
       "carries what an automatic configuration script says without saying where the script was"},
      {"nobody pointed at it", script([](PACScript& s) { s.NamedBy = std::vector<std::string>{}; }),
       "carries an automatic configuration script that nothing on this machine and nobody pointed at"},
      {"unnamed pointer", script([](PACScript& s) { s.NamedBy->push_back(""); }),
       "counts an unnamed source among the things that pointed at this script"},
      {"fetched without outcome", script([](PACScript& s) { s.Outcome.clear(); }),
       "reports an automatic configuration script that was fetched and never says what running it came to"},
      {"selected from no entries", script([](PACScript& s) { s.Directives.reset(); }),
       "names the entry a client would follow while listing no entries at all"},
      {"entry without keyword", script([](PACScript& s) { s.Directives->push_back(PACDirective{}); }),
       "lists an entry of a script's answer with no keyword, which is nothing anybody could act on"},
      {"not fetched, silent", script([&](PACScript& s) {
         unfetched(s);
         s.Detail.clear();
       }),
       "says an automatic configuration script could not be fetched and does not say why, which is a defect here "
       "rather than an answer about that machine"},
      {"not fetched, with an answer", script([&](PACScript& s) {
         unfetched(s);
         s.Answer = "DIRECT";
       }),
       "says an automatic configuration script could not be fetched and reports what it said"},
  });
}

TEST(ProxyContractTest, ProxyChallenge) {
  auto challenge = [](const std::function<void(ProxyChallenge&)>& change) {
    return With(fixture::Challenge(), [&](Finding& f) { change(*f.ProxyChallenge); });
  };
  auto notAsked = [](ProxyChallenge& c) {
    c = ProxyChallenge{.Endpoint = c.Endpoint, .NamedBy = c.NamedBy, .Detail = "the run was out of time"};
  };
  // A Status of 0 stands for no answer here. The nameless scheme is given a realm, which shows
  // that a filled neighbouring field does not make up for the missing name.
  ExpectClauses({
      {"not asked, with a reason", challenge(notAsked), ""},
      {"no endpoint", challenge([](ProxyChallenge& c) { c.Endpoint.clear(); }),
       "carries what a proxy answered without saying which proxy answered it"},
      {"nobody pointed at it", challenge([](ProxyChallenge& c) { c.NamedBy.reset(); }),
       "carries a proxy endpoint that nothing on this machine and no script pointed at"},
      {"unnamed pointer", challenge([](ProxyChallenge& c) { c.NamedBy->push_back(""); }),
       "counts an unnamed source among the things that pointed at this proxy"},
      {"asked without question", challenge([](ProxyChallenge& c) { c.Query.clear(); }),
       "reports what a proxy answered without saying which question it was asked, and the question decides what the "
       "answer means"},
      {"asked without answer", challenge([](ProxyChallenge& c) { c.Status = 0; }),
       "says a proxy was asked and never says what it answered"},
      {"scheme without name", challenge([](ProxyChallenge& c) { c.Schemes->push_back(ProxyAuthScheme{.Realm = "x"}); }),
       "lists a way of authenticating with no scheme name, which is nothing anybody could act on"},
      {"not asked, silent", challenge([&](ProxyChallenge& c) {
         notAsked(c);
         c.Detail.clear();
       }),
       "says a proxy was not asked and does not say why, which is a defect here rather than an answer about that "
       "machine"},
      {"not asked, with a status", challenge([&](ProxyChallenge& c) {
         notAsked(c);
         c.Status = 407;
       }),
       "says a proxy was not asked and reports what it answered"},
  });
}

}  // namespace
}  // namespace vantrel::core::report
