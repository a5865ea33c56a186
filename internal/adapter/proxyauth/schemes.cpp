/*
 * Turns Proxy-Authenticate values into scheme and realm pairs. schemesOf cuts each line at the
 * commas outside quotes, drops empty pieces and bare parameters, and takes the first word of what
 * is left as the scheme; the rest of that piece goes to realmOf. Quotes count in these cuts
 * because a realm may itself hold a comma, as in "corp, west".
 */
#include <string>

#include "internal/adapter/proxyauth/proxyauth.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::proxyauth {
namespace {

constexpr std::string_view kBlanks = " \t";

// The index of every `sep` outside double quotes; a backslash inside quotes
// makes the next character ordinary.
std::vector<std::size_t> outsideQuotes(std::string_view s, char sep) {
  std::vector<std::size_t> at;
  bool quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (quoted && s[i] == '\\') {
      ++i;
    } else if (s[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && s[i] == sep) {
      at.push_back(i);
    }
  }
  return at;
}

std::vector<std::string_view> splitOutsideQuotes(std::string_view s) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t comma : outsideQuotes(s, ',')) {
    pieces.push_back(s.substr(start, comma - start));
    start = comma + 1;
  }
  // What follows the last comma, or the whole text when there is none; empty input gives one empty
  // piece, which schemesOf skips.
  pieces.push_back(s.substr(start));
  return pieces;
}

// "name=value": an "=" outside quotes with a single word before it. A token
// after a scheme word ("Negotiate YII=") has a blank before its "=".
bool isParameter(std::string_view piece) {
  const std::vector<std::size_t> equals = outsideQuotes(piece, '=');
  return !equals.empty() &&
         base::TrimSpace(piece.substr(0, equals.front())).find_first_of(kBlanks) ==
             std::string_view::npos;
}

std::string unquote(std::string_view value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  std::string plain;
  value = value.substr(1, value.size() - 2);
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Only a backslash before a quote is dropped, so x \"y\" becomes x "y"; other backslashes
    // stay.
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '"') ++i;
    plain += value[i];
  }
  return plain;
}

std::string realmOf(std::string_view parameters) {
  for (std::string_view piece : splitOutsideQuotes(parameters)) {
    const std::size_t equals = piece.find('=');
    if (equals == std::string_view::npos) continue;
    if (base::AsciiLower(base::TrimSpace(piece.substr(0, equals))) == "realm")
      return unquote(base::TrimSpace(piece.substr(equals + 1)));
  }
  return "";
}

}  // namespace

std::vector<core::report::ProxyAuthScheme> schemesOf(const std::vector<std::string>& lines) {
  std::vector<core::report::ProxyAuthScheme> schemes;
  for (const std::string& line : lines) {
    for (std::string_view piece : splitOutsideQuotes(line)) {
      piece = base::TrimSpace(piece);
      // Commas separate challenges and also the parameters of one challenge. In Digest
      // nonce="abc", realm="r" the second piece is a parameter, so it starts no new scheme.
      if (piece.empty() || isParameter(piece)) continue;
      const std::size_t blank = piece.find_first_of(kBlanks);
      const std::string_view rest = blank == std::string_view::npos
                                        ? std::string_view{}
                                        : base::TrimSpace(piece.substr(blank));
      // With no blank, substr(0, npos) takes the whole piece as the scheme.
      schemes.push_back({std::string(piece.substr(0, blank)), realmOf(rest)});
    }
  }
  return schemes;
}

}  // namespace vantrel::adapter::proxyauth
