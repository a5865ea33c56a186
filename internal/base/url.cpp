/*
 * Splits a URL into its parts, decodes them and writes them back as text. ParseURL cuts off the
 * fragment, then ParseWithoutFragment peels off scheme, query and authority and leaves the path.
 * Path, host, userinfo and fragment are decoded by Unescape under the mode for their place, while
 * the query stays as written. Path and fragment also keep their written form when a fresh escaping
 * would differ, and String prefers that form through EscapedForm as long as it still matches the
 * decoded value.
 */
#include "internal/base/url.hpp"

#include <fmt/format.h>

#include "internal/base/quote.hpp"
#include "internal/base/url_userinfo.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::base {
namespace {

// The place a text stands in, which decides the bytes that may appear there unescaped. kZone
// covers a bracketed host from its "%25" up to the closing bracket.
enum class Encoding { kPath, kHost, kZone, kUserPassword, kFragment };

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller must have checked the digit with IsHex; other characters give a meaningless value.
unsigned char Unhex(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned char>(c - 'a' + 10);
  return static_cast<unsigned char>(c - 'A' + 10);
}

bool IsAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Bytes that no case lets through end at the final return and are escaped, among them the space,
// '%' and everything from 0x80 up.
bool ShouldEscape(unsigned char c, Encoding mode) {
  if (IsAlnum(c)) return false;
  if (mode == Encoding::kHost || mode == Encoding::kZone) {
    switch (c) {
      case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+':
      case ',': case ';': case '=': case ':': case '[': case ']': case '<': case '>':
      case '"':
        return false;
      default:
        break;
    }
  }
  switch (c) {
    case '-': case '_': case '.': case '~':
      return false;
    case '$': case '&': case '+': case ',': case '/': case ':': case ';': case '=':
    case '?': case '@':
      switch (mode) {
        // A plain '?' would start the query. A '/' stays as it is, so a decoded path alone cannot
        // tell "%2F" from a separator; raw_path keeps that difference.
        case Encoding::kPath: return c == '?';
        // These four would end the userinfo or split name from password when the text is parsed
        // again.
        case Encoding::kUserPassword: return c == '@' || c == '/' || c == '?' || c == ':';
        case Encoding::kFragment: return false;
        // For a host or zone, '/', '?' and '@' are what is left here, and they get escaped.
        default: break;
      }
      break;
    default:
      break;
  }
  if (mode == Encoding::kFragment) {
    switch (c) {
      // The apostrophe is not in this list, so a fragment writes it as %27.
      case '!': case '(': case ')': case '*': return false;
      default: break;
    }
  }
  return true;
}

std::string Escape(std::string_view s, Encoding mode) {
  static constexpr char kUpperHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (ShouldEscape(c, mode)) {
      out += '%';
      // The high half comes first: byte 0xC3 gives index 12 and then 3, written "%C3".
      out += kUpperHex[c >> 4];
      out += kUpperHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

Error EscapeError(std::string_view s) {
  return Error::New("invalid URL escape " + Quote(s));
}

Error InvalidHostError(std::string_view s) {
  return Error::New("invalid character " + Quote(s) + " in host name");
}

// Checks every escape and, in a host, every plain byte before decoding.
Error CheckEscapes(std::string_view s, Encoding mode) {
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c == '%') {
      // Both digits must lie inside the text: in "ab%4", i is 2 and 4 >= 4 holds, so "%4" is
      // reported. substr shortens itself at the end.
      if (i + 2 >= s.size() || !IsHex(s[i + 1]) || !IsHex(s[i + 2])) {
        return EscapeError(s.substr(i, 3));
      }
      std::string_view triple = s.substr(i, 3);
      // A first digit below 8 means an ASCII byte, which a host must write plainly: "%41" is
      // refused, while "%C3" and "%25" pass.
      if (mode == Encoding::kHost && Unhex(s[i + 1]) < 8 && triple != "%25") {
        return EscapeError(triple);
      }
      if (mode == Encoding::kZone) {
        auto v = static_cast<unsigned char>(Unhex(s[i + 1]) << 4 | Unhex(s[i + 2]));
        // A zone may escape what a host could hold plainly, and also a space or '%': "%41" passes,
        // "%2F" and "%C3" do not.
        if (triple != "%25" && v != ' ' && ShouldEscape(v, Encoding::kHost)) {
          return EscapeError(triple);
        }
      }
      i += 3;
      continue;
    }
    // Plain bytes from 0x80 up are let through, so a host name in UTF-8 is accepted as written.
    if ((mode == Encoding::kHost || mode == Encoding::kZone) && c < 0x80 && ShouldEscape(c, mode)) {
      return InvalidHostError(s.substr(i, 1));
    }
    ++i;
  }
  return {};
}

Result<std::string> Unescape(std::string_view s, Encoding mode) {
  // Checking the whole text first guarantees that two hex digits follow each '%', so the loop
  // below can index them without a bounds check. A '+' stays a plus in every mode.
  if (Error err = CheckEscapes(s, mode)) return Fail(err);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%') {
      // For "%2F" this is 2 << 4 | 15, which is 47, the slash.
      out += static_cast<char>(Unhex(s[i + 1]) << 4 | Unhex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Tells whether a written form can be kept as it is. The listed bytes pass even where Escape would
// encode them; a '%' passes without a look at its digits, which the Unescape in EscapedForm
// checks.
bool ValidEncoded(std::string_view s, Encoding mode) {
  for (char ch : s) {
    switch (ch) {
      case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+':
      case ',': case ';': case '=': case ':': case '@': case '[': case ']': case '%':
        break;
      default:
        if (ShouldEscape(static_cast<unsigned char>(ch), mode)) return false;
    }
  }
  return true;
}

// The written form when it still decodes to `decoded`, else a fresh escaping.
std::string EscapedForm(const std::string& raw, const std::string& decoded, Encoding mode) {
  // The comparison guards against a decoded value changed without its raw form. Raw "/a%2Fb" is
  // returned while the path is "/a/b"; once the path is "/c", the raw form is ignored and "/c"
  // comes back.
  if (!raw.empty() && ValidEncoded(raw, mode)) {
    auto again = Unescape(raw, mode);
    if (again && *again == decoded) return raw;
  }
  return Escape(decoded, mode);
}

// Accepts nothing at all, or a colon followed by digits. A lone ":" passes, and the size of the
// number is not looked at.
bool ValidOptionalPort(std::string_view port) {
  if (port.empty()) return true;
  if (port[0] != ':') return false;
  for (char c : port.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Runs on the text before decoding, which is why '%' is accepted; bytes from 0x80 up have to be
// escaped to pass.
bool ValidUserinfo(std::string_view s) {
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (IsAlnum(c)) continue;
    switch (c) {
      case '-': case '.': case '_': case ':': case '~': case '!': case '$': case '&':
      case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
      case '%': case '@':
        continue;
      default:
        return false;
    }
  }
  return true;
}

bool HasControlByte(std::string_view s) {
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c < ' ' || c == 0x7f) return true;
  }
  return false;
}

// Both views point into the text given to GetScheme and live no longer than it.
struct SchemeSplit {
  std::string_view scheme;
  std::string_view rest;
};

Result<SchemeSplit> GetScheme(std::string_view raw) {
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
      // A scheme must begin with a letter, so "1a:b" comes back whole with an empty scheme. That
      // is no error here; ParseWithoutFragment refuses its colon later.
      if (i == 0) return SchemeSplit{{}, raw};
      continue;
    }
    if (c == ':') {
      if (i == 0) return Fail(Error::New("missing protocol scheme"));
      return SchemeSplit{raw.substr(0, i), raw.substr(i + 1)};
    }
    // Any other byte rules out a scheme: "a/b:c" stops at the slash, before its colon is seen.
    return SchemeSplit{{}, raw};
  }
  return SchemeSplit{{}, raw};
}

