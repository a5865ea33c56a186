// Memory handed out in pieces and given back all at once, with nothing in it
// destroyed: the lists and decoded texts of one document.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace vantrel::tool::jsontext {

class Arena {
 public:
  // Blocks of at least `block` bytes, mapped afresh; pages of a block
  // nobody writes to cost no memory.
  explicit Arena(std::size_t block) : block_(block) {}

  // `bytes` bytes aligned for a pointer, in place until the arena goes.
  void* Allocate(std::size_t bytes);

 private:
  std::size_t block_;
  struct Unmap {
    std::size_t size;
    void operator()(std::byte* p) const;
  };
  std::vector<std::unique_ptr<std::byte, Unmap>> blocks_;
  std::byte* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace vantrel::tool::jsontext
