// How a store file ends, which decides whether a certificate can be appended
// to it as it stands.
#pragma once

#include <string>
#include <string_view>

#include "internal/adapter/file/guard.hpp"
#include "internal/core/report/vocabulary.hpp"

namespace vantrel::adapter::probe {

// Empty or ending in a line feed: Newline; any other last byte: NoNewline.
core::report::FileEnd EndOf(std::string_view bytes);

// The same for a file read through `source`, keeping only its last byte;
// NotKnown when it cannot be read to its end within 64 MiB.
core::report::FileEnd ReadEndOf(const file::Source& source, const std::string& path);

// Whether `dir` is `root` or lies below it, both cleaned lexically.
bool SameOrInside(std::string_view dir, std::string_view root);

}  // namespace vantrel::adapter::probe
