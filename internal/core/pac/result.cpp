#include "internal/core/pac/result.hpp"

#include <array>

namespace vantrel::core::pac {
namespace {

constexpr std::array<base::WordEntry, 8> outcomes{{
    {"answered", ""},
    {"no_answer", ""},
    {"malformed", ""},
    {"time_limit", ""},
    {"memory_ceiling", ""},
    {"stack_limit", ""},
    {"too_large", ""},
    {"evaluator_failed", ""},
}};

}  // namespace

bool Outcome::Valid() const { return base::FindWord(outcomes, String()) != nullptr; }

}  // namespace vantrel::core::pac
