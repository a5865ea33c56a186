/*
 * Runs the layer from a made-up machine to its result, mostly through askAll, which chains Read
 * and Ask as a real caller would. The first tests check summaries, caveats and grades for the
 * environment, Linux and Windows places and for scripts. The last two call withoutCredentials and
 * endpointsOf directly with small inputs. Findings are addressed by position: the places in order,
 * then the comparison if at least two were read, then the scripts.
 */
#include <gtest/gtest.h>

#include "internal/core/proxy/layer_test_support.hpp"

namespace vantrel::core::proxy {
namespace {

using testing::answered;
using testing::readLens;
using testing::scriptOf;
using testing::unreadLens;
using testing::withBypass;

// Stands in for the platform reader by handing back the given lenses. ScriptURL and Evaluate stay
// unset, so a test that needs a script adds them itself.
Input inputOf(std::vector<Lens> lenses, Target target) {
  Input in;
  in.Lenses = [lenses = std::move(lenses)](const base::Context&) { return lenses; };
  in.Target = std::move(target);
  return in;
}

Result askAll(const Input& in) {
  const base::Context ctx = base::Context::Background();
  return Ask(ctx, in, Read(ctx, in));
}

// Breach returns an empty text for a well-formed finding, so a failure prints the rule that was
// broken next to the finding's summary.
void expectSound(const Result& r) {
  for (const report::Finding& f : report::Listed(r.Findings)) EXPECT_EQ(f.Breach(), "") << f.Summary;
}

// Walks the three ways to have no lenses, each with its own sentence: no callback, a callback that
// returns none, and a Reading that Read never filled.
TEST(ProxyLayer, NothingToRead) {
  const base::Context ctx = base::Context::Background();
  Input in;
  Result r = Ask(ctx, in, Read(ctx, in));
  EXPECT_EQ(r.Status, status::Status::Unknown);
  EXPECT_EQ(r.Reason, status::Reason::ProbeError);
  EXPECT_EQ(r.Detail, "no way to read this machine's proxy configuration was supplied, so no place was asked");
  // Absent, not merely empty: Ask returns before it builds a list.
  EXPECT_FALSE(r.Findings);

  r = askAll(inputOf({}, Target{"http", "a", ""}));
  EXPECT_EQ(r.Detail,
            "the reading of this machine's proxy configuration came back naming no place at all, and this program "
            "always asks at least about its own environment");

  // A default Reading has no lenses and no failure text, so Ask falls back to its own sentence.
  r = Ask(ctx, in, Reading{});
  EXPECT_EQ(r.Detail,
            "this layer was asked for its answer before this machine's proxy configuration had been read at all, "
            "which is a gap in vantrel rather than anything about this machine");
}

TEST(ProxyLayer, EnvironmentReadingsDisagree) {
  // The entry has no leading dot, and that is where the readings part: curl's takes example.test
  // to cover ci.example.test, the two .NET ones do not. The server entry splits into protocol
  // https, scheme http and address p:3128.
  Lens env = withBypass(readLens(Stack::Environment, "https=http://p:3128"), "example.test");
  const Result r = askAll(inputOf({env}, Target{"https", "ci.example.test", ""}));
  expectSound(r);
  ASSERT_EQ(r.Findings->size(), 1u);
  const report::Finding& f = (*r.Findings)[0];
  EXPECT_EQ(f.Summary,
            "the proxy environment variables this process was started with: a proxy is named, and programs reading "
            "its exception list differently disagree about whether https://ci.example.test goes past it");
  const std::vector<std::pair<std::string, bool>> want{
      {"no_proxy_curl", true}, {"no_proxy_dotnet", false}, {"no_proxy_dotnet_11", false}};
  ASSERT_EQ(f.ProxyStack->BypassRules->size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ((*f.ProxyStack->BypassRules)[i].Rule, want[i].first);
    EXPECT_EQ((*f.ProxyStack->BypassRules)[i].Bypasses, want[i].second);
  }
  EXPECT_EQ(f.ProxyStack->Selected->Address, "p:3128");
  // One of three readings sends the target past the proxy, which is not enough to drop it: some
  // programs would still use it, so it is still worth asking.
  ASSERT_EQ(r.Endpoints.size(), 1u);
  EXPECT_EQ(r.Endpoints[0].Address, "p:3128");
  // An https target is asked for with CONNECT, and the authority takes port 443 from the scheme
  // because the target names no port.
  EXPECT_EQ(r.Endpoints[0].Query, Query::Connect);
  EXPECT_EQ(r.Endpoints[0].Authority, "ci.example.test:443");
  EXPECT_EQ(r.Dialable(), std::vector<std::string>{"p:3128"});
  EXPECT_EQ(r.Status, status::Status::Pass);

  // Every reading sends it past the proxy: nothing to ask.
  env.Bypass = ".example.test";
  // With the leading dot the three readings agree, so the summary changes from disagreement to a
  // plain exception and the endpoint disappears.
  const Result all = askAll(inputOf({env}, Target{"https", "ci.example.test", ""}));
  EXPECT_EQ((*all.Findings)[0].Summary,
            "the proxy environment variables this process was started with: a proxy is named, and its exception "
            "list sends https://ci.example.test past it");
  EXPECT_TRUE(all.Endpoints.empty());
}

// The files that hold proxy variables are read as the environment is; the
// GNOME list under GLib's reading alone.
TEST(ProxyLayer, LinuxPlacesReadTheirOwnWay) {
  // Holds no rule of its own, which makes bypassRulesOf apply the environment's three readings.
  // The GNOME lens below names its rule and so yields a single row.
  const Lens etc = withBypass(readLens(Stack::EtcEnvironment, "https=p:3128"), ".corp.test");
  const Lens gnome = withBypass(readLens(Stack::Gnome, "p:3128", Rule::GnomeIgnoreHosts), "*.corp.test");
  const Result r = askAll(inputOf({readLens(Stack::Environment, ""), etc, gnome},
                                  Target{"https", "intranet.corp.test", ""}));
  expectSound(r);
  // Reduces a finding's rows to pairs of rule and verdict, so that a whole list can be compared at
  // once. It needs a finding whose rules are present.
  const auto rulesOf = [&](std::size_t i) {
    std::vector<std::pair<std::string, bool>> rows;
    for (const auto& row : *(*r.Findings)[i].ProxyStack->BypassRules) rows.emplace_back(row.Rule, row.Bypasses);
    return rows;
  };
  EXPECT_EQ(rulesOf(1), (std::vector<std::pair<std::string, bool>>{
                            {"no_proxy_curl", true}, {"no_proxy_dotnet", true}, {"no_proxy_dotnet_11", true}}));
  EXPECT_EQ(rulesOf(2), (std::vector<std::pair<std::string, bool>>{{"gnome_ignore_hosts", true}}));
  // Two places name p:3128, and both send the target past it in each reading, so no endpoint is
  // left.
  EXPECT_TRUE(r.Endpoints.empty());
}

TEST(ProxyLayer, UnreadPlaces) {
  const Result r = askAll(inputOf({unreadLens(Stack::Environment), unreadLens(Stack::WinINET),
                                   unreadLens(Stack::WinHTTP)},
                                  Target{"http", "a", ""}));
  expectSound(r);
  // Three places and nothing more: with none of them read there is no comparison to add.
  ASSERT_EQ(r.Findings->size(), 3u);
  EXPECT_EQ((*r.Findings)[1].Summary,
            "the current user's Internet Settings, which Edge, Chrome and .NET follow could not be read, so what it "
            "says about proxying is unknown");
  // An unread place has no server list at all, while a read place that names none has an empty
  // one. The report depends on that difference.
  EXPECT_FALSE((*r.Findings)[1].ProxyStack->Servers);
  EXPECT_EQ(r.Status, status::Status::Unknown);
}

TEST(ProxyLayer, ScriptsNamedOnceAndCaveated) {
  Lens wininet = readLens(Stack::WinINET, "", Rule::WinINET);
  wininet.PACURL = "http://user:pw@pac.lan/proxy.pac";
  wininet.AutoDetect = Tristate::Yes;
  // The slash is what matters: under the WinINET rule, an entry with a path earns a caveat about
  // the whole list.
  wininet.Bypass = "*.lan/x";
  wininet.BypassSet = true;
  Lens unread = unreadLens(Stack::WinHTTP);
  // Set although the place was not read, to show that Read ignores it: this address must not turn
  // up among the scripts.
  unread.PACURL = "http://other/pac";
  Input in = inputOf({readLens(Stack::Environment, ""), wininet, unread}, Target{"http", "ci.lan", ""});
  // The same script as the WinINET one once its credentials are cut, so the two namings must
  // merge.
  in.ScriptURL = "http://pac.lan/proxy.pac";
  const base::Context ctx = base::Context::Background();
  const Reading reading = Read(ctx, in);
  EXPECT_EQ(reading.Scripts, std::vector<std::string>{"http://pac.lan/proxy.pac"});

  const Result r = Ask(ctx, in, reading);  // no way to evaluate it
  expectSound(r);
  ASSERT_EQ(r.Findings->size(), 5u);  // three places, the comparison, one script
  const report::ProxyStack& stack = *(*r.Findings)[1].ProxyStack;
  EXPECT_EQ(stack.PACURL, "http://user:pw@pac.lan/proxy.pac");  // the run's masking cuts it
  // One each for the named script, the discovery that is on and the path in the exception list.
  EXPECT_EQ(stack.Caveats->size(), 3u);
  EXPECT_EQ((*r.Findings)[3].Kind, report::FindingKind::StackDivergence);
  // The count is 2 although three places were given, because the unread one is left out of the
  // comparison.
  EXPECT_EQ((*r.Findings)[3].Summary,
            "comparing 2 place(s) this machine keeps proxy settings in: every stack that could be read names no proxy "
            "at all");
  const report::Finding& script = (*r.Findings)[4];
  // The command line comes first because Read takes its script before those of the places.
  EXPECT_EQ(*script.PACScript->NamedBy, (std::vector<std::string>{"command_line", "wininet"}));
  EXPECT_EQ(script.PACScript->Detail,
            "this run was given no way to fetch an automatic configuration script, which is a gap in vantrel rather "
            "than anything about this machine");
  EXPECT_EQ(script.Summary,
            "the PAC script at http://pac.lan/proxy.pac could not be fetched, so what it says about http://ci.lan is "
            "unknown");
  // The credentials came with the second naming alone, yet the merged script keeps the flag and so
  // the caveat.
  ASSERT_EQ(script.PACScript->Caveats->size(), 1u);
  EXPECT_TRUE((*script.PACScript->Caveats)[0].starts_with("this address named a user and a password"));
  EXPECT_EQ(r.Status, status::Status::Unknown);
}

TEST(ProxyLayer, EvaluatedScript) {
  // An empty scheme leaves the target without a port to derive. Sentences then name the bare host,
  // and the endpoint at the end of this test has to be skipped.
  Input in = inputOf({readLens(Stack::Environment, "")}, Target{"", "ci.lan", ""});
  in.ScriptURL = "http://pac.lan/p";
  std::vector<std::string> asked;
  in.Evaluate = [&](const base::Context&, const std::string& url) {
    asked.push_back(url);
    // Three entries no client can follow come first: an unknown word, PROXY with no address and
    // DIRECT with something after it. The fourth is the first usable one, so Gw:8080 is chosen and
    // the last DIRECT is not reached.
    ScriptAnswer a = answered("bogus; PROXY; DIRECT x; PROXY Gw:8080; DIRECT");
    a.Result.UsedClock = true;
    a.Result.Asked = std::vector<std::string>{"ci.lan"};
    return a;
  };
  const Result r = askAll(in);
  expectSound(r);
  // One call, with the URL as named, so a script is evaluated once per run.
  EXPECT_EQ(asked, std::vector<std::string>{"http://pac.lan/p"});
  // Index 1, because a single place was read and there is no comparison finding between it and the
  // script.
  const report::PACScript& s = *(*r.Findings)[1].PACScript;
  EXPECT_EQ(s.Selected->Endpoint, "Gw:8080");
  // The unusable entries are still reported, although they do not take part in the choice.
  EXPECT_EQ(s.Directives->size(), 5u);
  EXPECT_EQ(*s.Asked, std::vector<std::string>{"ci.lan"});
  ASSERT_EQ(s.Caveats->size(), 1u);
  EXPECT_TRUE((*s.Caveats)[0].starts_with("this script decided by asking what day or time it is"));
  EXPECT_EQ((*r.Findings)[1].Summary, "the PAC script at http://pac.lan/p sends ci.lan through a proxy of its own choosing");
  ASSERT_EQ(r.Endpoints.size(), 1u);
  // The address keeps the upper-case letter the script wrote.
  EXPECT_EQ(r.Endpoints[0].Address, "Gw:8080");
  EXPECT_EQ(r.Endpoints[0].NamedBy, std::vector<std::string>{"pac"});
  EXPECT_EQ(r.Endpoints[0].Skip,
            "vantrel could not work out which host and port to ask this proxy about, which is a gap here rather than "
            "anything about this machine");  // no scheme, so no port to name
}

TEST(ProxyLayer, ScriptWithNothingToFollow) {
  Input in = inputOf({readLens(Stack::Environment, "")}, Target{"https", "ci.lan", ""});
  in.ScriptURL = "http://pac.lan/p";
  // A keyword without its address, then an unknown keyword: the script answers, but firstUsable
  // finds nothing.
  in.Evaluate = [](const base::Context&, const std::string&) { return answered("PROXY; SOCKS9 x:1"); };
  const Result r = askAll(in);
  expectSound(r);
  const report::Finding& f = (*r.Findings)[1];
  EXPECT_EQ(f.Summary, "the PAC script at http://pac.lan/p answered for https://ci.lan with nothing a client can follow");
  EXPECT_FALSE(f.PACScript->Selected);
  EXPECT_EQ(*f.PACScript->Caveats,
            std::vector<std::string>{"none of the entries this script returned is one a client can follow - a keyword "
                                     "vantrel knows, with the address it needs - so it names nothing to act on"});
  EXPECT_EQ(r.Status, status::Status::Unknown);
  // The script ran and answered, so this is not the reason a malformed script gets.
  EXPECT_EQ(r.Reason, status::Reason::Undetermined);
  EXPECT_TRUE(r.Endpoints.empty());
}

TEST(WithoutCredentials, Cuts) {
  const struct {
    std::string_view raw, url;
    bool carried;
  } cases[] = {
      {"http://u:p@h/pac", "http://h/pac", true},
      {"http://@h/pac", "http://h/pac", false},
      {"http://u@x@h:8080?q@r", "http://h:8080?q@r", true},
      {"http://h/p@q", "http://h/p@q", false},
      {"u:p@h", "u:p@h", false},
  };
  for (const auto& c : cases) {
    const auto [url, carried] = withoutCredentials(c.raw);
    EXPECT_EQ(url, c.url) << c.raw;
    EXPECT_EQ(carried, c.carried) << c.raw;
  }
}

std::vector<Endpoint> endpoints(std::vector<Lens> lenses, std::vector<script> scripts, Target t) {
  return endpointsOf(lenses, scripts, t);
}

TEST(EndpointsOf, Choices) {
  const Target https{"https", "ci.lan", "8443"};
  // The scheme is in capitals on purpose: it must still pick the http= entry and imply port 80.
  const Target http{"HTTP", "ci.lan", ""};

  std::vector<Endpoint> e = endpoints({readLens(Stack::Environment, "http=p:3128")}, {}, http);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].Query, Query::AbsoluteForm);
  EXPECT_EQ(e[0].Authority, "ci.lan:80");
  // A port the target names wins over the scheme's 443.
  EXPECT_EQ(endpoints({readLens(Stack::Environment, "p:3128")}, {}, https)[0].Authority, "ci.lan:8443");
  // An IPv6 host needs brackets before a port is added, or the last group could not be told from
  // the port.
  EXPECT_EQ(endpoints({readLens(Stack::Environment, "p:3128")}, {}, Target{"https", "::1", ""})[0].Authority,
            "[::1]:443");

