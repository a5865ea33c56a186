#include "internal/core/redact/redaction.hpp"

#include <algorithm>
#include <ranges>
#include <utility>

#include <fmt/format.h>

#include "internal/base/url.hpp"
#include "internal/base/url_userinfo.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/redact/credentials.hpp"
#include "internal/core/redact/replace.hpp"
#include "internal/core/redact/secret_names.hpp"

namespace vantrel::core::redact {
namespace {

// Where a URL starts: a scheme and "://".
const re2::RE2& URLStartPattern() {
  static const re2::RE2 re(R"re([a-zA-Z][a-zA-Z0-9+.\-]*://)re", ByteOptions());
  return re;
}

// Punctuation a URL may be wrapped in, which never begins a host.
bool IsWrapping(char c) {
  return std::string_view(",.;!)]}'\"`>").find(c) != std::string_view::npos;
}

bool EndsHost(char c) {
  return c == '/' || c == '?' || c == '#' || c == '@' || base::IsAsciiSpace(c);
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Span {
  std::size_t begin;
  std::size_t end;
};

// Where the text already holds a masked form, which no name may split. A
// masked form holds no bracket inside, so each "]" closes the latest "[" and
// one pass finds them all.
template <class Issued>
std::vector<Span> MaskedSpans(std::string_view text, const Issued& issued) {
  std::vector<Span> spans;
  std::size_t open = std::string_view::npos;
  for (std::size_t i = text.find_first_of("[]"); i != std::string_view::npos;
       i = text.find_first_of("[]", i + 1)) {
    if (text[i] == '[') {
      open = i;
    } else if (open != std::string_view::npos) {
      if (issued.contains(text.substr(open, i + 1 - open))) spans.push_back({open, i + 1});
      open = std::string_view::npos;
    }
  }
  return spans;
}

bool Overlaps(const std::vector<Span>& spans, std::size_t begin, std::size_t end) {
  // The first span that ends after `begin`; spans are in order and apart.
  auto it = std::upper_bound(spans.begin(), spans.end(), begin,
                             [](std::size_t place, const Span& s) { return place < s.end; });
  return it != spans.end() && it->begin < end;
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

void Redaction::ReplaceSensitive(const Sensitive& entry, std::string& text) {
  const std::vector<Span> masked = MaskedSpans(text, issued_);
  ReplaceAll(*entry.pattern, text, [&](Groups g) {
    const std::size_t begin = static_cast<std::size_t>(g[0].data() - text.data());
    if (Overlaps(masked, begin, begin + g[0].size())) return Replacement{std::string(g[0])};
    return Replacement{
        PseudonymFor(entry.kind, entry.spelling_of.empty() ? entry.text : entry.spelling_of)};
  });
}

// Each URL's host, after its user information as the one cutter reads it.
void Redaction::MaskHostsInURLs(std::string& subject) {
  const std::string_view text = subject;
  std::string out;
  std::size_t copied = 0;
  re2::StringPiece found;
  std::size_t pos = 0;
  while (pos < text.size() &&
         URLStartPattern().Match(text, pos, text.size(), re2::RE2::UNANCHORED, &found, 1)) {
    const std::size_t start = static_cast<std::size_t>(found.data() - text.data());
    std::size_t word_end = start;
    while (word_end < text.size() && !base::IsAsciiSpace(text[word_end])) ++word_end;
    auto user = base::FindUserInfo(text.substr(start, word_end - start));
    std::size_t host = user ? start + user->at + 1 : start + found.size();
    while (host < word_end && IsWrapping(text[host])) ++host;
    std::size_t host_end = host;
    while (host_end < word_end && !EndsHost(text[host_end])) ++host_end;
    pos = std::max(host_end, start + found.size());
    HostPort split = SplitPort(text.substr(host, host_end - host));
    if (split.host.empty()) continue;
    out.append(text.substr(copied, host - copied));
    out += PseudonymFor("host", split.host);
    out += split.port;
    copied = host_end;
  }
  if (copied == 0) return;
  out.append(text.substr(copied));
  subject = std::move(out);
}

void Redaction::MaskNames(std::string& text) {
  for (const Sensitive& entry : sensitive_) ReplaceSensitive(entry, text);
  MaskHostsInURLs(text);
}

std::string Redaction::Text(std::string_view text) {
  std::string out(text);
  if (MasksNames()) MaskNames(out);
  MaskCredentialsIn(out);
  return out;
}

std::string Redaction::Authority(std::string_view text) {
  if (text.empty()) return {};
  std::string out;
  std::string_view rest = text;
  // An authority carries no user information; any that slipped in is cut,
  // read as what follows a URL's "//".
  if (auto user = base::FindUserInfo("//" + std::string(rest))) {
    out.append(kRedacted).append("@");
    rest.remove_prefix(user->at + 1 - 2);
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

namespace {

// The pieces of a URL that Target hides, each with what it shows instead.
std::vector<std::pair<std::string, std::string>> HiddenParts(const base::URL& url) {
  constexpr std::size_t kShortest = 4;
  std::vector<std::pair<std::string, std::string>> parts;
  const auto hide = [&parts](std::string_view piece, std::string shown) {
    if (piece.size() >= kShortest) parts.emplace_back(piece, std::move(shown));
  };
  if (const std::string path = url.EscapedPath(); path != "/") {
    hide(path, "/" + std::string(kRedacted));
    for (const auto segment : std::views::split(std::string_view(path), '/')) {
      hide(std::string_view(segment.begin(), segment.end()), std::string(kRedacted));
    }
  }
  hide(url.raw_query, MaskQueryValues(url.raw_query));
  for (const auto pair : std::views::split(std::string_view(url.raw_query), '&')) {
    const std::string_view p(pair.begin(), pair.end());
    const std::size_t eq = p.find('=');
    hide(eq == std::string_view::npos ? p : p.substr(eq + 1), std::string(kRedacted));
  }
  std::ranges::stable_sort(parts, std::greater{}, [](const auto& part) { return part.first.size(); });
  return parts;
}

}  // namespace

std::string Redaction::HideTargetParts(std::string_view text) const {
  std::string out(text);
  for (const auto& [piece, shown] : target_parts_) {
    for (std::size_t at = out.find(piece); at != std::string::npos; at = out.find(piece, at + shown.size())) {
      out.replace(at, piece.size(), shown);
    }
  }
  return out;
}

TargetShown Redaction::Target(std::string_view typed) {
  auto url = base::ParseURL(typed);
  if (!url || url->host.empty()) return {std::string(kRedacted), true};
  target_parts_ = HiddenParts(*url);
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
  // The whole value is one address, so its password may hold white space.
  std::string shown(value);
  bool carried = CarriedCredentials(value);
  if (auto user = base::FindUserInfo(value)) {
    shown = base::ReplaceUserInfo(value, {*user}, kRedacted);
    carried = true;
  }
  return {Text(shown), carried};
}

bool Redaction::CarriedCredentials(std::string_view text) { return MaskCredentials(text) != text; }

}  // namespace vantrel::core::redact
