// Credential masking that applies whatever the mode: URL user information,
// authorization and cookie header values, secret-named settings and secret-
// named query parameters.
#pragma once

#include <string>
#include <string_view>

#include <re2/re2.h>

namespace vantrel::core::redact {

inline constexpr std::string_view kRedacted = "[redacted]";

std::string MaskCredentials(std::string_view text);

struct HeaderValue {
  std::string_view value;
  std::string_view rest;  // an environment assignment logged after the value
};
HeaderValue SplitHeaderValue(std::string_view value);

// A scheme, "://", then user information up to the last "@" before the first
// "/", "?", "#" or white space.
const re2::RE2& UserInfoPattern();

}  // namespace vantrel::core::redact
