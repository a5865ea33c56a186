// The two questions asked of certificates in chains: did it sign itself, and
// did this one issue that one.
#pragma once

#include "internal/tool/certfacts/certificate.hpp"

namespace vantrel::tool::certfacts {

// Subject and issuer read the same, the key is Checkable, and the
// certificate's own key verifies its signature (SHA-1 allowed; MD5 refused).
// A signature this package cannot check itself is checked by OpenSSL, so a
// root with an Ed448, DSA or RSA-PSS key signed itself too.
bool SelfSigned(const Certificate& certificate);

// The parent's subject reads as the child's issuer, and the parent's key
// either cannot be checked (too large: the names decide), verifies the
// child's signature, or was not tried because the child's algorithm is
// refused as insecure or not supported.
bool IssuedBy(const Certificate& child, const Certificate& parent);

}  // namespace vantrel::tool::certfacts
