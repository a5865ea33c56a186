#include "internal/tool/jsontext/arena.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace vantrel::tool::jsontext {

namespace {

constexpr std::size_t kHugePage = 2 << 20;

}  // namespace

void Arena::Unmap::operator()(std::byte* p) const { ::munmap(p, size); }

void* Arena::Allocate(std::size_t bytes) {
  constexpr std::size_t kAlign = alignof(void*);
  bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
  if (bytes > left_) {
    std::size_t size = std::max(block_, bytes);
    // A block is written from one end to the other, and a fault per 4 KiB
    // page costs more than the writing: large blocks ask for huge pages.
    const bool huge = size >= kHugePage;
    if (huge) size = (size + kHugePage - 1) & ~(kHugePage - 1);
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    if (huge) ::madvise(p, size, MADV_HUGEPAGE);
    blocks_.emplace_back(static_cast<std::byte*>(p), Unmap{size});
    next_ = blocks_.back().get();
    left_ = size;
  }
  void* p = next_;
  next_ += bytes;
  left_ -= bytes;
  return p;
}

void Arena::Rewind(const Mark& mark) {
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(mark.blocks), blocks_.end());
  next_ = mark.next;
  left_ = mark.left;
}

}  // namespace vantrel::tool::jsontext
