/*
 * Builds the combined text as a new string on each call.
 */
#include "internal/app/cli/license.hpp"

namespace vantrel::app::cli {

std::string LicenseText() {
  std::string text(License());
  text += '\n';
  text += Notices();
  return text;
}

}  // namespace vantrel::app::cli