// Returns the decoded host with its brackets and port still in place; SplitHostPort takes them
// apart on demand.
Result<std::string> ParseHost(std::string_view host) {
  if (host.starts_with('[')) {
    std::size_t close = host.rfind(']');
    if (close == std::string_view::npos) return Fail(Error::New("missing ']' in host"));
    std::string_view colon_port = host.substr(close + 1);
    if (!ValidOptionalPort(colon_port)) {
      return Fail(Error::New("invalid port " + Quote(colon_port) + " after host"));
    }
    // The parts around the zone follow the stricter host rules. "[fe80::1%25en0]:80" is cut into
    // "[fe80::1", "%25en0" and "]:80", and joined again as "[fe80::1%en0]:80".
    std::size_t zone = host.substr(0, close).find("%25");
    if (zone != std::string_view::npos) {
      auto before = Unescape(host.substr(0, zone), Encoding::kHost);
      if (!before) return before;
      auto zone_text = Unescape(host.substr(zone, close - zone), Encoding::kZone);
      if (!zone_text) return zone_text;
      auto after = Unescape(host.substr(close), Encoding::kHost);
      if (!after) return after;
      return *before + *zone_text + *after;
    }
  } else if (std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    std::string_view colon_port = host.substr(colon);
    if (!ValidOptionalPort(colon_port)) {
      return Fail(Error::New("invalid port " + Quote(colon_port) + " after host"));
    }
  }
  return Unescape(host, Encoding::kHost);
}

