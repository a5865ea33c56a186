#include "internal/core/redact/credentials.hpp"

#include "internal/core/redact/replace.hpp"
#include "internal/core/redact/secret_names.hpp"

namespace vantrel::core::redact {
namespace {

using Groups = std::span<const std::string_view>;

const re2::RE2& HeaderPattern() {
  static const re2::RE2 re(R"re((?i)\b((?:proxy-)?authorization|(?:set-)?cookie)(\s*[:=]\s*)([^\r\n]*))re", ByteOptions());
  return re;
}

const re2::RE2& SettingPattern() {
  static const re2::RE2 re(R"re(([a-zA-Z0-9_.\-\[\]]+)(\s*=\s*)([^\s&;"']+))re", ByteOptions());
  return re;
}

const re2::RE2& QueryPattern() {
  static const re2::RE2 re(R"re(([?&])([^=&\s/#?:]*)(=)([^&\s]*))re", ByteOptions());
  return re;
}

const re2::RE2& EnvironmentAssignmentPattern() {
  static const re2::RE2 re(R"re(^[A-Z][A-Z0-9]*_[A-Z0-9_]*=)re", ByteOptions());
  return re;
}

std::string Joined(std::string_view a, std::string_view b, std::string_view c, std::string_view d = {}) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size() + d.size());
  out.append(a).append(b).append(c).append(d);
  return out;
}

std::string MaskUserInfo(std::string_view text) {
  return ReplaceAll(UserInfoPattern(), text,
                    [](Groups g) { return Joined(g[1], kRedacted, "@"); });
}

std::string MaskHeaders(std::string_view text) {
  return ReplaceAll(HeaderPattern(), text, [](Groups g) {
    HeaderValue split = SplitHeaderValue(g[3]);
    if (split.value.empty()) return std::string(g[0]);
    return Joined(g[1], g[2], kRedacted, split.rest);
  });
}

std::string MaskSettings(std::string_view text) {
  return ReplaceAll(SettingPattern(), text, [](Groups g) {
    if (!SettingNamesASecret(g[1])) return std::string(g[0]);
    return Joined(g[1], g[2], kRedacted);
  });
}

std::string MaskQuery(std::string_view text) {
  return ReplaceAll(QueryPattern(), text, [](Groups g) {
    if (!NamesASecret(g[2], QuerySecretWords())) return std::string(g[0]);
    return Joined(g[1], g[2], "=", kRedacted);
  });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const re2::RE2& UserInfoPattern() {
  static const re2::RE2 re(R"re(([a-zA-Z][a-zA-Z0-9+.\-]*://)([^/?#\s]+)@)re", ByteOptions());
  return re;
}

HeaderValue SplitHeaderValue(std::string_view value) {
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (!IsBlank(value[i])) continue;
    std::size_t next = i;
    while (next < value.size() && IsBlank(value[next])) ++next;
    if (re2::RE2::PartialMatch(value.substr(next), EnvironmentAssignmentPattern())) {
      return {value.substr(0, i), value.substr(i)};
    }
    i = next - 1;
  }
  return {value, {}};
}

std::string MaskCredentials(std::string_view text) {
  return MaskQuery(MaskSettings(MaskHeaders(MaskUserInfo(text))));
}

}  // namespace vantrel::core::redact
