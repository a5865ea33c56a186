/*
 * Builds the list of resolvers to ask and the wider list of resolvers known to this machine. Each
 * file goes through ReadNameservers, which splits it into lines and lets NameserverOf pick out the
 * addresses. Enumerate then applies the limit and removes repeats. Only the main file can fail the
 * whole listing; trouble with a stub's upstream list is merely noted in From.
 */
#include "internal/adapter/dns/enumerate.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "internal/adapter/file/errors.hpp"
#include "internal/base/ip.hpp"

namespace vantrel::adapter::dns {
namespace {

constexpr std::string_view kResolvConf = "/etc/resolv.conf";
// The upstream servers of the two common local stubs.
constexpr std::array<std::string_view, 2> kStubUpstreams = {
    "/run/systemd/resolve/resolv.conf",
    "/run/NetworkManager/no-stub-resolv.conf",
};

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The address of a "nameserver" line, as the C library reads it: the keyword
// at the start of the line, blanks, then a token that ends at white space,
// ';' or '#'. Only an IP address counts.
std::optional<std::string_view> NameserverOf(std::string_view line) {
  constexpr std::string_view kKeyword = "nameserver";
  // The size check comes before the index, since a line holding just the keyword has no character
  // after it. The blank test rejects longer words such as "nameservers".
  if (!line.starts_with(kKeyword) || line.size() == kKeyword.size() ||
      !Blank(line[kKeyword.size()])) {
    return std::nullopt;
  }
  line.remove_prefix(kKeyword.size());
  while (!line.empty() && Blank(line.front())) line.remove_prefix(1);
  // With no terminator, end is npos and substr takes the rest of the line. Counting '\r' as an end
  // lets lines with CRLF endings parse.
  const std::size_t end = line.find_first_of(" \t\r\n\v\f;#");
  std::string_view token = line.substr(0, end);
  if (!base::ParseIP(token)) return std::nullopt;
  return token;
}

base::Result<std::vector<std::string>> ReadNameservers(const file::Source& open,
                                                       std::string_view path) {
  // An empty std::function would throw when called, so it is turned into an ordinary error first.
  if (!open) return base::Fail(base::Error::New("no file opener was supplied"));
  auto stream = open(std::string(path));
  if (!stream) return base::Fail(stream.error());
  auto text = file::ReadAll(**stream);
  (void)(*stream)->Close();
  if (!text) return base::Fail(text.error());
  std::vector<std::string> found;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    // NameserverOf returns a view into text, which dies with this function, so the address is
    // copied into a string here.
    if (auto address = NameserverOf(rest.substr(0, newline))) found.emplace_back(*address);
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
  }
  return found;
}

void AddOnce(std::vector<std::string>& list, const std::string& entry) {
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

}  // namespace

base::Result<Nameservers> Enumerate(const file::Source& open) {
  auto listed = ReadNameservers(open, kResolvConf);
  // Only a missing file passes as an empty listing; a permission or read failure must not look
  // like a machine without resolvers.
  if (!listed && !file::IsNotExist(listed.error())) {
    return base::Fail(base::Wrapf(
        listed.error(), "reading /etc/resolv.conf, where this system lists its resolvers: {}",
        listed.error()));
  }
  const std::vector<std::string> entries = listed ? *listed : std::vector<std::string>{};
  Nameservers out;
  out.From = std::string(kResolvConf);
  // The limit counts lines before repeats are removed, so a repeat uses up a place. For A, A, B,
  // C, kept is 3, BeyondLimit is 1, Repeated is 1 and ToAsk holds A and B.
  const std::size_t kept = std::min(entries.size(), kMaxNameservers);
  out.BeyondLimit = static_cast<std::int64_t>(entries.size() - kept);
  for (std::size_t i = 0; i < kept; ++i) {
    if (std::find(out.ToAsk.begin(), out.ToAsk.end(), entries[i]) != out.ToAsk.end()) {
      ++out.Repeated;
    } else {
      out.ToAsk.push_back(entries[i]);
    }
  }
  // Known takes every entry, including those beyond the limit, and lists them ahead of the stubs'
  // upstreams.
  for (const std::string& entry : entries) AddOnce(out.Known, entry);
  for (std::string_view path : kStubUpstreams) {
    auto upstream = ReadNameservers(open, path);
    if (upstream) {
      for (const std::string& entry : *upstream) AddOnce(out.Known, entry);
    } else if (!file::IsNotExist(upstream.error()) && out.From == kResolvConf) {
      out.From = fmt::format("/etc/resolv.conf only, because {} could not be read: {}", path,
                             upstream.error());
    }
  }
  return out;
}

}  // namespace vantrel::adapter::dns
