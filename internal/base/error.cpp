/*
 * Builds errors as shared nodes and searches them: wrapping links a node to its cause, joining to
 * a list, and Is follows both depth first, comparing nodes by identity.
 */
#include "internal/base/error.hpp"

#include <algorithm>

namespace vantrel::base {

Error Error::New(std::string message) {
  Error e;
  e.impl_ = std::make_shared<Impl>();
  e.impl_->message = std::move(message);
  return e;
}

Error Error::Wrap(std::string message, Error cause) {
  Error e = New(std::move(message));
  e.impl_->cause = std::move(cause.impl_);
  return e;
}

Error Error::Join(std::vector<Error> errors) {
  std::vector<Error> kept;
  std::string message;
  for (Error& err : errors) {
    if (!err) continue;
    // Tests kept rather than the position, so leading empty errors add no line feed.
    if (!kept.empty()) message += '\n';
    message += err.Message();
    kept.push_back(std::move(err));
  }
  if (kept.empty()) return {};
  Error e = New(std::move(message));
  e.impl_->joined = std::move(kept);
  return e;
}

const std::string& Error::Message() const {
  static const std::string empty;
  return impl_ ? impl_->message : empty;
}

Error Error::Cause() const {
  Error e;
  // The link is to const while Error holds a mutable pointer; the cast shares the same node, so
  // identity survives.
  if (impl_ && impl_->cause) e.impl_ = std::const_pointer_cast<Impl>(impl_->cause);
  return e;
}

const std::vector<Error>& Error::Joined() const {
  static const std::vector<Error> none;
  return impl_ ? impl_->joined : none;
}

bool Is(const Error& err, const Error& target) {
  // No error matches only no error.
  if (!err) return !target;
  if (err.SameAs(target)) return true;
  const Error cause = err.Cause();
  if (cause && Is(cause, target)) return true;
  return std::ranges::any_of(err.Joined(), [&](const Error& j) { return Is(j, target); });
}

}  // namespace vantrel::base
