/*
 * Reads proxy server entries from text and picks the one that serves a protocol. ParseServerList
 * splits the text, passes each piece to parseServer and drops those left without an address;
 * ServerFor then searches the list it made.
 */
#include "internal/base/url_userinfo.hpp"
#include "internal/core/proxy/bypass.hpp"
#include "internal/core/proxy/lens.hpp"
#include "internal/core/proxy/server_entry.hpp"

namespace vantrel::core::proxy {

std::optional<Server> parseServer(std::string_view entry) {
  Server s;
  const std::size_t equals = entry.find('=');
  // With no "://" the find gives npos, which is above any index, so "http=p:80" still yields its
  // protocol.
  if (equals != std::string_view::npos && equals < entry.find("://")) {
    s.Protocol = lower(entry.substr(0, equals));
    entry.remove_prefix(equals + 1);
  }
  if (const std::size_t sep = entry.find("://"); sep != std::string_view::npos) {
    s.Scheme = lower(entry.substr(0, sep));
    entry.remove_prefix(sep + 3);
  }
  // Cut as every masking cuts: to the last "@", whatever "#", "?" or "/" the
  // password holds, so no part of it is taken for the address.
  if (auto user = base::FindUserInfo("//" + std::string(entry))) {
    // Takes off the two slashes added for the search: in "u:p@h:80" the "@" is found at 5 and
    // stands at 3.
    const std::size_t at = user->at - 2;
    s.CarriedCredentials = at != 0;
    entry.remove_prefix(at + 1);
  }
  entry = entry.substr(0, entry.find_first_of("/?#"));
  if (entry.empty()) return std::nullopt;
  s.Address = std::string(entry);
  return s;
}

std::size_t userInfoEnd(std::string_view authority) {
  return authority.substr(0, authority.find_first_of("/?#")).rfind('@');
}

std::vector<Server> ParseServerList(std::string_view text) {
  std::vector<Server> servers;
  for (std::string_view entry : splitList(text, "; \t\r\n")) {
    if (std::optional<Server> s = parseServer(entry)) servers.push_back(std::move(*s));
  }
  return servers;
}

std::optional<Server> ServerFor(const std::vector<Server>& servers, std::string_view protocol) {
  const std::string wanted = lower(protocol);
  for (const Server& s : servers) {
    if (s.Protocol == wanted) return s;
  }
  // The default serves only when no entry names the protocol; among equals the first wins.
  for (const Server& s : servers) {
    if (s.IsDefault()) return s;
  }
  return std::nullopt;
}

}  // namespace vantrel::core::proxy
