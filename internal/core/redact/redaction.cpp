#include "internal/core/redact/redaction.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "internal/base/url.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/redact/credentials.hpp"
#include "internal/core/redact/replace.hpp"
#include "internal/core/redact/secret_names.hpp"

namespace vantrel::core::redact {
namespace {

using Groups = std::span<const std::string_view>;

// A scheme and "://", optional user information to its last "@", and the
// punctuation a URL may be wrapped in; then the host with its port.
const re2::RE2& HostInURLPattern() {
  static const re2::RE2 re(
      R"re(([a-zA-Z][a-zA-Z0-9+.\-]*://(?:[^/?#\s]*@)?[,.;!)\]}'"`>]*))re"
      R"re(([^/\s?#@,.;!)\]}'"`>][^/\s?#@]*))re",
      ByteOptions());
  return re;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Span {
  std::size_t begin;
  std::size_t end;
};

// Where the text already holds a masked form, which no name may split.
template <class Issued>
std::vector<Span> MaskedSpans(std::string_view text, const Issued& issued) {
  std::vector<Span> spans;
  for (std::size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
    std::size_t close = text.find(']', open);
    if (close == std::string_view::npos) break;
    if (issued.contains(text.substr(open, close + 1 - open))) spans.push_back({open, close + 1});
  }
  return spans;
}

// Everything before the last "@" of "user:pass@host:port", or of the part of
// a value before its first "/", "?", "#" or white space.
std::size_t UserInfoEnd(std::string_view text) {
  std::string_view part = text.substr(0, text.find_first_of("/?# \t\n\r\f\v"));
  return part.rfind('@');
}

std::string MaskQueryValues(std::string_view query) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    std::size_t amp = query.find('&', start);
    std::string_view part = query.substr(start, amp == std::string_view::npos ? amp : amp - start);
    if (std::size_t eq = part.find('='); eq != std::string_view::npos) {
      out.append(part.substr(0, eq + 1)).append(kRedacted);
    } else if (!part.empty()) {
      out.append(kRedacted);
    }
    if (amp == std::string_view::npos) break;
    out += '&';
    start = amp + 1;
  }
  return out;
}

}  // namespace

HostPort SplitPort(std::string_view text) {
  if (text.starts_with('[')) {
    std::size_t close = text.find(']');
    if (close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == ':' &&
        AllDigits(text.substr(close + 2))) {
      return {text.substr(0, close + 1), text.substr(close + 1)};
    }
    return {text, {}};
  }
  std::size_t colon = text.rfind(':');
  if (colon != std::string_view::npos && AllDigits(text.substr(colon + 1))) {
    return {text.substr(0, colon), text.substr(colon)};
  }
  return {text, {}};
}

Redaction::Redaction(redact::Mode mode, std::vector<Sensitive> sensitive) : mode_(mode) {
  std::erase_if(sensitive, [](const Sensitive& s) { return s.text.empty() || !s.pattern; });
  std::stable_sort(sensitive.begin(), sensitive.end(),
                   [](const Sensitive& a, const Sensitive& b) { return a.text.size() > b.text.size(); });
  for (const Sensitive& s : sensitive) {
    if (!s.spelling_of.empty()) spellings_.emplace(base::ToLower(s.text), base::ToLower(s.spelling_of));
  }
  sensitive_ = std::move(sensitive);
  issued_.emplace(kRedacted);
}

std::string Redaction::PseudonymFor(std::string_view kind, std::string_view text) {
  if (issued_.contains(text)) return std::string(text);
  std::string key = base::ToLower(text);
  if (auto spelling = spellings_.find(key); spelling != spellings_.end()) key = spelling->second;
  if (auto known = pseudonyms_.find(key); known != pseudonyms_.end()) return known->second;
  auto count = counts_.try_emplace(std::string(kind), 0).first;
  std::string pseudonym = fmt::format("[{}-{}]", kind, ++count->second);
  pseudonyms_.emplace(std::move(key), pseudonym);
  issued_.insert(pseudonym);
  return pseudonym;
}

std::string Redaction::ReplaceSensitive(const Sensitive& entry, std::string_view text) {
  const std::vector<Span> masked = MaskedSpans(text, issued_);
  return ReplaceAll(*entry.pattern, text, [&](Groups g) {
    const std::size_t begin = static_cast<std::size_t>(g[0].data() - text.data());
    const std::size_t end = begin + g[0].size();
    for (const Span& span : masked) {
      if (begin < span.end && span.begin < end) return std::string(g[0]);
    }
    return PseudonymFor(entry.kind, entry.spelling_of.empty() ? entry.text : entry.spelling_of);
  });
}

std::string Redaction::MaskHostsInURLs(std::string_view text) {
  return ReplaceAll(HostInURLPattern(), text, [&](Groups g) {
    HostPort split = SplitPort(g[2]);
    if (split.host.empty()) return std::string(g[0]);
    std::string out(g[1]);
    out += PseudonymFor("host", split.host);
    out += split.port;
    return out;
  });
}

std::string Redaction::MaskNames(std::string_view text) {
  std::string out(text);
  for (const Sensitive& entry : sensitive_) out = ReplaceSensitive(entry, out);
  return MaskHostsInURLs(out);
}

std::string Redaction::Text(std::string_view text) {
  if (text.empty()) return {};
  if (MasksNames()) return MaskCredentials(MaskNames(text));
  return MaskCredentials(text);
}

std::string Redaction::Authority(std::string_view text) {
  if (text.empty()) return {};
  std::string out;
  std::string_view rest = text;
  // An authority carries no user information; any that slipped in is cut.
  if (std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
    out.append(kRedacted).append("@");
    rest.remove_prefix(at + 1);
  }
  HostPort split = SplitPort(rest);
  if (MasksNames() && !split.host.empty()) {
    out += PseudonymFor("host", split.host);
    out += split.port;
  } else {
    out += rest;
  }
  return MaskCredentials(out);
}

TargetShown Redaction::Target(std::string_view typed) {
  auto url = base::ParseURL(typed);
  if (!url || url->host.empty()) return {std::string(kRedacted), true};
  std::string shown = url->scheme + "://";
  bool removed = url->user.has_value();
  if (removed) shown.append(kRedacted).append("@");
  shown += url->host;
  std::string path = url->EscapedPath();
  if (path.empty() || path == "/") {
    shown += path;
  } else {
    shown.append("/").append(kRedacted);
    removed = true;
  }
  if (!url->raw_query.empty()) {
    shown += "?" + MaskQueryValues(url->raw_query);
    removed = true;
  }
  if (url->fragment) removed = true;
  return {Text(shown), removed};
}

SettingShown Redaction::SettingValue(std::string_view name, std::string_view value) {
  if (value.empty()) return {};
  if (SettingNamesASecret(name)) return {std::string(kRedacted), true};
  std::string shown(value);
  bool carried = CarriedCredentials(value);
  if (value.find("://") == std::string_view::npos) {
    std::size_t at = UserInfoEnd(value);
    if (at != std::string_view::npos && value.substr(0, at).find(':') != std::string_view::npos) {
      shown = std::string(kRedacted) + std::string(value.substr(at));
      carried = true;
    }
  }
  return {Text(shown), carried};
}

bool Redaction::CarriedCredentials(std::string_view text) { return MaskCredentials(text) != text; }

}  // namespace vantrel::core::redact
