// The NO_PROXY tool: the address reader alone, and the whole question with
// the list before the input's first NUL byte and the address after it.
#include "internal/tool/noproxy/noproxy.hpp"
#include "internal/tool/noproxy/read.hpp"
#include "tests/fuzz/tool_outcome.hpp"

namespace noproxy = vantrel::tool::noproxy;
using vantrel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  auto address = noproxy::ReadAddress(text);
  if (address) {
    Require(address->port >= 0 && address->port <= 65535, "a port is a port");
    const std::string& host = address->target.Host;
    Require(host.find_first_of("[]/") == std::string::npos, "a host is bare", host);
  } else {
    Require(vantrel::base::As<vantrel::tool::spec::Refusal>(address.error()) != nullptr,
            "an address that cannot be read is refused", address.error().Message());
  }
  const auto [list, asked] = vantrel::fuzz::SplitAt(text, '\0');
  vantrel::fuzz::RequireOutcome("noproxy", text, noproxy::Ask(list, asked));
  return 0;
}
