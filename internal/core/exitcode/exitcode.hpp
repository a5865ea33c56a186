// The exit codes of vantrel, with their names and meanings.
#pragma once

#include <compare>
#include <string>
#include <vector>

namespace vantrel::core::exitcode {

class Code {
 public:
  constexpr Code() = default;
  constexpr explicit Code(int code) : code_(code) {}

  bool Valid() const;
  std::string Name() const;     // empty outside the registry
  std::string Meaning() const;  // empty outside the registry
  constexpr int Int() const { return code_; }

  constexpr bool operator==(const Code&) const = default;
  constexpr auto operator<=>(const Code&) const = default;

  static const Code OK, Runtime, Usage, Config, Diagnosis, Inconclusive, IO, Interrupted,
      Terminated;

 private:
  int code_ = 0;
};

inline constexpr Code Code::OK{0};
inline constexpr Code Code::Runtime{1};
inline constexpr Code Code::Usage{2};
inline constexpr Code Code::Config{3};
inline constexpr Code Code::Diagnosis{4};
inline constexpr Code Code::Inconclusive{5};
inline constexpr Code Code::IO{6};
inline constexpr Code Code::Interrupted{130};
inline constexpr Code Code::Terminated{143};

// The nine codes in registry order (the order of the help text).
const std::vector<Code>& All();

}  // namespace vantrel::core::exitcode
