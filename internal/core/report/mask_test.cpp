/*
 * Pins down what masking does to each kind of finding, to fix commands and to a whole set of rows
 * and notes. The small builders at the top make findings and bodies with known hosts, credentials
 * and empty fields; a test masks them in place and compares the fields with exact texts. Where a
 * test masks several findings with one Redaction, the pseudonym numbers carry on from one finding
 * to the next. Moving or adding a masked host in such a test shifts the numbers expected after it.
 */
#include "internal/core/report/mask.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel::core::report {
namespace {

using redact::Host;
using redact::Mode;
using redact::Redaction;
using redact::Resolver;

// The finding comes back without a body; the test attaches the one it wants. Nothing here ties the
// kind to the body, and MaskFinding looks only at which bodies are present.
Finding FindingOf(FindingKind kind, std::string summary) {
  Finding f;
  f.Kind = std::move(kind);
  f.Summary = std::move(summary);
  return f;
}

// Each field holds a different shape of text: a credential inside prose, a token in a query, a
// bare host with a port, and a password that itself contains an @. Caveats is filled to show that
// masking leaves it alone.
ProxyStack Stack() {
  ProxyStack stack;
  stack.Detail = "read from HTTPS_PROXY=http://bob:pw@proxy.corp:3128";
  stack.PACURL = "http://wpad.corp/wpad.dat?token=abc";
  stack.Servers = std::vector<ProxyServer>{{.Address = "proxy.corp:3128"}, {.Address = "u:p@ss@alt.corp:8080"}};
  stack.Selected = ProxyServer{.Address = "proxy.corp:3128"};
  stack.Bypass = "*.corp;localhost";
  stack.Caveats = std::vector<std::string>{"left as written"};
  return stack;
}

// Selected repeats the endpoint of the first directive, so both must end up with the same
// pseudonym. The DIRECT directive has an empty endpoint, which must stay empty.
PACScript Script() {
  PACScript script;
  script.URL = "http://wpad.corp/wpad.dat";
  script.Answer = "PROXY proxy.corp:3128; DIRECT";
  script.Directives = std::vector<PACDirective>{{.Kind = "PROXY", .Endpoint = "proxy.corp:3128"},
                                                {.Kind = "DIRECT", .Endpoint = ""}};
  script.Selected = PACDirective{.Kind = "PROXY", .Endpoint = "proxy.corp:3128"};
  script.Asked = std::vector<std::string>{"intranet.corp"};
  return script;
}

// One realm is filled and one is empty, so a test can tell hiding a realm from inventing one.
ProxyChallenge Challenge() {
  ProxyChallenge challenge;
  challenge.Endpoint = "proxy.corp:3128";
  challenge.Detail = "asked with Proxy-Authorization: none";
  challenge.Query = "CONNECT example.com:443";
  challenge.Schemes = std::vector<ProxyAuthScheme>{{.Scheme = "Basic", .Realm = "Corp Realm"},
                                                   {.Scheme = "Negotiate", .Realm = ""}};
  return challenge;
}

TEST(MaskFinding, CredentialsOnlyKeepsNames) {
  // example.com is registered as a host, yet in this mode it stays readable, as the Query check
  // below shows.
  Redaction r(Mode::kCredentials, {Host("example.com")});
  Finding stack = FindingOf(FindingKind::ProxyStack, "proxy at proxy.corp:3128");
  stack.ProxyStack = Stack();
  MaskFinding(r, stack);
  EXPECT_EQ(stack.ProxyStack->Detail, "read from HTTPS_PROXY=http://[redacted]@proxy.corp:3128");
  EXPECT_EQ(stack.ProxyStack->PACURL, "http://wpad.corp/wpad.dat?token=[redacted]");
  EXPECT_EQ((*stack.ProxyStack->Servers)[0].Address, "proxy.corp:3128");
  EXPECT_EQ((*stack.ProxyStack->Servers)[1].Address, "[redacted]@alt.corp:8080");
  EXPECT_EQ(stack.ProxyStack->Bypass, "*.corp;localhost");
  // A bypass list is shown in this mode, but never with a credential in it.
  stack.ProxyStack->Bypass = "localhost,https:///u:secret@h/";
  // The second pass goes over all fields again, but only the new bypass list is of interest. The
  // credential is taken to start at the beginning of the text, so localhost and the scheme
  // disappear with it.
  MaskFinding(r, stack);
  EXPECT_EQ(stack.ProxyStack->Bypass, "[redacted]@h/");

  Finding script = FindingOf(FindingKind::PACScript, "script");
  script.PACScript = Script();
  MaskFinding(r, script);
  EXPECT_EQ(script.PACScript->Answer, "PROXY proxy.corp:3128; DIRECT");
  EXPECT_EQ(script.PACScript->Selected->Endpoint, "proxy.corp:3128");

  Finding challenge = FindingOf(FindingKind::ProxyChallenge, "challenge");
  challenge.ProxyChallenge = Challenge();
  MaskFinding(r, challenge);
  EXPECT_EQ((*challenge.ProxyChallenge->Schemes)[0].Realm, "Corp Realm");
  EXPECT_EQ(challenge.ProxyChallenge->Query, "CONNECT example.com:443");
  // What follows the header name is hidden whatever it says, even the harmless word none.
  EXPECT_EQ(challenge.ProxyChallenge->Detail, "asked with Proxy-Authorization: [redacted]");
}

TEST(MaskFinding, WhatAScriptRepeatsOfTheTargetIsMaskedAsTheTargetIs) {
  // Each mode gets a Redaction of its own, so what was learned about the target in one round does
  // not reach the next. The result of Target is dropped; the call is made so that r knows the
  // target's parts before MaskFinding runs.
  for (Mode mode : {Mode::kCredentials, Mode::kNames}) {
    Redaction r(mode, {Host("example.com")});
    (void)r.Target("http://example.com/inbox?session=planted-token");
    const std::string seen = "http://example.com/inbox?session=planted-token";
    Finding script = FindingOf(FindingKind::PACScript, "the PAC script gave no usable answer: " + seen);
    script.PACScript = Script();
    script.PACScript->Detail = "the PAC file failed while answering: " + seen + " at FindProxyForURL (<eval>:1:0)";
    // The token turns up as part of a host name as well as inside the full URL, so matching whole
    // URLs alone would not be enough to pass.
    script.PACScript->Answer = "PROXY planted-token.evil:80; DIRECT " + seen;
    script.PACScript->Directives = std::vector<PACDirective>{{.Kind = "PROXY", .Endpoint = "planted-token.evil:80"}};
    script.PACScript->Selected = PACDirective{.Kind = "PROXY", .Endpoint = "planted-token.evil:80"};
    script.PACScript->Asked = std::vector<std::string>{"planted-token.evil"};
    MaskFinding(r, script);
    const PACScript& s = *script.PACScript;
    for (const std::string& field : {script.Summary, s.Detail, s.Answer, (*s.Directives)[0].Endpoint,
                                     s.Selected->Endpoint, (*s.Asked)[0]}) {
      // These two checks hold in both modes: neither the query value nor the path may survive in a
      // masked field.
      EXPECT_EQ(field.find("planted-token"), std::string::npos) << field;
      EXPECT_EQ(field.find("inbox"), std::string::npos) << field;
    }
    // The exact wording is compared in the credentials mode only, where the rest of the text stays
    // readable. In planted-token.evil just the token is replaced and .evil remains.
    if (mode == Mode::kCredentials) {
      EXPECT_EQ(s.Detail,
                "the PAC file failed while answering: http://example.com/[redacted]?session=[redacted] at "
                "FindProxyForURL (<eval>:1:0)");
      EXPECT_EQ((*s.Asked)[0], "[redacted].evil");
    }
  }
}

// The numbers follow the order of masking. The challenge issues host-1 for proxy.corp in Endpoint
// and host-2 for example.com in Query. The script adds host-3 for wpad.corp in URL, reuses host-1
// for its directive and its selection, and issues host-4 for intranet.corp in Asked. The answer is
// hidden whole and takes no number.
TEST(MaskFinding, NamesModeHidesNamesAndWholeFields) {
  Redaction r(Mode::kNames, {Host("example.com")});
  Finding challenge = FindingOf(FindingKind::ProxyChallenge, "asked proxy.corp:3128");
  challenge.ProxyChallenge = Challenge();
  MaskFinding(r, challenge);
  EXPECT_EQ(challenge.Summary, "asked proxy.corp:3128");  // free text: only sensitive names and URL hosts
  EXPECT_EQ(challenge.ProxyChallenge->Endpoint, "[host-1]:3128");
  EXPECT_EQ(challenge.ProxyChallenge->Query, "CONNECT [host-2]:443");
  EXPECT_EQ((*challenge.ProxyChallenge->Schemes)[0].Realm, "[redacted]");
  EXPECT_EQ((*challenge.ProxyChallenge->Schemes)[0].Scheme, "Basic");
  EXPECT_EQ((*challenge.ProxyChallenge->Schemes)[1].Realm, "");

  Finding script = FindingOf(FindingKind::PACScript, "script");
  script.PACScript = Script();
  MaskFinding(r, script);
  const PACScript& s = *script.PACScript;
  EXPECT_EQ(s.URL, "http://[host-3]/wpad.dat");
  EXPECT_EQ(s.Answer, "[redacted]");
  EXPECT_EQ((*s.Directives)[0].Endpoint, "[host-1]:3128");
  EXPECT_EQ((*s.Directives)[1].Endpoint, "");
  EXPECT_EQ(s.Selected->Endpoint, "[host-1]:3128");
  EXPECT_EQ((*s.Asked)[0], "[host-4]");

  Finding stack = FindingOf(FindingKind::ProxyStack, "stack");
  stack.ProxyStack = Stack();
  // With the bypass list emptied, the names mode must leave it empty and not put the redaction
  // mark there.
  stack.ProxyStack->Bypass = "";
  MaskFinding(r, stack);
  EXPECT_EQ(stack.ProxyStack->Bypass, "");
  EXPECT_EQ(*stack.ProxyStack->Caveats, std::vector<std::string>{"left as written"});
}

TEST(MaskFinding, EnvironmentVariableValues) {
  // set and value go into the variable; shown and carried are the value and the CarriedCredentials
  // flag expected after masking.
  struct Case {
    bool set;
    const char* value;
    const char* shown;
    bool carried;
  };
  // The second case has no scheme, and its user and password must still be found. In the last case
  // the variable is unset, so MaskBody returns early and the flag keeps its false.
  for (const Case& c : {
           Case{true, "http://alice:pw@proxy:8080", "http://[redacted]@proxy:8080", true},
           Case{true, "alice:pw@proxy:8080", "[redacted]@proxy:8080", true},
           Case{true, "http://proxy:8080", "http://proxy:8080", false},
           Case{false, "", "", false},
       }) {
    Redaction r(Mode::kCredentials, {});
    Finding f = FindingOf(FindingKind::EnvironmentVariable, "HTTP_PROXY");
    f.EnvironmentVariable = EnvironmentVariable{.Name = "HTTP_PROXY", .Value = c.value, .Set = c.set};
    MaskFinding(r, f);
    EXPECT_EQ(f.EnvironmentVariable->Value, c.shown) << c.value;
    EXPECT_EQ(f.EnvironmentVariable->CarriedCredentials, c.carried) << c.value;
  }
  // Here the value has no URL and no @, so only the variable's name can mark it as a secret.
  Redaction r(Mode::kCredentials, {});
  Finding secret = FindingOf(FindingKind::EnvironmentVariable, "SSL_KEY_PASSWORD");
  secret.EnvironmentVariable = EnvironmentVariable{.Name = "SSL_KEY_PASSWORD", .Value = "hunter2", .Set = true};
  MaskFinding(r, secret);
  EXPECT_EQ(secret.EnvironmentVariable->Value, "[redacted]");
  EXPECT_TRUE(secret.EnvironmentVariable->CarriedCredentials);
}

TEST(MaskBetween, PlaceholdersStayExactly) {
  Redaction r(Mode::kNames, {Host("example.com")});
  // The placeholder is written like a password assignment, which Text would hide if it saw it.
  // MaskBetween cuts the command there, so the URL before it and the token after it are masked
  // while the placeholder is copied.
  const std::vector<std::string> placeholders{"<password=hunter2>"};
  EXPECT_EQ(MaskBetween(r, "tool --url http://u:pw@example.com/x --pass <password=hunter2> --token=abc",
                        placeholders),
            "tool --url http://[redacted]@[host-1]/x --pass <password=hunter2> --token=[redacted]");

  // Here the placeholder equals the sensitive host itself. Both occurrences must survive, which
  // shows that the search goes on after the first match.
  const std::vector<std::string> host_like{"example.com"};
  EXPECT_EQ(MaskBetween(r, "ping example.com, then example.com", host_like), "ping example.com, then example.com");

  // The empty entry is skipped, and ab and ab.corp both match at 0. As ab is taken, .corp is left
  // over and becomes .[host-1]; had ab.corp won, the command would have come out unchanged.
  Redaction corp(Mode::kNames, {Host("corp")});
  const std::vector<std::string> tie{"", "ab", "ab.corp"};  // the first listed wins a tie
  EXPECT_EQ(MaskBetween(corp, "ab.corp", tie), "ab.[host-1]");
  // Without placeholders the whole command goes through Text in one piece.
  EXPECT_EQ(MaskBetween(corp, "password=x at corp", {}), "password=[redacted] at [host-1]");
}

TEST(MaskFinding, TrustAndTLSBodies) {
  Redaction r(Mode::kNames, {Host("www.example.com")});
  Finding tls = FindingOf(FindingKind::TLSHandshake, "handshake");
  tls.TLSHandshake = TLSHandshake{.Address = "192.0.2.1", .ServerName = "www.example.com"};
  MaskFinding(r, tls);
  EXPECT_EQ(tls.TLSHandshake->ServerName, "[host-1]");
  EXPECT_FALSE(tls.TLSHandshake->Chain.has_value());
  EXPECT_EQ(tls.TLSHandshake->Address, "192.0.2.1");

  // Host names match regardless of case, so both spellings in the certificate share the number
  // already given to the server name. Only the host inside the subject is replaced; CN= stays.
  tls.TLSHandshake->Chain = std::vector<Certificate>{
      {.Subject = "CN=WWW.EXAMPLE.COM", .Issuer = "CN=Corp CA", .DNSNames = std::vector<std::string>{"Www.Example.Com"}}};
  MaskFinding(r, tls);
  EXPECT_EQ((*tls.TLSHandshake->Chain)[0].Subject, "CN=[host-1]");
  EXPECT_EQ((*tls.TLSHandshake->Chain)[0].Issuer, "CN=Corp CA");
  EXPECT_EQ((*(*tls.TLSHandshake->Chain)[0].DNSNames)[0], "[host-1]");

  Finding store = FindingOf(FindingKind::TrustStore, "store");
  // The same Redaction is still in use, so the store's URL and path show host-1 again. Nothing in
  // the fix command calls for masking, and it must come back unchanged.
  store.TrustStore = TrustStore{.Instance = "https://u:p@www.example.com/jdk",
                                .StorePath = "/opt/www.example.com/cacerts",
                                .Fix = report::Fix{.Command = "keytool -storepass changeit -keystore <STORE>",
                                                   .Placeholders = std::vector<std::string>{"<STORE>"}}};
  MaskFinding(r, store);
  EXPECT_EQ(store.TrustStore->Instance, "https://[redacted]@[host-1]/jdk");
  EXPECT_EQ(store.TrustStore->StorePath, "/opt/[host-1]/cacerts");
  EXPECT_EQ(store.TrustStore->Fix->Command, "keytool -storepass changeit -keystore <STORE>");

  Finding authority = FindingOf(FindingKind::SigningAuthority, "signer");
  // TrustingStores is not set here, yet the check below expects an empty list, because MaskBody
  // creates the missing one.
  authority.SigningAuthority =
      SigningAuthority{.Issuer = "CN=www.example.com", .RefusingStores = std::vector<std::string>{"curl www.example.com"}};
  MaskFinding(r, authority);
  EXPECT_EQ(authority.SigningAuthority->Issuer, "CN=[host-1]");
  EXPECT_EQ(authority.SigningAuthority->TrustingStores, std::vector<std::string>{});
  EXPECT_EQ(authority.SigningAuthority->RefusingStores, std::vector<std::string>{"curl [host-1]"});
}

TEST(MaskFinding, BodiesWithoutTextKeepEverythingButTheSummary) {
  // The resolver's address is registered, so its survival in the two bodies below shows that those
  // bodies are not masked, and not that the address went unrecognised.
  Redaction r(Mode::kNames, {Resolver("10.0.0.53")});
  Finding connect = FindingOf(FindingKind::TCPConnect, "10.0.0.53 answered");
  connect.TCPConnect = TCPConnect{.Address = "10.0.0.53", .Port = 53};
  MaskFinding(r, connect);
  EXPECT_EQ(connect.Summary, "[resolver-1] answered");
  EXPECT_EQ(connect.TCPConnect->Address, "10.0.0.53");

  Finding divergence = FindingOf(FindingKind::StackDivergence, "token=abc");
  divergence.StackDivergence = StackDivergence{.Class = "agree", .Stacks = std::vector<std::string>{"10.0.0.53"}};
  MaskFinding(r, divergence);
  EXPECT_EQ(divergence.Summary, "token=[redacted]");
  EXPECT_EQ((*divergence.StackDivergence->Stacks)[0], "10.0.0.53");
}

TEST(Mask, PseudonymsFollowTheWalkingOrder) {
  Redaction r(Mode::kNames, {Host("example.com"), Resolver("10.0.0.53")});
  std::vector<LayerResult> rows(2);
  rows[0].Detail = "asked 10.0.0.53 about example.com";
  Finding lookup = FindingOf(FindingKind::NameResolution, "see http://first.test/");
  lookup.NameResolution = NameResolution{.Name = "example.com", .Resolver = "10.0.0.53"};
  rows[0].Findings = std::vector<Finding>{lookup};
  rows[1].Detail = "password=x";
  Finding stack = FindingOf(FindingKind::ProxyStack, "http://second.test/");
  // The servers are listed ahead of the PAC URL here, but MaskBody masks PACURL first, so
  // third.test gets host-4 and fourth.test host-5.
  stack.ProxyStack = ProxyStack{.Servers = std::vector<ProxyServer>{{.Address = "fourth.test:3128"}},
                                .PACURL = "http://third.test/p.pac"};
  rows[1].Findings = std::vector<Finding>{stack};
  std::vector<Note> notes(1);
  // The note names a new host before one already known: fifth.test takes the next number, while
  // first.test keeps host-2 from the first finding's summary.
  notes[0].Detail = "first met http://fifth.test/ then http://first.test/";
  notes[0].Field = "run.target";

  Mask(r, rows, notes);
  EXPECT_EQ(rows[0].Detail, "asked [resolver-1] about [host-1]");
  const Finding& f0 = (*rows[0].Findings)[0];
  EXPECT_EQ(f0.Summary, "see http://[host-2]/");
  EXPECT_EQ(f0.NameResolution->Name, "[host-1]");
  EXPECT_EQ(f0.NameResolution->Resolver, "[resolver-1]");
  EXPECT_EQ(rows[1].Detail, "password=[redacted]");
  const Finding& f1 = (*rows[1].Findings)[0];
  EXPECT_EQ(f1.Summary, "http://[host-3]/");
  EXPECT_EQ(f1.ProxyStack->PACURL, "http://[host-4]/p.pac");
  EXPECT_EQ((*f1.ProxyStack->Servers)[0].Address, "[host-5]:3128");
  EXPECT_EQ(notes[0].Detail, "first met http://[host-6]/ then http://[host-2]/");
  EXPECT_EQ(notes[0].Field, "run.target");
}

}  // namespace
}  // namespace vantrel::core::report
