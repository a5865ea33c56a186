// The licence of vantrel and the notices of the libraries linked into it,
// embedded at build time from the files at the repository root.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::app::cli {

std::string_view License();
std::string_view Notices();

// What --license prints: the licence, a line feed, the notices.
std::string LicenseText();

}  // namespace vantrel::app::cli
