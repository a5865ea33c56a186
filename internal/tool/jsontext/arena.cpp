#include "internal/tool/jsontext/arena.hpp"

#include <algorithm>

namespace vantrel::tool::jsontext {

void* Arena::Allocate(std::size_t bytes) {
  constexpr std::size_t kAlign = alignof(void*);
  bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
  if (bytes > left_) {
    const std::size_t size = std::max(block_, bytes);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    next_ = blocks_.back().get();
    left_ = size;
  }
  void* p = next_;
  next_ += bytes;
  left_ -= bytes;
  return p;
}

}  // namespace vantrel::tool::jsontext
