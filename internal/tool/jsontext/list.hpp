// The members or elements of a JSON value, one pointer wide: the count sits
// before the elements, in the same block. A document's lists are blocks of
// its arena, borrowed; a list built or copied owns its block, and a change
// to a borrowed list first makes it its own. Every operation a value's
// builders and readers use is here, with the meaning std::vector gives it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>

namespace vantrel::tool::jsontext {

template <class T>
class List {
  // capacity 0 marks a borrowed block. Elements need no more alignment
  // than a pointer.
  struct alignas(8) Head {
    std::uint32_t size;
    std::uint32_t capacity;
  };

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  List() = default;
  List(std::initializer_list<T> items) { Assign(items.begin(), items.size(), false); }
  List(const List& other) { Assign(other.begin(), other.size(), false); }
  List(List&& other) noexcept : head_(std::exchange(other.head_, nullptr)) {}
  List& operator=(const List& other) {
    if (this != &other) *this = List(other);
    return *this;
  }
  List& operator=(List&& other) noexcept {
    if (this != &other) {
      Release();
      head_ = std::exchange(other.head_, nullptr);
    }
    return *this;
  }
  ~List() { Release(); }

  // A list of its own, the elements moved from `items`.
  static List Taking(std::span<T> items) {
    List list;
    list.Assign(items.data(), items.size(), true);
    return list;
  }

  // The bytes of a borrowed block for `n` elements.
  static std::size_t BlockSize(std::size_t n) { return sizeof(Head) + n * sizeof(T); }
  // A borrowed list in `block` (BlockSize(items.size()) bytes, aligned for
  // T), its elements moved from `items`. The block's owner frees it without
  // destroying the elements, so they must borrow everything they hold.
  static List InBlock(void* block, std::span<T> items) {
    static_assert(alignof(T) <= alignof(Head));
    List list;
    list.head_ = ::new (block) Head{Size(items.size()), 0};
    std::uninitialized_move(items.begin(), items.end(), list.Elements());
    return list;
  }

  std::size_t size() const { return head_ ? head_->size : 0; }
  bool empty() const { return size() == 0; }
  T* data() { return Elements(); }
  const T* data() const { return Elements(); }
  T* begin() { return Elements(); }
  T* end() { return Elements() + size(); }
  const T* begin() const { return Elements(); }
  const T* end() const { return Elements() + size(); }
  auto rbegin() const { return std::make_reverse_iterator(end()); }
  auto rend() const { return std::make_reverse_iterator(begin()); }
  T& operator[](std::size_t i) { return Elements()[i]; }
  const T& operator[](std::size_t i) const { return Elements()[i]; }
  T& at(std::size_t i) { return i < size() ? (*this)[i] : OutOfRange(); }
  const T& at(std::size_t i) const { return i < size() ? (*this)[i] : OutOfRange(); }
  T& front() { return (*this)[0]; }
  T& back() { return (*this)[size() - 1]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size() - 1]; }

  void reserve(std::size_t n) {
    if (Owned() && n <= head_->capacity) return;
    List grown;
    grown.Assign(begin(), size(), Owned(), std::max<std::size_t>(n, size()));
    *this = std::move(grown);
  }
  void clear() { *this = List(); }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    // The new element is made first: it may be made from one of ours.
    T item(std::forward<Args>(args)...);
    // Most objects have a few members, so most take one block.
    if (!Owned() || head_->size == head_->capacity) reserve(std::max<std::size_t>(8, 2 * size()));
    T* slot = ::new (end()) T(std::move(item));
    ++head_->size;
    return *slot;
  }
  void push_back(const T& item) { emplace_back(item); }
  void push_back(T&& item) { emplace_back(std::move(item)); }

  T* insert(const T* at, T item) {
    const std::size_t i = at - begin();
    emplace_back(std::move(item));
    std::rotate(begin() + i, end() - 1, end());
    return begin() + i;
  }
  T* erase(const T* first, const T* last) {
    const std::size_t i = first - begin(), n = last - first;
    if (n == 0) return begin() + i;
    if (!Owned()) reserve(size());
    std::move(begin() + i + n, end(), begin() + i);
    std::destroy(end() - n, end());
    head_->size -= static_cast<std::uint32_t>(n);
    return begin() + i;
  }
  T* erase(const T* at) { return erase(at, at + 1); }

  friend bool operator==(const List& a, const List& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  bool Owned() const { return head_ && head_->capacity > 0; }
  T* Elements() const { return head_ ? reinterpret_cast<T*>(head_ + 1) : nullptr; }

  // Fresh storage for `capacity` elements, moved (when `move`) or copied from
  // `items`.
  void Assign(const T* items, std::size_t n, bool move, std::size_t capacity = 0) {
    capacity = std::max(capacity, n);
    if (capacity == 0) return;
    static_assert(alignof(T) <= alignof(Head));
    head_ = ::new (::operator new(BlockSize(capacity))) Head{Size(n), Size(capacity)};
    T* to = Elements();
    T* from = const_cast<T*>(items);
    if (move) {
      std::uninitialized_move_n(from, n, to);
    } else {
      std::uninitialized_copy_n(items, n, to);
    }
  }

  void Release() {
    if (!Owned()) return;
    std::destroy_n(Elements(), head_->size);
    ::operator delete(head_);
    head_ = nullptr;
  }

  static std::uint32_t Size(std::size_t n) {
    if (n > UINT32_MAX) throw std::length_error("a JSON list of 4 Gi elements or more");
    return static_cast<std::uint32_t>(n);
  }
  [[noreturn]] static T& OutOfRange() { throw std::out_of_range("jsontext::List::at"); }

  Head* head_ = nullptr;
};

}  // namespace vantrel::tool::jsontext
