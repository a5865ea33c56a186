// The presented certificates, read once by the program's one certificate
// reader, as the records layer L4 grades.
#pragma once

#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/core/handshake/handshake.hpp"

namespace vantrel::adapter::handshake {

struct ReadChain {
  std::vector<core::handshake::Certificate> certificates;  // as sent, leaf first
  core::handshake::NameMatch name = core::handshake::NameMatch::Unknown;
};

// Each DER as sent; the leaf's IssuerSent and name coverage are worked out
// here. A certificate the reader refuses gives its clause, naming its place.
base::Result<ReadChain> Read(const std::vector<core::handshake::Block>& ders, std::string_view serverName);

}  // namespace vantrel::adapter::handshake
