#include <algorithm>

#include "internal/core/pac/helpers.hpp"

namespace vantrel::core::pac {

bool IsPlainHostName(std::string_view host) { return host.find('.') == std::string_view::npos; }

bool DNSDomainIs(std::string_view host, std::string_view domain) { return host.ends_with(domain); }

bool LocalHostOrDomainIs(std::string_view host, std::string_view host_dom) {
  if (host == host_dom) return true;
  if (!IsPlainHostName(host)) return false;
  return host_dom.size() > host.size() && host_dom.starts_with(host) && host_dom[host.size()] == '.';
}

int DNSDomainLevels(std::string_view host) {
  return static_cast<int>(std::count(host.begin(), host.end(), '.'));
}

}  // namespace vantrel::core::pac
