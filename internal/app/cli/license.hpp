// The licence of vantrel and the notices of the libraries linked into it,
// embedded at build time from the files at the repository root. --license
// prints the licence, a line feed and the notices.
#pragma once

#include <string_view>

namespace vantrel::app::cli {

std::string_view LicenseText();
std::string_view NoticesText();

}  // namespace vantrel::app::cli
