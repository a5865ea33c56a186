#include "internal/tool/jsontext/field.hpp"

#include "internal/base/utf8.hpp"

namespace vantrel::tool::jsontext {

const Value* Field(const Value& object, std::string_view name) {
  if (const Value* exact = object.Get(name)) return exact;
  if (object.Kind != Kind::Object) return nullptr;
  const std::string folded = base::AsciiLower(name);
  const Value* found = nullptr;
  for (const Member& m : object.Members) {
    if (base::AsciiLower(m.Name) == folded) found = &m.Value;
  }
  return found;
}

}  // namespace vantrel::tool::jsontext