  // One proxy named twice, once with a credential.
  e = endpoints({readLens(Stack::Environment, "http://u:pw@P:3128"), readLens(Stack::WinINET, "p:3128")}, {}, http);
  // P:3128 and p:3128 stay two endpoints because of the capital letter; the next call repeats the
  // case in lower case and gets one.
  ASSERT_EQ(e.size(), 2u);  // the key is the address as written
  e = endpoints({readLens(Stack::Environment, "http://u:pw@p:3128"), readLens(Stack::WinINET, "p:3128")}, {}, http);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].NamedBy, (std::vector<std::string>{"environment", "wininet"}));
  // Credentials on one naming mark the merged endpoint, whichever place they came from.
  EXPECT_TRUE(e[0].CarriedCredentials);

  // Bypassed by every reading: not asked; by one of three: asked.
  EXPECT_TRUE(endpoints({withBypass(readLens(Stack::Environment, "p:1"), ".lan")}, {}, http).empty());
  EXPECT_EQ(endpoints({withBypass(readLens(Stack::Environment, "p:1"), "lan")}, {}, http).size(), 1u);

  // A bare name: no port guessed; the same name from a script's PROXY is port 80.
  e = endpoints({readLens(Stack::Environment, "gw")}, {scriptOf("u", answered("PROXY gw"))}, http);
  // The two do not merge, because the script's entry becomes gw:80 while the place's stays gw.
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].Address, "gw");
  EXPECT_EQ(e[0].Skip,
            "this entry names no port and no scheme that implies one, and runtimes do not agree on what a bare proxy "
            "name means - so vantrel did not guess a port for it");
  EXPECT_EQ(e[1].Address, "gw:80");
  EXPECT_EQ(e[1].Skip, "");
  EXPECT_EQ(endpoints({readLens(Stack::Environment, "http://[::1]")}, {}, http)[0].Address, "[::1]:80");

  // SOCKS from a place and a script: one endpoint, not asked.
  e = endpoints({readLens(Stack::Environment, "socks5://g:1080")}, {scriptOf("u", answered("SOCKS5 g:1080"))}, http);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].Address, "g:1080");
  // Places are gathered before scripts, so environment precedes pac.
  EXPECT_EQ(e[0].NamedBy, (std::vector<std::string>{"environment", "pac"}));
  EXPECT_EQ(e[0].Skip,
            "this entry names a SOCKS proxy, and vantrel asks this question over HTTP, which a SOCKS proxy does not "
            "answer");
  // HTTPS in a script's answer describes how the proxy itself is reached, not the target's scheme,
  // which is http here.
  e = endpoints({}, {scriptOf("u", answered("HTTPS t:443"))}, http);
  EXPECT_EQ(e[0].Skip,
            "this script chose a proxy reached over TLS, and vantrel asks this question in plain HTTP, which such a "
            "proxy does not answer");

  // Only a script's first usable entry counts, and DIRECT names no proxy.
  EXPECT_TRUE(endpoints({}, {scriptOf("u", answered("DIRECT; PROXY p:1"))}, http).empty());
  // The one server serves https alone, so for an http target this place names no proxy to ask.
  EXPECT_TRUE(endpoints({readLens(Stack::Environment, "https=p:1")}, {}, http).empty());
}

}  // namespace
}  // namespace vantrel::core::proxy
