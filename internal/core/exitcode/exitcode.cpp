/*
 * Keeps the table of exit codes and answers lookups by number. Valid, Name and Meaning go through
 * one linear search, so a number outside the table is invalid and has empty texts. All lists the
 * same table as Code values, in table order.
 */
#include "internal/core/exitcode/exitcode.hpp"

#include <array>
#include <string_view>

namespace vantrel::core::exitcode {
namespace {

struct entry {
  int code;
  std::string_view name;
  std::string_view meaning;
};

// The numbers repeat the constants of Code in the header and must change together with them.
constexpr std::array<entry, 9> registry{{
    {0, "OK", "everything that mattered was assessed and passed"},
    {1, "RUNTIME", "vantrel itself failed"},
    {2, "USAGE", "bad invocation syntax or an unknown flag"},
    {3, "CONFIG", "flags are valid on their own but contradictory or unsatisfiable"},
    {4, "DIAGNOSIS", "the run succeeded and found at least one failure"},
    {5, "INCONCLUSIVE", "no failure, but at least one thing could not be assessed"},
    {6, "IO", "the report could not be written"},
    {130, "INTERRUPTED", "interrupted by the user"},
    {143, "TERMINATED", "terminated by the system"},
}};

const entry* lookup(Code c) {
  for (const entry& e : registry) {
    if (e.code == c.Int()) return &e;
  }
  return nullptr;
}

}  // namespace

bool Code::Valid() const { return lookup(*this) != nullptr; }

std::string Code::Name() const {
  const entry* e = lookup(*this);
  return e ? std::string(e->name) : std::string();
}

std::string Code::Meaning() const {
  const entry* e = lookup(*this);
  return e ? std::string(e->meaning) : std::string();
}

const std::vector<Code>& All() {
  // Built on the first call and kept, so the returned reference stays good for later callers.
  static const std::vector<Code> all = [] {
    std::vector<Code> codes;
    for (const entry& e : registry) codes.emplace_back(e.code);
    return codes;
  }();
  return all;
}

}  // namespace vantrel::core::exitcode
