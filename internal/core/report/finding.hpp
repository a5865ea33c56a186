// A finding: one typed record of what a layer saw, with exactly one of ten
// bodies (the one its Kind names). The bodies are separate optionals rather
// than a variant so that a finding that breaks that rule - no body, or two -
// can still be held, judged by its contract and reported.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/boxed.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/vocabulary.hpp"

namespace vantrel::core::report {

// A list that may be absent as well as empty; the difference is kept for
// every list of the model. Whole numbers are 64-bit, as the JSON form holds
// them, so a saved report reads back without narrowing. Every member has an
// initializer, so a designated initializer may name only the fields it sets.
template <class T>
using OptionalList = std::optional<std::vector<T>>;

// An absent list reads as an empty one.
template <class T>
const std::vector<T>& Listed(const OptionalList<T>& list) {
  static const std::vector<T> none;
  return list ? *list : none;
}

struct EnvironmentVariable {
  std::string Name{};
  std::string Value{};  // after credential masking; empty when not set
  bool Set = false;     // exists in the environment, possibly empty
  bool CarriedCredentials = false;
};

struct NameResolution {
  std::string Name{};
  ResolutionView View{};
  std::string Resolver{};       // direct view only
  std::string QueryType{};      // "A" or "AAAA"; direct view only
  std::string ResponseCode{};   // such as "NXDOMAIN"; direct view only
  report::NoAnswer NoAnswer{};  // empty when an answer came back
  OptionalList<std::string> Addresses{};
  std::int64_t DurationMS = 0;
  report::Divergence Divergence{};  // on the system view's row only
};

struct TCPConnect {
  std::string Address{};  // an IP address, never a name
  std::int64_t Port = 0;
  ConnectOutcome Outcome{};
  std::int64_t DurationMS = 0;  // 0 when never tried
};

struct Certificate {
  std::string Subject{};
  std::string Issuer{};
  OptionalList<std::string> DNSNames{};
  base::Instant NotBefore{};
  base::Instant NotAfter{};
  std::string FingerprintSHA256{};  // 64 lower-case hex digits over the DER form
  bool IsCA = false;
  bool SelfSigned = false;  // not carried by the JSON form
};

struct TLSHandshake {
  std::string Address{};
  std::int64_t Port = 0;
  bool Completed = false;
  std::string NotCompleted{};  // why not; empty when completed
  std::string Version{};
  std::uint16_t CipherSuite = 0;
  std::string CipherSuiteName{};
  std::string ALPN{};
  std::string ServerName{};
  bool ClientCertificateRequested = false;
  std::string LeafFingerprintSHA256{};  // empty when nothing was presented
  bool ChainComplete = false;
  std::optional<bool> MatchesFirstAddress{};  // absent on the row carrying the chain
  std::optional<bool> NameCovered{};          // absent when not established
  OptionalList<Certificate> Chain{};          // leaf first, as presented
};

struct StoreRef {
  std::string Runtime{};
  std::string Instance{};
};

struct Fix {
  std::string Command{};
  // Words a person must replace; an empty list means ready to paste.
  OptionalList<std::string> Placeholders{};
  bool RequiresElevation = false;
  std::string Elevation{};
  std::string Caveat{};
};

struct TrustStore {
  std::string Runtime{};  // "system-store", "curl", "git", "java", "node", "python", "pip"
  std::string Instance{};
  std::string Variant{};
  std::string Architecture{};
  std::string StorePath{};  // empty for a store without a path
  // The file StorePath resolves to, links followed; empty when not known.
  // Not carried by the JSON form.
  std::string StoreFile{};
  report::StoreForm StoreForm{};
  std::string Backend{};
  std::optional<StoreRef> DefersTo{};
  std::int64_t TrustAnchorCount = 0;
  std::int64_t UnreadableCount = 0;            // not carried by the JSON form
  std::optional<bool> TrustsPresentedChain{};  // absent when not assessed
  std::string NotAssessed{};
  OptionalList<std::string> SelectedBy{};               // empty when nothing selects it
  report::TrustFailure TrustFailure{};                  // empty unless refused
  std::string RefusalDetail{};                          // not carried by the JSON form
  bool PlatformListCloses = false;                      // not carried by the JSON form
  report::FileEnd FileEnd = report::FileEnd::NotKnown;  // not carried by the JSON form
  std::optional<report::Fix> Fix{};
  // On a store others defer to, when its path builds: for each runtime
  // whose library's key rules were weighed, why that library refuses the
  // path (empty when it accepts it). Not carried by the JSON form.
  std::map<std::string, std::string> RefusedUnder{};

