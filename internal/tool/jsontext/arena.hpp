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

  // `bytes` bytes aligned for a pointer, in place until the arena goes or
  // is rewound past them.
  void* Allocate(std::size_t bytes);

  // Where the next piece would go. Rewinding to it gives back every piece
  // handed out since, so the same pages serve again.
  struct Mark {
    std::size_t blocks;
    std::byte* next;
    std::size_t left;
  };
  Mark Here() const { return {blocks_.size(), next_, left_}; }
  void Rewind(const Mark& mark);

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
