// The closed vocabularies of the report model. Each is a word type: any text
// can be held (a saved report may carry a word no table knows); Valid and
// Meaning judge it against the registry, exactly (case matters).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "internal/base/word.hpp"

namespace vantrel::core::report {

// What a finding is about; names which of the ten bodies it carries.
class FindingKind : public base::Vocabulary<FindingKind> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const FindingKind EnvironmentVariable, NameResolution, TCPConnect, TLSHandshake,
      TrustStore, SigningAuthority, ProxyStack, StackDivergence, PACScript, ProxyChallenge;
};
inline const FindingKind FindingKind::EnvironmentVariable{"environment_variable"};
inline const FindingKind FindingKind::NameResolution{"name_resolution"};
inline const FindingKind FindingKind::TCPConnect{"tcp_connect"};
inline const FindingKind FindingKind::TLSHandshake{"tls_handshake"};
inline const FindingKind FindingKind::TrustStore{"trust_store"};
inline const FindingKind FindingKind::SigningAuthority{"signing_authority"};
inline const FindingKind FindingKind::ProxyStack{"proxy_stack"};
inline const FindingKind FindingKind::StackDivergence{"stack_divergence"};
inline const FindingKind FindingKind::PACScript{"pac_script"};
inline const FindingKind FindingKind::ProxyChallenge{"proxy_challenge"};

// The ten kinds, in body order.
const std::vector<FindingKind>& AllFindingKinds();

// How strongly a finding is known.
class Source : public base::Vocabulary<Source> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const Source Detected, Configured, Derived, Default;
};
inline const Source Source::Detected{"detected"};
inline const Source Source::Configured{"configured"};
inline const Source Source::Derived{"derived"};
inline const Source Source::Default{"default"};

// Through which lens a name was resolved.
class ResolutionView : public base::Vocabulary<ResolutionView> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const ResolutionView System, Direct;
};
inline const ResolutionView ResolutionView::System{"system"};
inline const ResolutionView ResolutionView::Direct{"direct"};

// How the system view and the direct queries compare for one name.
class Divergence : public base::Vocabulary<Divergence> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const Divergence Agree, Superset, Disjoint, OneSided, NeitherAnswered, Overlap, AgreeNone;
};
inline const Divergence Divergence::Agree{"agree"};
inline const Divergence Divergence::Superset{"superset"};
inline const Divergence Divergence::Disjoint{"disjoint"};
inline const Divergence Divergence::OneSided{"one_sided"};
inline const Divergence Divergence::NeitherAnswered{"neither_answered"};
inline const Divergence Divergence::Overlap{"overlap"};
inline const Divergence Divergence::AgreeNone{"agree_none"};

// Why a name query brought no answer back.
class NoAnswer : public base::Vocabulary<NoAnswer> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const NoAnswer Timeout, RefusedByRule, TransportError, UnreadableAnswer, NotAsked;
};
inline const NoAnswer NoAnswer::Timeout{"timeout"};
inline const NoAnswer NoAnswer::RefusedByRule{"refused_by_rule"};
inline const NoAnswer NoAnswer::TransportError{"transport_error"};
inline const NoAnswer NoAnswer::UnreadableAnswer{"unreadable_answer"};
inline const NoAnswer NoAnswer::NotAsked{"not_asked"};

// How one TCP connection attempt ended.
class ConnectOutcome : public base::Vocabulary<ConnectOutcome> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  // Whether an attempt to connect was really made: false for refused_by_rule
  // and not_attempted, true for every other word (unregistered ones too).
  bool Reached() const;

  static const ConnectOutcome Connected, Refused, Timeout, Reset, Unreachable, RefusedByRule,
      NotAttempted;
};
inline const ConnectOutcome ConnectOutcome::Connected{"connected"};
inline const ConnectOutcome ConnectOutcome::Refused{"refused"};
inline const ConnectOutcome ConnectOutcome::Timeout{"timeout"};
inline const ConnectOutcome ConnectOutcome::Reset{"reset"};
inline const ConnectOutcome ConnectOutcome::Unreachable{"unreachable"};
inline const ConnectOutcome ConnectOutcome::RefusedByRule{"refused_by_rule"};
inline const ConnectOutcome ConnectOutcome::NotAttempted{"not_attempted"};