// `led` is the authority with the "//" before it.
Error ParseAuthority(std::string_view led, URL& url) {
  std::optional<UserInfoSpan> span = FindUserInfo(led);
  // The host begins after the '@', or after the two slashes when there is no userinfo. It is
  // parsed first, so its error is the one reported when both parts are bad.
  auto host = ParseHost(led.substr(span ? span->at + 1 : 2));
  if (!host) return host.error();
  url.host = *host;
  if (!span) return {};
  std::string_view info = led.substr(span->begin, span->at - span->begin);
  if (!ValidUserinfo(info)) return Error::New("net/url: invalid userinfo");
  UserInfo user;
  // The first colon splits, so "a:b:c" is user "a" with password "b:c". "a:" sets an empty
  // password, unlike "a", which sets none; String keeps the two apart.
  std::size_t colon = info.find(':');
  auto name = Unescape(info.substr(0, colon), Encoding::kUserPassword);
  if (!name) return name.error();
  user.username = *name;
  if (colon != std::string_view::npos) {
    auto password = Unescape(info.substr(colon + 1), Encoding::kUserPassword);
    if (!password) return password.error();
    user.password = *password;
  }
  url.user = std::move(user);
  return {};
}

Error SetPath(std::string_view written, URL& url) {
  auto path = Unescape(written, Encoding::kPath);
  if (!path) return path.error();
  url.path = *path;
  // "/a%2Fb" decodes to "/a/b", which escapes to itself and differs from the written text, so that
  // text is kept. "/a%20b" comes out the same and leaves raw_path empty.
  if (Escape(url.path, Encoding::kPath) != written) url.raw_path = std::string(written);
  return {};
}

Error SetFragment(std::string_view written, URL& url) {
  auto fragment = Unescape(written, Encoding::kFragment);
  if (!fragment) return fragment.error();
  // Set even when empty, so that a URL ending in '#' keeps it in String.
  url.fragment = *fragment;
  if (Escape(*url.fragment, Encoding::kFragment) != written) url.raw_fragment = std::string(written);
  return {};
}

// Go's parse (not via a request) of the text before any "#".
Error ParseWithoutFragment(std::string_view raw, URL& url) {
  if (HasControlByte(raw)) return Error::New("net/url: invalid control character in URL");
  if (raw == "*") {
    url.path = "*";
    return {};
  }
  auto split = GetScheme(raw);
  if (!split) return split.error();
  url.scheme = AsciiLower(split->scheme);
  std::string_view rest = split->rest;

  std::size_t question = rest.find('?');
  if (question != std::string_view::npos && question + 1 == rest.size()) {
    url.force_query = true;
    rest.remove_suffix(1);
  } else if (question != std::string_view::npos) {
    url.raw_query = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }

  if (!rest.starts_with('/')) {
    if (!url.scheme.empty()) {
      // With a scheme and no leading slash, as in "mailto:x@y", the remainder is kept undecoded
      // and no host or path is set.
      url.opaque = std::string(rest);
      return {};
    }
    std::string_view segment = rest.substr(0, rest.find('/'));
    if (segment.find(':') != std::string_view::npos) {
      return Error::New("first path segment in URL cannot contain colon");
    }
  }

  if ((!url.scheme.empty() || !rest.starts_with("///")) && rest.starts_with("//")) {
    std::string_view led = rest;
    rest = {};
    // The search starts at index 2 to step over the two leading slashes.
    if (std::size_t slash = led.find('/', 2); slash != std::string_view::npos) {
      rest = led.substr(slash);
      led = led.substr(0, slash);
    }
    if (Error err = ParseAuthority(led, url)) return err;
  } else if (!url.scheme.empty() && rest.starts_with('/')) {
    url.omit_host = true;
  }
  return SetPath(rest, url);
}

