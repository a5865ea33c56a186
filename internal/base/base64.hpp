// Base64 of the standard alphabet (RFC 4648), read strictly and written.
#pragma once

#include <string>
#include <string_view>

#include "internal/base/error.hpp"

namespace vantrel::base {

// Decodes standard base64 with its padding required and the unused low bits
// of the last character zero. Line feeds and carriage returns anywhere in the
// text are skipped; any other byte outside the alphabet is refused. The error
// names the first offending byte of `text`, counted from 0.
Result<std::string> DecodeBase64Strict(std::string_view text);

// Standard base64 with padding, on one line.
std::string EncodeBase64(std::string_view data);

}  // namespace vantrel::base
