#include "internal/tool/jsontext/match.hpp"

#include <charconv>
#include <utility>

namespace vantrel::tool::jsontext {

const Value* Matcher::Next() {
  if (differs_) return nullptr;
  const Value* v = nullptr;
  if (open_.empty()) {
    v = std::exchange(root_, nullptr);
  } else if (Level& top = open_.back(); top.value->Kind == Kind::Object) {
    v = std::exchange(keyed_, nullptr);
  } else if (top.next < top.value->Items.size()) {
    v = &top.value->Items[top.next++];
  }
  if (!v) Differ();
  return v;
}

void Matcher::Leaf(jsontext::Kind kind, std::string_view text) {
  const Value* v = Next();
  if (!v) return;
  if (v->Kind != kind || v->Text != text || !v->Members.empty() || !v->Items.empty()) Differ();
}

void Matcher::Open(jsontext::Kind kind) {
  const Value* v = Next();
  if (!v) return;
  const bool other = kind == Kind::Object ? !v->Items.empty() : !v->Members.empty();
  if (v->Kind != kind || !v->Text.empty() || other) {
    Differ();
    return;
  }
  open_.push_back(Level{v, 0});
}

void Matcher::Close(jsontext::Kind kind) {
  if (differs_) return;
  if (open_.empty() || keyed_) return Differ();
  const Level& top = open_.back();
  const std::size_t held =
      kind == Kind::Object ? top.value->Members.size() : top.value->Items.size();
  if (top.value->Kind != kind || top.next != held) return Differ();
  open_.pop_back();
}

void Matcher::BeginObject() { Open(Kind::Object); }
void Matcher::EndObject() { Close(Kind::Object); }
void Matcher::BeginArray() { Open(Kind::Array); }
void Matcher::EndArray() { Close(Kind::Array); }

void Matcher::Key(std::string_view name) {
  if (differs_) return;
  if (open_.empty() || keyed_) return Differ();
  Level& top = open_.back();
  const List<Member>& members = top.value->Members;
  if (top.value->Kind != Kind::Object || top.next >= members.size() ||
      members[top.next].Name != name) {
    return Differ();
  }
  keyed_ = &members[top.next++].Value;
}

void Matcher::String(std::string_view text) { Leaf(Kind::String, text); }
void Matcher::Bool(bool b) { Leaf(Kind::Boolean, b ? "true" : "false"); }
void Matcher::Null() { Leaf(Kind::Null, {}); }

void Matcher::Int(std::int64_t n) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  Leaf(Kind::Number, {buf, end});
}

void Matcher::Uint(std::uint64_t n) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  Leaf(Kind::Number, {buf, end});
}

}  // namespace vantrel::tool::jsontext
