// The members of a JSON object as they were written, for a reader that must
// hand a member's value on byte for byte rather than as it would write it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::tool::jsontext {

struct EncodedMember {
  std::string Name;       // decoded
  std::string_view Text;  // the value as written, escapes and inner blanks kept
};

// The top-level members of the one JSON object `text` holds, in order,
// repeated names included. `text` must be valid UTF-8; anything but one
// well-formed object gives no members.
std::vector<EncodedMember> EncodedMembers(std::string_view text);

}  // namespace vantrel::tool::jsontext