// In which way a trust store refused the presented chain.
class TrustFailure : public base::Vocabulary<TrustFailure> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const TrustFailure UnknownAuthority, Expired, NotYetValid, Other, NoRevocationInfo,
      NonconformingCertificate;
};
inline const TrustFailure TrustFailure::UnknownAuthority{"unknown_authority"};
inline const TrustFailure TrustFailure::Expired{"expired"};
inline const TrustFailure TrustFailure::NotYetValid{"not_yet_valid"};
inline const TrustFailure TrustFailure::Other{"other"};
inline const TrustFailure TrustFailure::NoRevocationInfo{"no_revocation_info"};
inline const TrustFailure TrustFailure::NonconformingCertificate{"nonconforming_certificate"};

// What holds a trust store's anchors.
class StoreForm : public base::Vocabulary<StoreForm> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const StoreForm File, System, Builtin;
};
inline const StoreForm StoreForm::File{"file"};
inline const StoreForm StoreForm::System{"system"};
inline const StoreForm StoreForm::Builtin{"builtin"};

// How widely the trust stores hold an anchor for the chain.
class AnchorHolding : public base::Vocabulary<AnchorHolding> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const AnchorHolding AllStores, SomeStores, NoStores;
};
inline const AnchorHolding AnchorHolding::AllStores{"all_stores"};
inline const AnchorHolding AnchorHolding::SomeStores{"some_stores"};
inline const AnchorHolding AnchorHolding::NoStores{"no_stores"};

// What a note says of the report.
class NoteKind : public base::Vocabulary<NoteKind> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const NoteKind NotImplemented, Undetermined, Reduced, NoEffect, Skipped, Degraded;
};
inline const NoteKind NoteKind::NotImplemented{"not_implemented"};
inline const NoteKind NoteKind::Undetermined{"undetermined"};
inline const NoteKind NoteKind::Reduced{"reduced"};
inline const NoteKind NoteKind::NoEffect{"no_effect"};
inline const NoteKind NoteKind::Skipped{"skipped"};
inline const NoteKind NoteKind::Degraded{"degraded"};

// The rights of the process that ran; a word without meanings.
class PrivilegeLevel : public base::Word<PrivilegeLevel> {
 public:
  using Word::Word;
  bool Valid() const;  // unknown, user and elevated only

  static const PrivilegeLevel Unknown, User, Elevated;
};
inline const PrivilegeLevel PrivilegeLevel::Unknown{"unknown"};
inline const PrivilegeLevel PrivilegeLevel::User{"user"};
inline const PrivilegeLevel PrivilegeLevel::Elevated{"elevated"};

// A three-valued answer: 0 undetermined, 1 no, 2 yes. Any other number can be
// held (read from a saved report) and is not a value.
class Tristate {
 public:
  constexpr Tristate() = default;
  constexpr explicit Tristate(std::uint8_t v) : value_(v) {}
  static constexpr Tristate Of(bool answer) { return answer ? Yes : No; }

  constexpr std::uint8_t Int() const { return value_; }
  constexpr bool Determined() const { return value_ == 1 || value_ == 2; }
  constexpr bool Valid() const { return value_ <= 2; }

  constexpr bool operator==(const Tristate&) const = default;

  static const Tristate Undetermined, No, Yes;

 private:
  std::uint8_t value_ = 0;
};
inline constexpr Tristate Tristate::Undetermined{0};
inline constexpr Tristate Tristate::No{1};
inline constexpr Tristate Tristate::Yes{2};

// How a trust store's file ends, for a fix that appends to it.
enum class FileEnd : int {
  NotKnown = 0,
  Newline = 1,    // ends in a line feed, or is empty
  NoNewline = 2,  // its last byte is not a line feed
};

// Words that accuse a signer; the signing-authority contract keeps them out.
const std::vector<std::string>& AccusingWords();

}  // namespace vantrel::core::report
