// An optional value kept on the heap, with the part of std::optional's
// interface the report model uses. A record with many optional bodies, of
// which one is set, then costs a pointer per body rather than the size of
// every body: a finding drops from kilobytes to about a hundred bytes, which
// is what a report with thousands of them spends its memory on.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace vantrel::base {

template <class T>
class Boxed {
 public:
  Boxed() = default;
  Boxed(std::nullopt_t) {}                                               // NOLINT: as optional
  Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}      // NOLINT: as optional
  Boxed(std::optional<T> value) {                                        // NOLINT: as optional
    if (value) value_ = std::make_unique<T>(std::move(*value));
  }
  Boxed(const Boxed& other) : value_(other ? std::make_unique<T>(*other) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other) value_ = other ? std::make_unique<T>(*other) : nullptr;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  ~Boxed() = default;

  bool has_value() const { return value_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }

  template <class... Args>
  T& emplace(Args&&... args) {
    value_ = std::make_unique<T>(std::forward<Args>(args)...);
    return *value_;
  }
  void reset() { value_.reset(); }

  friend bool operator==(const Boxed& a, const Boxed& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
  }
  friend bool operator==(const Boxed& a, std::nullopt_t) { return !a; }

 private:
  std::unique_ptr<T> value_;
};

}  // namespace vantrel::base
