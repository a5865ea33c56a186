/*
 * Reads one address into a scheme, host and port, refusing any spelling the programs would not
 * read alike. ReadAddress trims the text, checks its characters, takes off the scheme, cuts at the
 * path and hands the rest to splitHostPort, which sends the host to readIPv6 or readName. readPort
 * then checks the port. Each helper returns on its first problem, so the order of the checks
 * decides which sentence the user sees. Oddities that do no harm become notes instead of refusals.
 */
#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "internal/base/ip.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/example/example.hpp"
#include "internal/tool/noproxy/read.hpp"

namespace vantrel::tool::noproxy {
namespace {

using core::example::kExampleAddress;

base::Error refuse(std::string_view sentence) { return Refuse("address", sentence); }

// An empty Error means that every character passed. The later steps can then work byte by byte, as
// only ASCII without spaces is left.
base::Error printable(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, a byte such as 0xC3 would be negative and would be caught by the test
    // for control characters; the cast keeps it at or above 0x80.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) return refuse(OutsideASCII(CharacterAt(text, i)));
    if (c <= 0x20 || c == 0x7f) {
      return refuse(
          fmt::format("has a space or a control character at character {}", CharacterAt(text, i)));
    }
  }
  return {};
}

// The scheme of text before "://", lower-cased; only http and https read
// NO_PROXY.
base::Result<std::string> httpScheme(std::string_view written) {
  // An empty scheme, as in "://h", is refused here too.
  std::string scheme = base::AsciiLower(written);
  if (scheme != "http" && scheme != "https") {
    return base::Fail(
        refuse("has a scheme other than http:// and https://, and NO_PROXY is read for those two"));
  }
  return scheme;
}

// Takes the text between the brackets. The checks go from what is not IPv6 at all to what is
// merely spelled differently, so the advice fits the actual problem.
base::Result<std::string> readIPv6(std::string_view text) {
  const auto ip = base::ParseAddr(text);
  if (!ip || ip->is4) {
    return base::Fail(refuse("has brackets around something that is not an IPv6 address"));
  }
  if (!ip->zone.empty()) {
    return base::Fail(
        refuse("names an IPv6 zone after %. The programs do not agree on keeping it, so give the address without it"));
  }
  if (ip->IsMapped()) {
    return base::Fail(refuse(fmt::format(
        "is an IPv4 address written as IPv6, which the programs write back in different ways - give the IPv4 address itself, {}",
        base::IPText(ip->Unmap()))));
  }
  // Only the length of the spelling is judged, not its case: 2001:DB8::1 passes and keeps its
  // capitals, while 0:0::1 is refused in favour of ::1.
  if (const std::string shortest = base::IPText(*ip); base::AsciiLower(text) != shortest) {
    return base::Fail(
        refuse(fmt::format("has its IPv6 address in a long form. The programs shorten it before comparing it, and not all of them - write it as [{}]",
                           shortest)));
  }
  return std::string(text);
}

// The ranges are spelled out because std::isalnum depends on the locale.
bool nameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// The host must be read the same by every program: Node.js takes a name
// ending in a number for a short IPv4 form, Go and Python for a name.
base::Result<std::string> readName(std::string_view host) {
  if (host.empty())
    return base::Fail(refuse(fmt::format("names no host - give one such as {}", kExampleAddress)));
  if (!std::all_of(host.begin(), host.end(), nameCharacter)) {
    return base::Fail(
        refuse("has a character no host name has in its host - a host name is letters, digits, dots, hyphens and underscores"));
  }
  if (EndsInNumber(host)) {
    const auto ip = base::ParseIP(host);
    if (!ip || !ip->is4 || base::IPText(*ip) != host) {
      return base::Fail(refuse(
          "has a host that ends in a number but is not an IPv4 address written as four numbers from 0 to 255. Node.js reads 10.1 as 10.0.0.1 and Go and Python read it as a name, so write the address as four numbers, 10.0.0.1"));
    }
  }
  return std::string(host);
}

base::Result<int> readPort(std::string_view text) {
  // Zero stands for no port, which cannot be confused with a written one because 0 itself is
  // refused below.
  if (text.empty()) return 0;
  // Checking for digits first also keeps out a minus sign, which from_chars would accept.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return base::Fail(refuse("has a port that is not a number"));
  }
  // A single 0 passes this test and is refused by the range check instead.
  if (text.size() > 1 && text.front() == '0') {
    return base::Fail(refuse(
        "writes its port with a leading zero, which some programs drop and others keep - write it without"));
  }
  int port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // A number too big for int sets ec, so 99999999999999999999 gets the same sentence as 65536.
  if (ec != std::errc{} || end != text.data() + text.size() || port < 1 || port > 65535) {
    return base::Fail(refuse("asks for a port outside 1 to 65535"));
  }
  return port;
}

