#include "internal/gui/flow/wording.hpp"

#include <array>
#include <charconv>

#include "internal/base/utf8.hpp"

namespace vantrel::gui::flow {

std::string withoutFullStop(std::string_view text) {
  text = base::TrimSpace(text);
  while (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return std::string(text);
}

std::string seconds(double value) {
  // Fixed-point without a precision is the shortest form that reads back
  // as the same number, and to_chars ignores the locale.
  std::array<char, 400> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::string();
}

}  // namespace vantrel::gui::flow
