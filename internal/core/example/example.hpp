// The address that messages showing what to type end with, shared by the
// command line and the tools so they name the same one.
#pragma once

namespace vantrel::core::example {

// A host reserved for examples, as a URL.
inline constexpr const char* kExampleAddress = "https://example.com";

}  // namespace vantrel::core::example
