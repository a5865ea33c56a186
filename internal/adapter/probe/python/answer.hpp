// The JSON object the script writes, read the way its fields are named.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::adapter::probe::python {

using Der = std::vector<std::uint8_t>;

// Null and absent are one (none), and both apart from an empty or zero
// value.
struct Answer {
  std::string Version;                // major.minor.micro
  std::string Executable;             // as the interpreter reports it
  std::vector<std::int64_t> OpenSSL;  // the linked OpenSSL's version parts
  std::optional<std::int64_t> Flags;  // the default client context's verification flags
  std::optional<std::string> CAFile;  // OpenSSL's default CA file, when there is one
  std::optional<std::string> DirEnv;  // the CA directory variable, when set
  std::string DirDefault;             // OpenSSL's built-in CA directory
  std::vector<Der> DER;               // the default context's CA certificates
};

// Members are matched ignoring case, an exact name first; unknown ones are
// passed over. The error is a clause saying what does not fit.
base::Result<Answer> Decode(std::string_view text);

}  // namespace vantrel::adapter::probe::python
