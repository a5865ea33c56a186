// This machine's resolvers, read from /etc/resolv.conf as the C library
// reads them, plus the lists that systemd-resolved and NetworkManager keep
// behind a local stub (known, never asked).
#pragma once

#include "internal/adapter/dns/nameservers.hpp"
#include "internal/adapter/file/guard.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::dns {

// The resolvers the C library asks: it takes this many nameserver lines.
inline constexpr std::size_t kMaxNameservers = 3;

// `open` is the guarded opener the files are read through. A missing
// /etc/resolv.conf is an empty listing; any other failure to read it is an
// error, and the listing is then empty too.
base::Result<Nameservers> Enumerate(const file::Source& open);

}  // namespace vantrel::adapter::dns
