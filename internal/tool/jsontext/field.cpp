#include "internal/tool/jsontext/field.hpp"

#include <algorithm>

namespace vantrel::tool::jsontext {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Folded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

const Value* Field(const Value& object, std::string_view name) {
  if (const Value* exact = object.Get(name)) return exact;
  if (object.Kind != Kind::Object) return nullptr;
  const Value* found = nullptr;
  for (const Member& m : object.Members) {
    if (Folded(m.Name, name)) found = &m.Value;
  }
  return found;
}

}  // namespace vantrel::tool::jsontext
