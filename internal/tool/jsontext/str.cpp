/*
 * Supplies the out-of-line parts of Str: the length check behind each stored size, the copy that
 * makes a text own its bytes, and stream output through its view.
 */
#include "internal/tool/jsontext/str.hpp"

#include <cstring>
#include <ostream>
#include <stdexcept>

namespace vantrel::tool::jsontext {

std::uint32_t Str::Size(std::size_t n) {
  if (n > UINT32_MAX) throw std::length_error("a JSON text of 4 GiB or more");
  return static_cast<std::uint32_t>(n);
}

void Str::Copy(std::string_view text) {
  // An empty text allocates nothing, so Release has nothing to free.
  if (text.empty()) {
    Forget();
    return;
  }
  char* bytes = new char[text.size()];
  std::memcpy(bytes, text.data(), text.size());
  data_ = bytes;
  size_ = Size(text.size());
  hold_ = Hold::Owned;
}

std::ostream& operator<<(std::ostream& out, const Str& s) { return out << s.view(); }

}  // namespace vantrel::tool::jsontext
