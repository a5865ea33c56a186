// What one evaluation of a proxy auto-configuration script came to, and the
// ports through which the script's helpers reach names and the clock. The
// evaluation itself lives with the PAC sandbox and child process.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/base/word.hpp"

namespace vantrel::core::pac {

// How an evaluation ended.
class Outcome : public base::Word<Outcome> {
 public:
  using Word::Word;
  bool Valid() const;

  static const Outcome Answered, NoAnswer, Malformed, TimeLimit, MemoryCeiling, StackLimit,
      TooLarge, EvaluatorFailed;
};
inline const Outcome Outcome::Answered{"answered"};
inline const Outcome Outcome::NoAnswer{"no_answer"};
inline const Outcome Outcome::Malformed{"malformed"};
inline const Outcome Outcome::TimeLimit{"time_limit"};
inline const Outcome Outcome::MemoryCeiling{"memory_ceiling"};
inline const Outcome Outcome::StackLimit{"stack_limit"};
inline const Outcome Outcome::TooLarge{"too_large"};
inline const Outcome Outcome::EvaluatorFailed{"evaluator_failed"};

// One entry of a FindProxyForURL answer.
struct Directive {
  std::string Kind{};      // the keyword, upper-cased
  std::string Endpoint{};  // what follows the keyword, trimmed; may be empty
  bool Recognised = false;

  // A keyword a client knows, with the address it needs. Defined with the
  // directive parser.
  bool Usable() const;
};

struct Result {
  pac::Outcome Outcome{};
  std::optional<std::vector<Directive>> Directives{};  // only for answered
  std::string Raw{};                                   // for answered, and for an empty no_answer
  std::string Detail{};                                // why, for every outcome but answered
  bool UsedRandomness = false;
  bool UsedClock = false;
  std::optional<std::vector<std::string>> Unanswered{};  // helpers called without their port
  std::optional<std::vector<std::string>> Asked{};       // names resolved, in first-asked order
  bool LookupsExhausted = false;
  bool LookupsFailed = false;
};

// The helpers' ways out; each may be absent (an empty function).
struct Ports {
  std::function<base::Result<std::vector<std::string>>(std::string_view host)> Resolve;
  std::function<base::Result<std::string>()> LocalAddress;
  base::Clock Now{};
};

}  // namespace vantrel::core::pac
