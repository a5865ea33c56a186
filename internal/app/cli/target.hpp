// The target of a diagnosis, read under strict rules: an http or https URL
// naming a host, with a port from 1 to 65535 when one is written.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "internal/app/cli/fault.hpp"
#include "internal/base/error.hpp"
#include "internal/base/url.hpp"

namespace vantrel::app::cli {

struct TargetURLs {
  // The host in ASCII form: what every layer, the allowed set and the
  // redaction use.
  base::URL wire;
  // As typed, host lower-cased: what the report shows, masked.
  base::URL typed;
};

// Every refusal is a usage fault naming the argument as typed.
std::expected<TargetURLs, Fault> ReadTarget(std::string_view arg);

// Whether what follows the first colon is empty or begins with a digit, so
// that the text is a host and a port rather than a scheme and the rest.
bool ReadAsHostAndPort(std::string_view text);

// The text with https:// in front, or the example address when that is no
// URL naming a host.
std::string WithScheme(std::string_view text);

// The typed URL with its host name in ASCII form.
base::Result<base::URL> WireForm(const base::URL& typed);

}  // namespace vantrel::app::cli
