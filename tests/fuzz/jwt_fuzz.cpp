// The token tool over what a user pastes.
#include "internal/base/instant.hpp"
#include "internal/tool/jwt/jwt.hpp"
#include "tests/fuzz/tool_outcome.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view token = vantrel::fuzz::Text(data, size);
  // The clock is fixed so that the outcome depends on the input alone and a saved input replays
  // alike on any day.
  const auto now = vantrel::base::Instant::FromUnix(1'800'000'000);
  vantrel::fuzz::RequireOutcome("jwt", token, vantrel::tool::jwt::Decode(token, now));
  return 0;
}
