// Lexical path handling in the manner of Go's filepath on Unix.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::base {

// The shortest equivalent path by lexical processing: repeated slashes, "."
// and ".." after a name are removed; an empty path is ".".
std::string CleanPath(std::string_view path);
// The two joined with a slash and cleaned; an empty part is skipped.
std::string JoinPath(std::string_view dir, std::string_view name);
// All but the last element, cleaned: "." for a bare name.
std::string DirPath(std::string_view path);

}  // namespace vantrel::base
