// Certificate requests made once per test run with the openssl command
// line, and requests of shapes no tool writes, built here and signed with
// one of the made keys.
#pragma once

#include <string_view>
#include <vector>

#include "internal/tool/certfacts/der_build_test.hpp"
#include "internal/tool/certfacts/fixture_test.hpp"

namespace vantrel::tool::certfacts::testing {

// <name>.der and <name>.csr for: web (P-256, CN and DNS a.example), full
// (RSA 2048, every kind of alternative name, key usages, basic
// constraints), weak (RSA 1024, SHA-1, no alternative name), md5, odd
// (RSA 2047), k1 (secp256k1), ed (Ed25519), ca (an authority, path length
// 0), password (a challenge password "Sesame-Open-4711"); cert.der, a
// certificate; cms.der, a CMS signed message; the keys as <key>.key and
// p256-spki.der.
const Made& Requests();

// An attribute: its type and its values.
build::Bytes Attribute(std::string_view oid, const std::vector<build::Bytes>& values);
// An Extension; critical written only when true.
build::Bytes Ext(std::string_view oid, const build::Bytes& value, bool critical = false);
// The extensionRequest attribute over these extensions.
build::Bytes ExtensionRequest(const std::vector<build::Bytes>& extensions);
// A subject of one RDN per common name.
build::Bytes Subject(const std::vector<std::string_view>& common_names);
// A request of the made P-256 key, signed by it with ECDSA-SHA256.
build::Bytes SignedRequest(const std::vector<build::Bytes>& attributes, const build::Bytes& subject = Subject({"x.example"}),
                           const build::Bytes& version = build::TLV(0x02, {0x00}));

}  // namespace vantrel::tool::certfacts::testing
