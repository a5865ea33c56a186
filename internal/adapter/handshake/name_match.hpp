// Whether a leaf certificate covers the name a handshake was made for, by
// the rules clients apply today, and whether it does only through its
// common name, which older clients still accept.
#pragma once

#include <string_view>

#include "internal/core/handshake/handshake.hpp"
#include "internal/tool/certfacts/certificate.hpp"

namespace vantrel::adapter::handshake {

// An address matches the subjectAltName's addresses only; a name matches its
// DNS names without regard to case or one trailing dot, with "*" only as the
// whole leftmost label. An empty name is Unknown.
core::handshake::NameMatch NameMatchOf(const tool::certfacts::Certificate& leaf, std::string_view name);

}  // namespace vantrel::adapter::handshake
