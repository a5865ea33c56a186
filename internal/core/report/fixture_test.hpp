// Findings that keep their contracts, one per body, for tests to break one
// field at a time, and a report assembled the way a run assembles one.
#pragma once

// Designated initializers here name only the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "internal/core/report/report.hpp"

namespace vantrel::core::report::fixture {

// Sixty-four hex digits, the length a SHA-256 fingerprint has in this model. The parentheses
// matter: with braces the string would hold just two characters. The handshake and the signing
// authority both use this value, so they speak of the same leaf certificate.
inline const std::string kLeaf(64, 'a');
// Differs from kLeaf so that the two certificates in the handshake's chain have distinct
// fingerprints.
inline const std::string kIssuer(64, 'b');

// A copy of the finding with one change made to it.
inline Finding With(Finding f, const std::function<void(Finding&)>& change) {
  // The parameter is taken by value, and each fixture call builds a new finding, so a change made
  // for one case does not carry over into the next.
  change(f);
  return f;
}

// A variable that is set, with no credentials in its value, so CarriedCredentials keeps its
// default of false.
inline Finding Variable() {
  Finding f{.Kind = FindingKind::EnvironmentVariable, .Summary = "HTTPS_PROXY is set", .Source = Source::Detected};
  f.EnvironmentVariable = EnvironmentVariable{.Name = "HTTPS_PROXY", .Value = "http://proxy.example:3128", .Set = true};
  return f;
}

inline Finding DirectAnswer() {
  Finding f{.Kind = FindingKind::NameResolution, .Summary = "192.0.2.53 answered A", .Source = Source::Detected};
  // Resolver, QueryType and ResponseCode are filled because they belong to the direct view.
  // NoAnswer stays empty since an address came back, and Divergence is left alone because only the
  // system view's row carries it.
  f.NameResolution = NameResolution{.Name = "example.com",
                                    .View = ResolutionView::Direct,
                                    .Resolver = "192.0.2.53",
                                    .QueryType = "A",
                                    .ResponseCode = "NOERROR",
                                    .Addresses = std::vector<std::string>{"192.0.2.10"},
                                    .DurationMS = 12};
  return f;
}

inline Finding SystemAnswer() {
  Finding f{.Kind = FindingKind::NameResolution, .Summary = "the system resolved it", .Source = Source::Detected};
  // The name and address are those of DirectAnswer, which is what makes Divergence::Agree true of
  // the pair. Changing the address in one fixture means changing it in the other.
  f.NameResolution = NameResolution{.Name = "example.com",
                                    .View = ResolutionView::System,
                                    .Addresses = std::vector<std::string>{"192.0.2.10"},
                                    .DurationMS = 3,
                                    .Divergence = Divergence::Agree};
  return f;
}

inline Finding Connect() {
  Finding f{.Kind = FindingKind::TCPConnect, .Summary = "192.0.2.10:443 connected", .Source = Source::Detected};
  // The address and port are the ones Handshake uses, so the two findings fit together as one
  // connection.
  f.TCPConnect = TCPConnect{.Address = "192.0.2.10", .Port = 443, .Outcome = ConnectOutcome::Connected, .DurationMS = 20};
  return f;
}

// DNSNames is set to an empty list and so is present, not absent. The validity dates and the CA
// flags keep their defaults; a test that depends on them has to set them.
inline Certificate Cert(std::string subject, std::string issuer, std::string fingerprint) {
  return Certificate{.Subject = std::move(subject),
                     .Issuer = std::move(issuer),
                     .DNSNames = std::vector<std::string>{},
                     .FingerprintSHA256 = std::move(fingerprint)};
}

// The first address's handshake: it carries the chain.
inline Finding Handshake() {
  Finding f{.Kind = FindingKind::TLSHandshake, .Summary = "TLS 1.3 with 192.0.2.10", .Source = Source::Detected};
  // LeafFingerprintSHA256 equals the fingerprint of the first certificate in Chain, and the leaf's
  // issuer is the subject of the second. The root is not presented; it appears only as the last
  // issuer, "CN=Acme Root CA", which is also the signer in Authority. MatchesFirstAddress stays
  // absent because this row carries the chain. Changing one of these values alone makes the
  // finding disagree with itself.
  f.TLSHandshake = TLSHandshake{
      .Address = "192.0.2.10",
      .Port = 443,
      .Completed = true,
      .Version = "TLS 1.3",
      .CipherSuite = 0x1301,
      .CipherSuiteName = "TLS_AES_128_GCM_SHA256",
      .ServerName = "example.com",
      .LeafFingerprintSHA256 = kLeaf,
      .ChainComplete = true,
      .NameCovered = true,
      .Chain = std::vector<Certificate>{Cert("CN=example.com", "CN=Acme Issuing CA", kLeaf),
                                        Cert("CN=Acme Issuing CA", "CN=Acme Root CA", kIssuer)}};
  return f;
}

inline Finding PlatformStore() {
  Finding f{.Kind = FindingKind::TrustStore, .Summary = "the system store trusts the chain", .Source = Source::Detected};
  // SelectedBy is an empty list on purpose: nothing selects this store, and leaving the list
  // absent would be a breach. There is no StorePath, as the form is System, and no TrustFailure,
  // as the chain is trusted.
  f.TrustStore = TrustStore{.Runtime = "system-store",
                            .Instance = "linux",
                            .StoreForm = StoreForm::System,
                            .TrustAnchorCount = 140,
                            .TrustsPresentedChain = true,
                            .SelectedBy = std::vector<std::string>{}};
  return f;
}

// A file store that refused for an unknown authority, with the fix for it.
inline Finding RefusingStore(std::string runtime = "curl", std::string instance = "/usr/bin/curl") {
  // The summary must be built before the assignment below, which moves runtime away and leaves its
  // value unspecified.
  Finding f{.Kind = FindingKind::TrustStore, .Summary = runtime + " refuses the chain", .Source = Source::Detected};
  // These fields depend on each other. A verdict of false needs a TrustFailure, the File form
  // needs a StorePath, the placeholder must appear in the command with the same spelling, and
  // RequiresElevation needs a reason in Elevation. The command also names the same file as
  // StorePath, so a new path has to be changed in both places.
  f.TrustStore = TrustStore{
      .Runtime = std::move(runtime),
      .Instance = std::move(instance),
      .StorePath = "/etc/ssl/certs/ca-certificates.crt",
      .StoreForm = StoreForm::File,
      .TrustAnchorCount = 140,
      .TrustsPresentedChain = false,
      .SelectedBy = std::vector<std::string>{"CURL_CA_BUNDLE"},
      .TrustFailure = TrustFailure::UnknownAuthority,
      .Fix = report::Fix{.Command = "cat ISSUER.pem >> /etc/ssl/certs/ca-certificates.crt",
                         .Placeholders = std::vector<std::string>{"ISSUER.pem"},
                         .RequiresElevation = true,
                         .Elevation = "the file belongs to root"}};
  return f;
}

// The argument sets HeldBy and nothing else. Both lists always get one store, so only the default,
// SomeStores, yields a finding that keeps its contract; a caller passing NoStores or AllStores has
// to empty the matching list.
inline Finding Authority(AnchorHolding held = AnchorHolding::SomeStores) {
  Finding f{.Kind = FindingKind::SigningAuthority,
            .Summary = "CN=Acme Root CA signed the leaf, and only some stores hold it",
            .Source = Source::Derived};
  // No Inspection is set, so Summary and Caveat must stay free of accusing words such as
  // "intercept" or "mitm".
  f.SigningAuthority = SigningAuthority{.Issuer = "CN=Acme Root CA",
                                        .LeafFingerprint = kLeaf,
                                        .HeldBy = std::move(held),
                                        .TrustingStores = std::vector<std::string>{"system-store linux"},
                                        .RefusingStores = std::vector<std::string>{"curl /usr/bin/curl"},
                                        .Caveat = "an organisation's own authority looks the same"};
  return f;
}

inline Finding Stack() {
  Finding f{.Kind = FindingKind::ProxyStack, .Summary = "the environment names a proxy", .Source = Source::Configured};
  // Used for both Servers and Selected, so the selected server is one of those listed. Protocol is
  // left empty, which means it serves every scheme.
  const ProxyServer server{.Scheme = "http", .Address = "proxy.example:3128"};
  // BypassSet is true beside a non-empty Bypass, and the one rule evaluated against it says the
  // target is not bypassed, which agrees with a server being selected.
  f.ProxyStack = ProxyStack{.Stack = "environment",
                            .Read = true,
                            .Servers = std::vector<ProxyServer>{server},
                            .Selected = server,
                            .Bypass = "localhost",
                            .BypassSet = true,
                            .BypassRules = std::vector<ProxyBypassRule>{{.Rule = "curl", .Bypasses = false}}};
  return f;
}

inline Finding StackComparison() {
  Finding f{.Kind = FindingKind::StackDivergence, .Summary = "the places agree", .Source = Source::Derived};
  // Two places are listed, as a comparison needs something to compare.
  f.StackDivergence =
      StackDivergence{.Class = "agree", .Stacks = std::vector<std::string>{"environment", "winhttp"}};
  return f;
}

inline Finding Script() {
  Finding f{.Kind = FindingKind::PACScript, .Summary = "the script sends it through a proxy", .Source = Source::Detected};
  const PACDirective proxy{.Kind = "PROXY", .Endpoint = "proxy.example:8080", .Recognised = true};
  // Directives is Answer taken apart in order: "PROXY proxy.example:8080; DIRECT" gives a proxy
  // entry and then a direct one with no endpoint. Selected is the first of them. An edit to Answer
  // has to be carried through to both fields.
  f.PACScript = PACScript{.URL = "http://wpad.example/proxy.pac",
                          .NamedBy = std::vector<std::string>{"--pac-url"},
                          .Fetched = true,
                          .Outcome = "answered",
                          .Answer = "PROXY proxy.example:8080; DIRECT",
                          .Directives = std::vector<PACDirective>{proxy, {.Kind = "DIRECT", .Recognised = true}},
                          .Selected = proxy};
  return f;
}

inline Finding Challenge() {
  Finding f{.Kind = FindingKind::ProxyChallenge, .Summary = "the proxy wants credentials", .Source = Source::Detected};
  // Status 407 is HTTP's request for proxy authentication, so it goes with at least one entry in
  // Schemes. The endpoint is the proxy that Variable puts in HTTPS_PROXY, which NamedBy repeats.
  f.ProxyChallenge = ProxyChallenge{.Endpoint = "proxy.example:3128",
                                    .NamedBy = std::vector<std::string>{"HTTPS_PROXY"},
                                    .Asked = true,
                                    .Query = "CONNECT example.com:443 HTTP/1.1",
                                    .Status = 407,
                                    .Schemes = std::vector<ProxyAuthScheme>{{.Scheme = "Basic", .Realm = "corp"}}};
  return f;
}

// A finding and the contract clause it breaks; an empty clause means it keeps
// its contract.
struct ClauseCase {
  // Printed when the case fails, so it should tell the row apart from the others in its table.
  std::string name;
  Finding finding;
  std::string clause;
};

inline void ExpectClauses(const std::vector<ClauseCase>& cases) {
  // EXPECT_EQ lets the loop go on after a mismatch, so one run shows all the failing rows of a
  // table.
  for (const ClauseCase& c : cases) EXPECT_EQ(c.finding.Breach(), c.clause) << c.name;
}

// Findings are not set here; a caller whose layer has some adds them afterwards, as Assembled does
// for L0. The empty default reason suits a row that passed.
inline LayerResult Row(layer::ID id, status::Status status, std::string detail = {}, status::Reason reason = {}) {
  return LayerResult{.ID = std::move(id), .Status = std::move(status), .Reason = std::move(reason), .Detail = std::move(detail)};
}

// A report as a run assembles one when only layer L0 is built: L0 passed with
// its findings, every other layer answered not implemented with no findings,
// and the verdict is the one its rows call for.
inline Report Assembled() {
  Report r;
  r.Tool = Tool{.Name = "vantrel", .Version = "0.3.0"};
  r.Run = Run{.StartedAt = base::Instant::FromCivil(2026, 12, 17, 11, 39, 47, 250000000),
              .Duration = std::chrono::milliseconds(1250),
              .Target = "https://example.com",
              .PrivilegeLevel = PrivilegeLevel::User,
              .Platform = Platform{.OS = "linux", .Arch = "amd64"}};
  LayerResult l0 = Row(layer::ID::L0, status::Status::Pass, "read 25 environment variables that decide trust and proxying");
  // The second finding replaces the whole body, so Set is false and Value is empty. Its summary
  // comes from NotSetSummary because the report forms recognise unset variables by that exact
  // text, and a hand-written one could drift from it.
  l0.Findings = std::vector<Finding>{Variable(), With(Variable(), [](Finding& f) {
                                       f.Summary = NotSetSummary("NO_PROXY");
                                       f.Source = Source::Default;
                                       f.EnvironmentVariable = EnvironmentVariable{.Name = "NO_PROXY"};
                                     })};
  // Both lists are given a value before the loop, which appends to them through the arrow
  // operator. L0 goes in first and is skipped below, so it appears once.
  r.Layers = std::vector<LayerResult>{l0};
  r.Notes = std::vector<Note>{};
  // The row and its note are added together, which keeps one note for each layer that was not
  // built.
  for (const layer::ID& id : layer::All()) {
    if (id == layer::ID::L0) continue;
    r.Layers->push_back(Row(id, status::Status::Unknown, "not implemented", status::Reason::ProbeError));
    r.Notes->push_back(Note{.Kind = NoteKind::NotImplemented, .Layer = id, .Detail = "this layer is not built yet"});
  }
  // The counts in the sentence are fixed text: six layers less L0 leaves five. They have to be
  // edited if layer::All() gains or loses a layer. The status is Unknown because a single pass
  // beside unassessed layers settles nothing.
  r.Verdict = Verdict{.Status = status::Status::Unknown,
                      .Sentence = "Everything assessed passed. 5 of 6 diagnostic layers could not be assessed.",
                      .ExitCode = exitcode::Code::Inconclusive};
  return r;
}

}  // namespace vantrel::core::report::fixture
