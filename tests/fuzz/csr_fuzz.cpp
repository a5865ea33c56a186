// The request tool over what a user pastes: PEM, base64 or DER.
#include "internal/tool/csr/csr.hpp"
#include "tests/fuzz/tool_outcome.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw = vantrel::fuzz::Text(data, size);
  vantrel::fuzz::RequireOutcome("csr", raw, vantrel::tool::csr::Decode(raw));
  return 0;
}
