// The command line that would add the signer's certificate to a store that
// refuses the chain for want of it, or the sentence why none is offered.
// Commands are written for the platform the Machine names, never run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "internal/core/report/finding.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::core::trust {

// The JDK's documented default password of its cacerts store: a public
// word for a store of public certificates, not a secret.
inline constexpr std::string_view kJavaStorePassword = "changeit";

// A text quoted for the platform's shell, or none when no quoting makes it
// safe there.
std::optional<std::string> QuoteFor(std::string_view platform, std::string_view text);

// Whether the path is the folder or lies inside it.
bool Within(std::string_view path, std::string_view folder, std::string_view platform);

struct Remedy {
  std::optional<report::Fix> fix;
  std::string why;  // why no command is offered; empty when there is a fix or nothing to say
};

// The command that appends the certificate to the file, or why none;
// `elevated` writes it for an account that needs more rights.
Remedy AppendPEM(const std::string& path, report::FileEnd end, std::string_view platform,
                 bool elevated = false);

// Only a refusal for want of a signer is repaired by importing one, and
// only when the chain was whole or another store closed it.
Remedy FixFor(const report::TrustStore& row, bool chainComplete, bool closedElsewhere,
              const Machine& machine);

}  // namespace vantrel::core::trust
