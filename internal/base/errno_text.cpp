#include "internal/base/errno_text.hpp"

#include <fmt/format.h>
#include <string.h>

namespace vantrel::base {

std::string ErrnoText(int err) {
  const char* desc = strerrordesc_np(err);
  std::string text = desc != nullptr ? desc : fmt::format("errno {}", err);
  // Keep acronyms ("RPC struct is bad") as they are; lower only a capital
  // that starts an ordinary word.
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
    text[0] += 'a' - 'A';
  return text;
}

}  // namespace vantrel::base
