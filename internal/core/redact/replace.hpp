// Replacement of every match of a pattern through a function, as Go's
// ReplaceAllStringFunc with access to the groups.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <re2/re2.h>

namespace vantrel::core::redact {

// groups[0] is the whole match; a group that took no part is empty.
using Replacer = std::function<std::string(std::span<const std::string_view> groups)>;

std::string ReplaceAll(const re2::RE2& pattern, std::string_view text, const Replacer& replace);

// Options for patterns read over bytes rather than UTF-8, so that an invalid
// byte in a text cannot stop a match short and leave part of a secret
// behind. Every delimiter the patterns look for is ASCII, so a match never
// splits a multi-byte character.
re2::RE2::Options ByteOptions();

}  // namespace vantrel::core::redact