// The port is still text here and is empty when there is none; ReadAddress keeps this text in the
// target beside the number from readPort.
struct HostPort {
  std::string host{};
  std::string port{};
};

base::Result<HostPort> splitHostPort(std::string_view authority) {
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      return base::Fail(refuse("opens an IPv6 address with [ and does not close it with ]"));
    }
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') {
      return base::Fail(refuse("has something other than a port after the ] of its IPv6 address"));
    }
    // For [::1]:8443 the closing bracket is at 4, so the host is the 3 characters from 1, ::1, and
    // the port is what follows the colon, 8443. With nothing after the colon the port is empty and
    // reads as none.
    auto host = readIPv6(authority.substr(1, close - 1));
    if (!host) return base::Fail(host.error());
    return HostPort{*host, std::string(after.empty() ? after : after.substr(1))};
  }
  // Outside brackets the number of colons decides: none is a bare name, one is a name with a port,
  // and more is most likely an IPv6 address without brackets, such as ::1.
  switch (std::count(authority.begin(), authority.end(), ':')) {
    case 0: {
      auto host = readName(authority);
      if (!host) return base::Fail(host.error());
      return HostPort{*host, ""};
    }
    case 1: {
      const std::size_t colon = authority.find(':');
      const std::string_view port = authority.substr(colon + 1);
      if (port.empty())
        return base::Fail(refuse("ends its host with a colon and no port after it"));
      auto host = readName(authority.substr(0, colon));
      if (!host) return base::Fail(host.error());
      return HostPort{*host, std::string(port)};
    }
    default:
      return base::Fail(refuse(
          "has more than one colon. An IPv6 address is written in brackets, with its port after them"));
  }
}

}  // namespace

// Looks only at the last part: host.123 and host.0x1f end in a number, 1e100.net does not.
bool EndsInNumber(std::string_view host) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = host.find('.', start);
    // At the last part dot is npos, so the length is far too large and substr cuts it to what is
    // left.
    parts.push_back(host.substr(start, dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  std::string_view last = parts.back();
  // One trailing dot leaves an empty last part, so the one before it counts: 10.0.0.1. is judged
  // by its 1. A lone dot has only empty parts and is no number.
  if (last.empty() && parts.size() > 1) last = parts[parts.size() - 2];
  auto digits = [](std::string_view s, auto is) { return std::all_of(s.begin(), s.end(), is); };
  // std::all_of is true for an empty range, hence the test for an empty part. Below, the same rule
  // makes a bare 0x count as a number.
  if (!last.empty() && digits(last, [](char c) { return c >= '0' && c <= '9'; })) return true;
  return last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
         digits(last.substr(2),
                [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

base::Result<Address> ReadAddress(std::string_view raw) {
  const std::string_view text = base::TrimSpace(raw);
  if (text.empty()) {
    return base::Fail(
        refuse(fmt::format("is empty - give a URL such as {}, or a host name", kExampleAddress)));
  }
  if (base::Error refused = printable(text)) return base::Fail(refused);
  Address out;
  std::string_view rest = text;
  if (const std::size_t sep = text.find("://"); sep != std::string_view::npos) {
    auto scheme = httpScheme(text.substr(0, sep));
    if (!scheme) return base::Fail(scheme.error());
    out.target.Scheme = std::move(*scheme);
    rest = text.substr(sep + 3);
  } else {
    out.target.Scheme = "https";
    out.notes.push_back("The address names no scheme, so it is read as an https:// address.");
  }
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // A single slash adds nothing, so it gets no note.
  if (const std::string_view after = rest.substr(authority.size());
      !after.empty() && after != "/") {
    out.notes.push_back(
        "Only the scheme, host and port of the address are read - NO_PROXY is decided by them alone - so what came after them was set aside.");
  }
  if (authority.find('@') != std::string_view::npos) {
    return base::Fail(
        refuse("has a user name before @. NO_PROXY is decided by the host, so give the address without it"));
  }
  auto split = splitHostPort(authority);
  if (!split) return base::Fail(split.error());
  // The port text must be read before it is moved into the target below.
  auto port = readPort(split->port);
  if (!port) return base::Fail(port.error());
  out.target.Host = std::move(split->host);
  out.target.Port = std::move(split->port);
  out.port = *port;
  return out;
}

}  // namespace vantrel::tool::noproxy
