// What a node reports about itself, read from the one JSON object our
// script writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::adapter::probe::node {

// tls.getCACertificates of each kind, as indexes into Answer::PEM.
struct Lists {
  std::vector<std::int64_t> Default;
  std::vector<std::int64_t> System;
  std::vector<std::int64_t> Extra;
};

struct Answer {
  std::string Node;        // the version, such as v22.19.0
  bool CertStore = false;  // built with NODE_OPENSSL_CERT_STORE
  bool SharedOpenSSL = false;
  std::string SystemCAPath;          // the build's OpenSSL system CA path; empty when unset
  std::optional<node::Lists> Lists;  // none: this node has no tls.getCACertificates
  std::vector<std::string> PEM;      // each certificate once, in order of first appearance
};

// Members are matched ignoring case, an exact name first; unknown ones are
// passed over, and a null leaves a member's empty value. The error is a
// clause saying what does not fit.
base::Result<Answer> Decode(std::string_view text);

// The version is there, and every index points at a certificate.
bool Consistent(const Answer& a);

// The certificates of `indexes`, each once, as PEM text each followed by a
// line break. The indexes must be consistent.
std::string Bundle(const Answer& a, const std::vector<std::int64_t>& indexes);

}  // namespace vantrel::adapter::probe::node
