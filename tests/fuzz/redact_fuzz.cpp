// Masking: a secret planted between any two texts (the input before and
// after its first NUL byte, each kept apart from it by a blank) never comes
// through, in a URL's user information, an authorization header or a proxy
// setting; in the names mode the planted host name does not either.
#include <algorithm>

#include "internal/base/utf8.hpp"
#include "internal/core/redact/credentials.hpp"
#include "internal/core/redact/redaction.hpp"
#include "internal/core/redact/sensitive.hpp"
#include "tests/fuzz/property.hpp"

namespace redact = vantrel::core::redact;
using vantrel::fuzz::Require;

namespace {

constexpr std::string_view kSecret = "Pl4ntedS3cret";
constexpr std::string_view kHost = "corp-proxy.example";

// Compiled once: a fresh pattern per run would spend nearly all of it
// compiling and warming the pattern rather than masking.
const redact::Sensitive& PlantedHost() {
  static const redact::Sensitive host = redact::Host(kHost);
  return host;
}

bool Holds(std::string_view text, std::string_view what) {
  return vantrel::base::AsciiLower(text).find(vantrel::base::AsciiLower(what)) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  if (Holds(text, kSecret) || Holds(text, kHost)) return 0;
  const auto [before, after] = vantrel::fuzz::SplitAt(text, '\0');
  const std::string secret(kSecret), host(kHost);
  const std::string planted[] = {
      "https://user:" + secret + "@" + host + ":8080/",
      "Authorization: Bearer " + secret,
      "Proxy-Authorization: Basic " + secret,
      "HTTPS_PROXY=http://user:" + secret + "@" + host,
  };
  for (const std::string& plant : planted) {
    const std::string whole = std::string(before) + " " + plant + " " + std::string(after);
    const std::string masked = redact::MaskCredentials(whole);
    Require(!Holds(masked, kSecret), "a planted secret is masked", masked);
    auto names = redact::New(redact::Mode::kNames, {PlantedHost()});
    const std::string named = names.Text(whole);
    Require(!Holds(named, kSecret), "a planted secret is masked in the names mode", named);
    Require(!Holds(named, kHost), "a planted host name is masked in the names mode", named);
  }
  auto names = redact::New(redact::Mode::kNames, {PlantedHost()});
  const std::string target = std::string(before) + planted[0];
  const redact::TargetShown shown = names.Target(target);
  Require(!Holds(shown.text, kSecret), "a target never shows its password", shown.text);
  return 0;
}
