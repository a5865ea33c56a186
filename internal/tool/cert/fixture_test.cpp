/*
 * Builds inputs for the tests from certificates made by a shell script, skipping the text parsing
 * of read().
 */
#include "internal/tool/cert/fixture_test.hpp"

#include <fstream>
#include <iterator>

namespace vantrel::tool::cert::testing {
namespace {

std::string Script() {
  std::ifstream in(VANTREL_SOURCE_DIR "/tests/e2e/lib/cert_chains.sh");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A local static, so the script runs on the first call only and later calls share its result.
const Made& Chains() {
  static const Made made = Made::Make("cert", Script());
  return made;
}

input InputOf(const std::vector<std::string>& names, std::string form) {
  input in{.form = std::move(form)};
  for (const std::string& name : names) {
    std::optional<std::vector<std::uint8_t>> der;
    if (name != "-") der = Chains().Der(name);
    // The number is taken before the entry is added, so the first gets 1.
    in.entries.push_back(entryOf(static_cast<int>(in.entries.size()) + 1, std::move(der)));
  }
  return in;
}

base::Instant At(const std::string& text) { return base::ParseRFC3339(text).value(); }

const base::Instant kMidway = At("2026-06-01T00:00:00Z");

}  // namespace vantrel::tool::cert::testing
