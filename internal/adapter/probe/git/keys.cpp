#include "internal/adapter/probe/git/keys.hpp"

#include <cstdint>

#include "internal/adapter/probe/git/key_chars.hpp"

namespace vantrel::adapter::probe::git {
namespace {

std::string Lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

// git reads a number where a boolean is wanted as an int, and stops on one
// that does not fit.
std::optional<bool> Number(std::string_view s) {
  const bool negative = s.starts_with('-');
  if (negative || s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  const std::int64_t most = negative ? std::int64_t{INT32_MAX} + 1 : INT32_MAX;
  std::int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    if (n > most) return std::nullopt;
  }
  return n != 0;
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& KeyNames() {
  static const std::map<std::string, std::string, std::less<>> names{
      {"sslbackend", "http.sslBackend"},
      {"sslcainfo", "http.sslCAInfo"},
      {"sslcapath", "http.sslCAPath"},
      {"sslverify", "http.sslVerify"},
      {"schannelusesslcainfo", "http.schannelUseSSLCAInfo"},
      {"schannelcheckrevoke", "http.schannelCheckRevoke"},
  };
  return names;
}

std::string Spelled(std::string_view variable) {
  auto it = KeyNames().find(variable);
  return it != KeyNames().end() ? it->second : std::string(variable);
}

Canonical CanonicalKey(std::string_view key) {
  if (key.empty()) return {"", "is empty"};
  const std::size_t last = key.rfind('.');
  if (last == std::string_view::npos || last == 0) return {"", "has no section"};
  if (last + 1 == key.size()) return {"", "has no variable name"};
  const std::size_t first = key.find('.');
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    const bool named = i < first || i > last;  // the section or the variable
    if (named && (!IsKeyChar(c) || (i == last + 1 && !IsAlpha(c)))) return {"", "is not a valid key"};
    if (!named && c == '\n') return {"", "is not a valid key"};
    out += named ? Lower(c) : c;
  }
  return {std::move(out), ""};
}

Split SplitKey(std::string_view key) {
  const std::size_t first = key.find('.');
  if (first == std::string_view::npos) return {key, {}, {}, false};
  const std::size_t last = key.rfind('.');
  if (first == last) return {key.substr(0, first), {}, key.substr(last + 1), false};
  return {key.substr(0, first), key.substr(first + 1, last - first - 1), key.substr(last + 1), true};
}

std::optional<bool> Boolean(std::string_view value) {
  const std::string v = Lowered(value);
  if (v == "yes" || v == "on" || v == "true") return true;
  if (v == "no" || v == "off" || v == "false" || v.empty()) return false;
  return Number(value);
}

}  // namespace vantrel::adapter::probe::git
