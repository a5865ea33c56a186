// Errors are values: one sentence, an optional wrapped cause, an optional
// list of joined errors, and an optional typed payload. A default-constructed
// Error is "no error", so a function that can only fail returns Error, and a
// function that also gives a value returns Result<T>.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace vantrel::base {

class Error {
 public:
  Error() = default;  // no error

  // A new error with its own identity: a sentinel when kept in a constant.
  static Error New(std::string message);
  // An error whose sentence is `message` (which normally already contains
  // the cause's sentence) and which keeps `cause` for Is and As.
  static Error Wrap(std::string message, Error cause);
  // Every non-empty error of the list; the sentence is their sentences
  // joined by line feeds. All empty gives no error.
  static Error Join(std::vector<Error> errors);
  // An error carrying a value of type T, found again with As<T>.
  template <class T>
  static Error Typed(std::string message, T payload, Error cause = {}) {
    Error e = Wrap(std::move(message), std::move(cause));
    e.impl_->payload = std::make_shared<const T>(std::move(payload));
    e.impl_->payload_type = std::type_index(typeid(T));
    return e;
  }

  explicit operator bool() const { return impl_ != nullptr; }
  // The sentence; empty for no error.
  const std::string& Message() const;
  Error Cause() const;
  const std::vector<Error>& Joined() const;
  // Identity, not text: the same error value (or a copy of it).
  bool SameAs(const Error& other) const { return impl_ == other.impl_; }

  // For As<T>: the payload when this very error carries one of type T.
  template <class T>
  const T* PayloadAs() const {
    if (!impl_ || !impl_->payload || impl_->payload_type != std::type_index(typeid(T))) return nullptr;
    return static_cast<const T*>(impl_->payload.get());
  }

 private:
  struct Impl {
    std::string message;
    std::shared_ptr<const Impl> cause;
    std::vector<Error> joined;
    std::shared_ptr<const void> payload;
    std::type_index payload_type = std::type_index(typeid(void));
  };
  std::shared_ptr<Impl> impl_;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> Fail(Error e) { return std::unexpected<Error>(std::move(e)); }

// Formats a new error. Never pass outside text as the format string.
template <class... Args>
Error Errorf(fmt::format_string<Args...> f, Args&&... args) {
  return Error::New(fmt::format(f, std::forward<Args>(args)...));
}
// Formats an error that wraps `cause` (the %w of the message).
template <class... Args>
Error Wrapf(Error cause, fmt::format_string<Args...> f, Args&&... args) {
  return Error::Wrap(fmt::format(f, std::forward<Args>(args)...), std::move(cause));
}

// True when err, one of its causes or one of its joined errors is target.
bool Is(const Error& err, const Error& target);

// The first payload of type T along err's causes and joined errors.
template <class T>
const T* As(const Error& err);

namespace detail {
template <class T>
const T* AsWalk(const Error& err) {
  if (!err) return nullptr;
  if (const T* p = err.PayloadAs<T>()) return p;
  if (const T* p = AsWalk<T>(err.Cause())) return p;
  for (const Error& j : err.Joined()) {
    if (const T* p = AsWalk<T>(j)) return p;
  }
  return nullptr;
}
}  // namespace detail

template <class T>
const T* As(const Error& err) {
  return detail::AsWalk<T>(err);
}

}  // namespace vantrel::base

template <>
struct fmt::formatter<vantrel::base::Error> : fmt::formatter<std::string_view> {
  auto format(const vantrel::base::Error& e, format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(e.Message(), ctx);
  }
};
