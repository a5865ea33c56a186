// The command line's switches (the input's NUL-separated pieces, then a
// target URL that carries a password): a refusal is shown on standard error
// safely for a terminal and without the password.
#include <algorithm>

#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/fake_environment_for_test.hpp"
#include "internal/app/cli/options.hpp"
#include "internal/core/switches/switches.hpp"
#include "tests/fuzz/property.hpp"

namespace cli = vantrel::app::cli;
using vantrel::fuzz::Require;

namespace {

constexpr std::string_view kSecret = "Pl4ntedS3cret";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = vantrel::fuzz::Text(data, size);
  std::vector<std::string> args;
  while (!text.empty()) {
    const auto [arg, rest] = vantrel::fuzz::SplitAt(text, '\0');
    args.emplace_back(arg);
    text = rest;
  }
  args.push_back("https://user:" + std::string(kSecret) + "@example.com/");
  const bool planted = vantrel::fuzz::Text(data, size).find(kSecret) == std::string_view::npos;
  auto options = cli::Parse(args);
  if (options) {
    const auto& formats = vantrel::core::switches::Formats();
    Require(std::find(formats.begin(), formats.end(), options->format) != formats.end(),
            "an accepted format is one of the formats", options->format);
    return 0;
  }
  Require(!options.error().message.empty(), "a refusal is a sentence");
  cli::Captured captured;
  cli::Complain(options.error(), cli::FakeEnvironment(captured));
  vantrel::fuzz::RequireSaidSafely(captured.err);
  if (planted) Require(captured.err.find(kSecret) == std::string::npos, "a password is never shown", captured.err);
  return 0;
}
