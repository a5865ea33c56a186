#include "internal/core/redact/credentials.hpp"

#include "internal/base/url_userinfo.hpp"
#include "internal/core/redact/replace.hpp"
#include "internal/core/redact/secret_names.hpp"

namespace vantrel::core::redact {
namespace {

const re2::RE2& HeaderPattern() {
  static const re2::RE2 re(R"re((?i)\b((?:proxy-)?authorization|(?:set-)?cookie)(\s*[:=]\s*)([^\r\n]*))re", ByteOptions());
  return re;
}

// A value may be quoted, also with the escaped quotes of a quoted message
// (\"x\"); an unclosed quote runs to the end.
const re2::RE2& SettingPattern() {
  static const re2::RE2 re(
      R"re(([a-zA-Z0-9_.\-\[\]]+)(\s*=\s*))re"
      R"re(("(?:[^"\\]|\\.)*"?|\\"(?:[^"\\]|\\[^"])*(?:\\")?|'[^']*'?|[^\s&;"']+))re",
      ByteOptions());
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

std::size_t Offset(std::string_view text, std::string_view part) {
  return static_cast<std::size_t>(part.data() - text.data());
}

// A value that began inside a quoted passage ends where the passage closes,
// so the sentence around it keeps its closing quote.
std::string_view WithinQuotes(Quoted& quoted, std::string_view text, std::string_view whole,
                              std::string_view value) {
  if (!quoted.Inside(Offset(text, whole))) return value;
  const std::size_t begin = Offset(text, value);
  const std::size_t closing = quoted.Closing(begin, begin + value.size());
  return closing == std::string_view::npos ? value : value.substr(0, closing - begin);
}

void MaskUserInfo(std::string& text) {
  const std::vector<base::UserInfoSpan> spans = base::FindUserInfoInText(text);
  if (!spans.empty()) text = base::ReplaceUserInfo(text, spans, kRedacted);
}

void MaskHeaders(std::string& text) {
  Quoted quoted(text);
  ReplaceAll(HeaderPattern(), text, [&](Groups g) {
    HeaderValue split = SplitHeaderValue(WithinQuotes(quoted, text, g[0], g[3]));
    const std::size_t head = g[1].size() + g[2].size();
    // A quoted message that closes right after the name gave it no value;
    // the rest of the line is searched again, as it may hold a header.
    if (split.value.empty()) return Replacement{std::string(g[0].substr(0, head)), head};
    return Replacement{Joined(g[1], g[2], kRedacted), head + split.value.size()};
  });
}

void MaskSettings(std::string& text) {
  Quoted quoted(text);
  ReplaceAll(SettingPattern(), text, [&](Groups g) {
    const std::size_t head = g[1].size() + g[2].size();
    // Inside a quoted message a quote after "=" closes the message, and the
    // setting was given no value.
    const bool closes = quoted.Inside(Offset(text, g[0])) && g[3].starts_with('"');
    if (closes) return Replacement{std::string(g[0].substr(0, head)), head};
    if (!SettingNamesASecret(g[1])) {
      // A value may itself hold a setting ("-Dx=-Dy.password=z"): search it again.
      const std::size_t kept = g[3].find('=') != std::string_view::npos ? head : g[0].size();
      return Replacement{std::string(g[0].substr(0, kept)), kept};
    }
    return Replacement{Joined(g[1], g[2], kRedacted)};
  });
}

void MaskQuery(std::string& text) {
  Quoted quoted(text);
  ReplaceAll(QueryPattern(), text, [&](Groups g) {
    const std::string_view value = WithinQuotes(quoted, text, g[0], g[4]);
    const std::size_t head = g[1].size() + g[2].size() + 1;
    if (NamesASecret(g[2], QuerySecretWords())) {
      return Replacement{Joined(g[1], g[2], "=", kRedacted), head + value.size()};
    }
    // A value that holds a URL of its own ("?next=http://y/?token=x") is
    // searched again.
    const std::size_t kept = value.find('?') != std::string_view::npos ? head : head + value.size();
    return Replacement{std::string(g[0].substr(0, kept)), kept};
  });
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

HeaderValue SplitHeaderValue(std::string_view value) {
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (!IsSpaceOrTab(value[i])) continue;
    std::size_t next = i;
    while (next < value.size() && IsSpaceOrTab(value[next])) ++next;
    if (re2::RE2::PartialMatch(value.substr(next), EnvironmentAssignmentPattern())) {
      return {value.substr(0, i), value.substr(i)};
    }
    i = next - 1;
  }
  return {value, {}};
}

void MaskCredentialsIn(std::string& text) {
  MaskUserInfo(text);
  MaskHeaders(text);
  MaskSettings(text);
  MaskQuery(text);
}

std::string MaskCredentials(std::string_view text) {
  std::string out(text);
  MaskCredentialsIn(out);
  return out;
}

}  // namespace vantrel::core::redact
