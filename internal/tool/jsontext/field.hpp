// Finding an object's member the way a decoder into named fields does,
// for answers written by other programs.
#pragma once

#include <string_view>

#include "internal/tool/jsontext/value.hpp"

namespace vantrel::tool::jsontext {

// The last member called exactly `name`; when there is none, the last whose
// name equals it ignoring ASCII case; nullptr when neither, or when `object`
// is not an object.
const Value* Field(const Value& object, std::string_view name);

}  // namespace vantrel::tool::jsontext
