#include "internal/base/url_userinfo.hpp"

#include <algorithm>

#include "internal/base/utf8.hpp"

namespace vantrel::base {
namespace {

bool IsSchemeChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-';
}

bool IsOpening(char c) {
  return c == '"' || c == '\'' || c == '`' || c == '(' || c == '<' || c == '[' || c == '{';
}

std::size_t SkipSlashes(std::string_view s, std::size_t i) {
  while (i < s.size() && s[i] == '/') ++i;
  return i;
}

std::size_t SkipOpening(std::string_view s, std::size_t i, std::size_t end) {
  while (i < end && (IsAsciiSpace(s[i]) || IsOpening(s[i]))) ++i;
  return i;
}

// Past "scheme:" and at least one slash, when the value starts that way.
std::optional<std::size_t> AfterScheme(std::string_view value, std::size_t start) {
  if (start >= value.size() || !IsAsciiLetter(value[start])) return std::nullopt;
  std::size_t i = start;
  while (i < value.size() && IsSchemeChar(value[i])) ++i;
  if (value.substr(i, 2) != ":/") return std::nullopt;
  return SkipSlashes(value, i + 1);
}

// A value led by "scheme:/" or "//": its user information starts after the
// slashes.
std::optional<UserInfoSpan> AfterLead(std::string_view value, std::size_t start, std::size_t at) {
  std::optional<std::size_t> begin = AfterScheme(value, start);
  if (!begin && value.substr(start, 2) == "//") begin = SkipSlashes(value, start);
  if (!begin || *begin > at) return std::nullopt;
  return UserInfoSpan{*begin, at};
}

}  // namespace

std::optional<UserInfoSpan> FindUserInfo(std::string_view value) {
  const std::size_t at = value.rfind('@');
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t start = SkipOpening(value, 0, at);
  if (auto span = AfterLead(value, start, at)) return span;
  // "NAME=user:pass@host": the setting's name is no part of the user information.
  const std::size_t colon = value.find(':', start);
  if (std::size_t eq = value.substr(0, std::min(colon, at)).rfind('=');
      eq != std::string_view::npos && eq >= start) {
    start = SkipOpening(value, eq + 1, at);
    if (auto span = AfterLead(value, start, at)) return span;
  }
  const std::size_t user_end = value.find(':', start);
  if (user_end >= at || value.substr(start, user_end - start).find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  return UserInfoSpan{start, at};
}

std::vector<UserInfoSpan> FindUserInfoInText(std::string_view text) {
  std::vector<UserInfoSpan> spans;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !IsAsciiSpace(text[end])) ++end;
    if (auto span = FindUserInfo(text.substr(i, end - i))) {
      spans.push_back({i + span->begin, i + span->at});
    }
    i = end;
  }
  return spans;
}

std::string ReplaceUserInfo(std::string_view text, const std::vector<UserInfoSpan>& spans,
                            std::string_view mask) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (const UserInfoSpan& span : spans) {
    out.append(text.substr(copied, span.begin - copied)).append(mask);
    copied = span.at;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace vantrel::base
