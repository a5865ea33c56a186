// The four statuses of a layer row or check, with their severities, and the
// ten reasons that explain an UNKNOWN.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "internal/base/word.hpp"

namespace vantrel::core::status {

class Status : public base::Word<Status> {
 public:
  using Word::Word;

  // 1 (FAIL, worst) to 4 (PASS). A word outside the four is a programming
  // error and throws base::InternalFailure, the one internal-failure path.
  int Severity() const;
  bool Valid() const;
  // True for UNKNOWN only.
  bool RequiresReason() const;
  // True for every word but PASS, a misspelt word included.
  bool RequiresDetail() const;

  static const Status Fail, Warn, Unknown, Pass;
};

inline const Status Status::Fail{"FAIL"};
inline const Status Status::Warn{"WARN"};
inline const Status Status::Unknown{"UNKNOWN"};
inline const Status Status::Pass{"PASS"};

// FAIL, WARN, UNKNOWN, PASS.
const std::vector<Status>& All();

// The most severe status of the list, the first on a tie; PASS for an empty
// list. Every status must be one of the four (see Severity).
Status Worst(std::span<const Status> statuses);

class Reason : public base::Vocabulary<Reason> {
 public:
  using Vocabulary::Vocabulary;

  std::string Description() const { return Meaning(); }
  static std::span<const base::WordEntry> Registry();

  static const Reason UnrecognizedOutput, Timeout, AccessDenied, ProbeError, SkippedBudget,
      NothingToCheck, TransportError, Undetermined, LimitExceeded, CredentialsRequired;
};

inline const Reason Reason::UnrecognizedOutput{"unrecognized_output"};
inline const Reason Reason::Timeout{"timeout"};
inline const Reason Reason::AccessDenied{"access_denied"};
inline const Reason Reason::ProbeError{"probe_error"};
inline const Reason Reason::SkippedBudget{"skipped_budget"};
inline const Reason Reason::NothingToCheck{"nothing_to_check"};
inline const Reason Reason::TransportError{"transport_error"};
inline const Reason Reason::Undetermined{"undetermined"};
inline const Reason Reason::LimitExceeded{"limit_exceeded"};
inline const Reason Reason::CredentialsRequired{"credentials_required"};

// The reason of a layer that got no usable answer while some of its items
// were never tried: skipped_budget when any were skipped for want of time,
// else probe_error.
Reason ReasonForNothingAttempted(int skippedForTime);

}  // namespace vantrel::core::status
