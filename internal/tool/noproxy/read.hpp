// Reading the two inputs into forms every program reads alike, refusing
// what they would not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/core/proxy/rule.hpp"

namespace vantrel::tool::noproxy {

struct List {
  std::string text{};
  std::vector<std::string> notes{};
};

struct Address {
  core::proxy::Target target{};  // lower-case scheme; an IPv6 host without brackets
  int port = 0;                  // 0 when the address names none
  std::vector<std::string> notes{};
};

// The list less one trailing line break and an optional "no_proxy=" in
// front; a second line or a character outside printable ASCII (tab aside)
// is a spec::Refusal.
base::Result<List> ReadList(std::string_view raw);
// The scheme, host and port of a URL or a bare host name.
base::Result<Address> ReadAddress(std::string_view raw);
// The last dot-separated part (a trailing dot aside) is a decimal or 0x
// hexadecimal number, which some programs read as part of an IPv4 address.
bool EndsInNumber(std::string_view host);

// Shared by the two readers: a refusal of the named input ("list" or
// "address"), the 1-based code-point position of the byte at `at`, and the
// sentence for a character outside ASCII there.
base::Error Refuse(std::string_view input, std::string_view sentence);
std::size_t CharacterAt(std::string_view text, std::size_t at);
std::string OutsideASCII(std::size_t character);

}  // namespace vantrel::tool::noproxy
