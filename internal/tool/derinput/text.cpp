#include "internal/base/base64.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/derinput/derinput.hpp"

namespace vantrel::tool::derinput {

Unquoted Unquote(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return {text, {}};
  return {base::TrimSpace(text.substr(1, text.size() - 2)), "Took off the quotes around the input."};
}

std::optional<Bytes> DecodeBase64(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
  }
  for (const base::Base64Form form : {base::Base64Form{.url = false, .padded = true},
                                      base::Base64Form{.url = false, .padded = false},
                                      base::Base64Form{.url = true, .padded = true},
                                      base::Base64Form{.url = true, .padded = false}}) {
    if (auto bytes = base::DecodeBase64(compact, form)) return Bytes(bytes->begin(), bytes->end());
  }
  return std::nullopt;
}

bool IsBase64(std::string_view text) {
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '+' || c == '/' || c == '-' || c == '_' || c == '=' || c == '\r' ||
                    c == '\n';
    if (!ok) return false;
  }
  return true;
}

}  // namespace vantrel::tool::derinput
