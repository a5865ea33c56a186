#include "internal/tool/jsontext/build.hpp"

namespace vantrel::tool::jsontext {

void Builder::Place(Value v) {
  if (open_.empty()) {
    if (!root_) root_ = std::move(v);
    return;
  }
  Value& parent = open_.back().value;
  if (parent.Kind == Kind::Object) {
    parent.Add(std::move(key_), std::move(v));
  } else {
    parent.Push(std::move(v));
  }
}

void Builder::Open(Value v) { open_.push_back(Level{std::move(v), std::move(key_)}); }

void Builder::Close() {
  if (open_.empty()) return;
  Level done = std::move(open_.back());
  open_.pop_back();
  key_ = std::move(done.name);
  Place(std::move(done.value));
}

void Builder::BeginObject() { Open(Value::Object()); }
void Builder::EndObject() { Close(); }
void Builder::BeginArray() { Open(Value::Array()); }
void Builder::EndArray() { Close(); }
void Builder::Key(std::string_view name) { key_ = Str(name); }
void Builder::String(std::string_view text) { Place(Value::String(text)); }
void Builder::Bool(bool b) { Place(Value::Bool(b)); }
void Builder::Null() { Place(Value::Null()); }
void Builder::Int(std::int64_t n) { Place(Value::Int(n)); }
void Builder::Uint(std::uint64_t n) { Place(Value::Uint(n)); }

Value Builder::Take() {
  Value v = root_ ? std::move(*root_) : Value();
  root_.reset();
  return v;
}

}  // namespace vantrel::tool::jsontext
