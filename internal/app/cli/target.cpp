#include "internal/app/cli/target.hpp"

#include <charconv>

#include "internal/base/quote.hpp"
#include "internal/base/url_userinfo.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/dnsmsg/dnsmsg.hpp"
#include "internal/core/idna/idna.hpp"

namespace vantrel::app::cli {
namespace {

// The address as a refusal quotes it: user information is cut as the
// masking cuts it, whatever the password holds, before anything quotes it.
std::string Shown(std::string_view arg) {
  auto user = base::FindUserInfo(arg);
  return user ? base::ReplaceUserInfo(arg, {*user}, "[redacted]") : std::string(arg);
}

// Whether the scheme the reader found is the start of user information
// ("token:x@host"), which a refusal must never name.
bool SchemeInUserInfo(std::string_view arg, const base::URL& url) {
  auto user = base::FindUserInfo(arg);
  return user && !url.scheme.empty() && user->begin < url.scheme.size() + 1;
}

Fault NoScheme(std::string_view arg) {
  return UsageFault(
      "{} has no http:// or https:// scheme. Without one a host name cannot be told from a port "
      "number, so write it out, for example {}",
      base::Quote(Shown(arg)), base::Quote(Shown(WithScheme(arg))));
}

// The reader's own reason, without the text it quotes again. A part it
// quotes from the user information ("invalid port \":pass\"") is masked.
std::string ParseReason(std::string_view arg, const base::Error& err) {
  std::string reason = err.Cause() ? err.Cause().Message() : err.Message();
  auto user = base::FindUserInfo(arg);
  if (!user) return reason;
  const std::string_view secret = arg.substr(user->begin, user->at - user->begin);
  for (std::size_t open = reason.find('"'); open != std::string::npos;) {
    const std::size_t close = reason.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string_view quoted = std::string_view(reason).substr(open + 1, close - open - 1);
    if (!quoted.empty() && secret.find(quoted) != std::string_view::npos) {
      reason.replace(open + 1, quoted.size(), "[redacted]");
      open = reason.find('"', open + 12);
    } else {
      open = reason.find('"', close + 1);
    }
  }
  return reason;
}

bool IsPort(std::string_view port) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  return ec == std::errc() && end == port.data() + port.size() && value >= 1 && value <= 65535;
}

}  // namespace

bool ReadAsHostAndPort(std::string_view text) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return true;
  std::string_view rest = text.substr(colon + 1);
  return rest.empty() || (rest[0] >= '0' && rest[0] <= '9');
}

std::string WithScheme(std::string_view text) {
  std::size_t slashes = text.find_first_not_of('/');
  std::string candidate =
      "https://" + std::string(slashes == std::string_view::npos ? "" : text.substr(slashes));
  auto parsed = base::ParseURL(candidate);
  if (!parsed || parsed->host.empty()) return kExampleAddress;
  return candidate;
}

base::Result<base::URL> WireForm(const base::URL& typed) {
  auto ascii = core::idna::ToASCII(typed.Hostname());
  if (!ascii) return base::Fail(ascii.error());
  base::URL wire = typed;
  if (*ascii != typed.Hostname()) {
    wire.host = typed.Port().empty() ? *ascii : *ascii + ":" + typed.Port();
  }
  return wire;
}

std::expected<TargetURLs, Fault> ReadTarget(std::string_view arg) {
  const std::string shown = Shown(arg);
  auto parsed = base::ParseURL(arg);
  if (!parsed) {
    // host:port without a scheme fails to parse as a path; say what is
    // missing rather than what the reader tripped over.
    if (arg.find("://") == std::string_view::npos && arg.find(':') != std::string_view::npos &&
        WithScheme(arg) != kExampleAddress) {
      return std::unexpected(NoScheme(arg));
    }
    return std::unexpected(UsageFault("{} is not a URL vantrel can read: {}. Give one like {}",
                                      base::Quote(shown), ParseReason(arg, parsed.error()),
                                      kExampleAddress));
  }
  base::URL typed = *parsed;
  if (typed.scheme != "http" && typed.scheme != "https") {
    if (!typed.scheme.empty() && !ReadAsHostAndPort(arg) && !SchemeInUserInfo(arg, typed)) {
      return std::unexpected(UsageFault(
          "{} uses the {} scheme, and vantrel diagnoses only http:// and https:// addresses. Give "
          "one like {}",
          base::Quote(shown), typed.scheme, kExampleAddress));
    }
    return std::unexpected(NoScheme(arg));
  }
  if (typed.host.empty()) {
    return std::unexpected(
        UsageFault("{} names no host. Give one like {}", base::Quote(shown), kExampleAddress));
  }
  if (typed.Hostname().empty()) {
    return std::unexpected(UsageFault("{} has a port but no host name. Give one like {}:8080",
                                      base::Quote(shown), kExampleAddress));
  }
  if (std::string port = typed.Port(); !port.empty() && !IsPort(port)) {
    return std::unexpected(UsageFault("{} asks for port {}, and a port is a number from 1 to 65535",
                                      base::Quote(shown), port));
  }
  typed.host = base::ToLower(typed.host);
  auto wire = WireForm(typed);
  base::Error unaskable = wire ? core::dnsmsg::EncodableName(wire->Hostname()) : wire.error();
  if (unaskable) {
    return std::unexpected(UsageFault("{} cannot be asked about: {}", base::Quote(shown), unaskable.Message()));
  }
  return TargetURLs{*wire, typed};
}

}  // namespace vantrel::app::cli
