// Which processor an executable is built for, read from its header.
#pragma once

#include <string>
#include <string_view>

#include "internal/adapter/file/guard.hpp"

namespace vantrel::adapter::probe {

// Bytes read to tell an executable's processor.
constexpr std::size_t kHeaderWindow = 4096;

// "x86", "x64", "arm64" for an ELF, PE or (thin) Mach-O file; empty when
// the file cannot be read or its machine is another or unknown.
std::string Architecture(const file::Source& open, const std::string& path);

// The same for the first bytes of a file.
std::string ArchitectureOf(std::string_view header);

}  // namespace vantrel::adapter::probe
