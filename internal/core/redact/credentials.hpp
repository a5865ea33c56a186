// Credential masking that applies whatever the mode: URL user information,
// authorization and cookie header values, secret-named settings and secret-
// named query parameters.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::core::redact {

inline constexpr std::string_view kRedacted = "[redacted]";

std::string MaskCredentials(std::string_view text);
// The same, in place.
void MaskCredentialsIn(std::string& text);

struct HeaderValue {
  std::string_view value;
  std::string_view rest;  // an environment assignment logged after the value
};
HeaderValue SplitHeaderValue(std::string_view value);

}  // namespace vantrel::core::redact