Error ParseError(std::string_view text, Error reason) {
  return Error::Typed(fmt::format("parse {}: {}", Quote(text), reason.Message()),
                      URLError{"parse", std::string(text)}, reason);
}

// Go's splitHostPort of a URL's host.
std::pair<std::string, std::string> SplitHostPort(std::string_view host_port) {
  std::string_view host = host_port;
  std::string_view port;
  // For "[::1]" the last colon starts ":1]", which is no port, so the host stays whole until its
  // brackets are removed: "::1" and no port. "[::1]:80" gives "::1" and "80".
  if (std::size_t colon = host.rfind(':');
      colon != std::string_view::npos && ValidOptionalPort(host.substr(colon))) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  if (host.size() >= 2 && host.starts_with('[') && host.ends_with(']')) {
    host = host.substr(1, host.size() - 2);
  }
  return {std::string(host), std::string(port)};
}

}  // namespace

std::string UserInfo::String() const {
  std::string out = Escape(username, Encoding::kUserPassword);
  // A colon inside either part is escaped as %3A, so the plain one written here is the only
  // separator.
  if (password) out += ":" + Escape(*password, Encoding::kUserPassword);
  return out;
}

std::string URL::Hostname() const { return SplitHostPort(host).first; }

std::string URL::Port() const { return SplitHostPort(host).second; }

std::string URL::EscapedPath() const {
  // Escape would turn the star into "%2A", so the special path that the parser accepts is returned
  // directly.
  if (path == "*" && raw_path.empty()) return path;
  return EscapedForm(raw_path, path, Encoding::kPath);
}

std::string URL::EscapedFragment() const {
  return EscapedForm(raw_fragment, fragment.value_or(""), Encoding::kFragment);
}

std::string URL::String() const {
  std::string out;
  if (!scheme.empty()) out += scheme + ":";
  if (!opaque.empty()) {
    out += opaque;
  } else {
    // omit_host counts only while host and user are both empty; setting either one later brings
    // the "//" back.
    if ((!scheme.empty() || !host.empty() || user) && !(omit_host && host.empty() && !user)) {
      if (!host.empty() || !path.empty() || user) out += "//";
      if (user) out += user->String() + "@";
      out += Escape(host, Encoding::kHost);
    }
    std::string escaped = EscapedPath();
    // Without this slash a relative path would run into the host name.
    if (!escaped.empty() && escaped[0] != '/' && !host.empty()) out += '/';
    if (out.empty()) {
      std::string_view segment = std::string_view(escaped).substr(0, escaped.find('/'));
      // A bare "a:b" would be read back as scheme "a"; "./a:b" remains a path.
      if (segment.find(':') != std::string_view::npos) out += "./";
    }
    out += escaped;
  }
  if (force_query || !raw_query.empty()) out += "?" + raw_query;
  if (fragment) out += "#" + EscapedFragment();
  return out;
}

Result<URL> ParseURL(std::string_view raw) {
  std::size_t hash = raw.find('#');
  std::string_view before = raw.substr(0, hash);
  URL url;
  // The error quotes the text without its fragment here, and the whole text when the fragment
  // itself is at fault.
  if (Error err = ParseWithoutFragment(before, url)) return Fail(ParseError(before, err));
  if (hash == std::string_view::npos) return url;
  if (Error err = SetFragment(raw.substr(hash + 1), url)) return Fail(ParseError(raw, err));
  return url;
}

}  // namespace vantrel::base
