// Base64 (RFC 4648) with the choices the readers of certificates, requests
// and tokens need: either alphabet, padding required or absent, and the
// unused bits of the last character checked or not. Errors place the first
// byte the decoder cannot use, as Go's decoder does. Writing is standard
// base64 with padding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "internal/base/error.hpp"

namespace vantrel::base {

struct Base64Form {
  bool url = false;    // "-" and "_" in place of "+" and "/"
  bool padded = true;  // "=" required to fill the last quantum, else refused
  bool strict = true;  // the bits below the last whole byte must be zero
};

// The payload of every decoding error: the 0-based offset of the first
// byte of the text that could not be used (the text's length when it ends
// too soon).
struct Base64Fault {
  std::size_t Offset = 0;
};

// Line feeds and carriage returns anywhere in the text are skipped; any
// other byte outside the alphabet is refused. The error's sentence is
// "illegal base64 data at input byte <offset>".
Result<std::string> DecodeBase64(std::string_view text, const Base64Form& form);

// Standard alphabet, padding required, strict.
Result<std::string> DecodeBase64Strict(std::string_view text);

// Standard base64 with padding, on one line.
std::string EncodeBase64(std::string_view data);

}  // namespace vantrel::base
