// The hosts file as the C library's "files" source reads it: an address, then
// the names it stands for, and '#' starting a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::adapter::dns {

inline constexpr std::string_view kHostsFile = "/etc/hosts";

// The addresses `text` gives `name` (compared without regard to case, one
// final dot dropped), each once in canonical form, in file order.
std::vector<std::string> HostsAddresses(std::string_view text, std::string_view name);

}  // namespace vantrel::adapter::dns
