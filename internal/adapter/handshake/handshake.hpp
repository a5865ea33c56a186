// The live side of layer L4: a fresh, guarded TCP connection to one address
// and a TLS client handshake over it that verifies nothing and reports what
// the server presented, chain as sent.
#pragma once

#include "internal/adapter/dial/guard.hpp"
#include "internal/core/handshake/handshake.hpp"

namespace vantrel::adapter::handshake {

// With no check, a place that is not an address and port, or a refusal, the
// answer is ErrRefusedByRule and nothing is dialled. The returned operation
// may be called from several threads at once.
core::handshake::Shake Shake(dial::MayReach mayReach);

}  // namespace vantrel::adapter::handshake
