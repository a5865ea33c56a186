/*
 * Defines the five failures a connection attempt is sorted into; matching goes by identity, so a
 * new error built from the same sentence is not one of them.
 */
#include "internal/core/tcp/tcp.hpp"

namespace vantrel::core::tcp {

const base::Error ErrRefusedByRule =
    base::Error::New("this address is not in the set of places this run may connect to");
const base::Error ErrRefused = base::Error::New("the connection was refused");
const base::Error ErrTimeout = base::Error::New("nothing answered before the deadline");
const base::Error ErrReset = base::Error::New("the connection was reset");
const base::Error ErrUnreachable = base::Error::New("there is no route to this address");

}  // namespace vantrel::core::tcp