  // Assessed, and the presented chain was not trusted.
  bool Refused() const { return TrustsPresentedChain.has_value() && !*TrustsPresentedChain; }
};

struct Inspection {
  std::string Product{};
  std::string MatchedAttribute{};
};

struct SigningAuthority {
  std::string Issuer{};
  std::string LeafFingerprint{};
  AnchorHolding HeldBy{};
  OptionalList<std::string> TrustingStores{};
  OptionalList<std::string> RefusingStores{};
  std::string Caveat{};
  std::optional<report::Inspection> Inspection{};
};

struct ProxyServer {
  std::string Protocol{};  // empty when it serves every scheme
  std::string Scheme{};
  std::string Address{};  // host and port
  bool CarriedCredentials = false;
};

struct ProxyBypassRule {
  std::string Rule{};  // a word of proxy::Rule
  bool Bypasses = false;
};

struct ProxyStack {
  std::string Stack{};  // a word of proxy::Stack
  bool Read = false;
  std::string Detail{};
  OptionalList<ProxyServer> Servers{};  // empty when a read place names none; absent when it was not read
  std::optional<ProxyServer> Selected{};
  std::string Bypass{};
  bool BypassSet = false;
  OptionalList<ProxyBypassRule> BypassRules{};
  std::string PACURL{};
  Tristate AutoDetect{};
  OptionalList<std::string> Caveats{};
};

struct StackDivergence {
  std::string Class{};  // a word of proxy::Divergence
  OptionalList<std::string> Stacks{};
};

struct PACDirective {
  std::string Kind{};
  std::string Endpoint{};  // empty for a direct entry
  bool Recognised = false;
};

struct PACScript {
  std::string URL{};
  OptionalList<std::string> NamedBy{};
  bool Fetched = false;
  std::string Detail{};
  std::string Outcome{};  // a word of pac::Outcome
  std::string Answer{};
  OptionalList<PACDirective> Directives{};
  std::optional<PACDirective> Selected{};
  OptionalList<std::string> Asked{};
  OptionalList<std::string> Caveats{};
};

struct ProxyAuthScheme {
  std::string Scheme{};
  std::string Realm{};
};

struct ProxyChallenge {
  std::string Endpoint{};  // host and port
  OptionalList<std::string> NamedBy{};
  bool Asked = false;
  std::string Detail{};
  std::string Query{};
  std::int64_t Status = 0;  // the HTTP status code
  OptionalList<ProxyAuthScheme> Schemes{};
  bool CarriedCredentials = false;
  OptionalList<std::string> Caveats{};
};

// One body is set, the one its kind names; the bodies are boxed so that a
// finding stays small in a report that holds thousands.
struct Finding {
  FindingKind Kind{};
  std::string Summary{};
  report::Source Source{};

  base::Boxed<report::EnvironmentVariable> EnvironmentVariable{};
  base::Boxed<report::NameResolution> NameResolution{};
  base::Boxed<report::TCPConnect> TCPConnect{};
  base::Boxed<report::TLSHandshake> TLSHandshake{};
  base::Boxed<report::TrustStore> TrustStore{};
  base::Boxed<report::SigningAuthority> SigningAuthority{};
  base::Boxed<report::ProxyStack> ProxyStack{};
  base::Boxed<report::StackDivergence> StackDivergence{};
  base::Boxed<report::PACScript> PACScript{};
  base::Boxed<report::ProxyChallenge> ProxyChallenge{};

  // The finding's contract: empty when it keeps it, else one clause saying
  // how it breaks it. Defined with the contracts (contract*.cpp).
  std::string Breach() const;
};

// The summary layer L0 gives a variable that is not set; the report forms
// recognise such findings by it.
std::string NotSetSummary(std::string_view variable);

}  // namespace vantrel::core::report
