// The diagnosis target as typed, with a password planted behind every scheme
// form the URL reader accepts (the input before its first NUL byte goes in
// front of the password, less what would end the user information there,
// the rest after it): a refusal is said safely and
// never shows the password; a target read is an http or https URL naming a
// host, whose shown form, under both redactions, hides the password too, and
// which reads again to the same host and port.
#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/fake_environment_for_test.hpp"
#include "internal/app/cli/front.hpp"
#include "internal/app/cli/target.hpp"
#include "internal/base/utf8.hpp"
#include "tests/fuzz/property.hpp"

namespace cli = vantrel::app::cli;
using vantrel::fuzz::Require;

namespace {

constexpr std::string_view kSecret = "Pl4ntedS3cret";

// Every way the reader takes a scheme, or none, before the user information.
constexpr std::string_view kForms[] = {"https://", "http://", "HtTpS://", "//",  "",
                                       "https:",   "http:/",  "ftp://",   "https:///"};

bool Shows(std::string_view text) {
  return vantrel::base::AsciiLower(text).find(vantrel::base::AsciiLower(kSecret)) != std::string::npos;
}

void RequireHidden(const std::string& arg) {
  auto target = cli::ReadTarget(arg);
  if (!target) {
    Require(!target.error().message.empty(), "a refusal is a sentence", arg);
    cli::Captured captured;
    cli::Complain(target.error(), cli::FakeEnvironment(captured));
    vantrel::fuzz::RequireSaidSafely(captured.err);
    Require(!Shows(captured.err), "a refused target never shows its password", captured.err);
    return;
  }
  const vantrel::base::URL& wire = target->wire;
  Require(wire.scheme == "http" || wire.scheme == "https", "a target is http or https", arg);
  Require(!wire.Hostname().empty(), "a target names a host", arg);
  Require(!Shows(wire.Hostname()) && !Shows(target->typed.Hostname()), "the host holds no password", arg);
  for (bool names : {false, true}) {
    auto redaction = cli::RedactionFor(names, wire, target->typed, {});
    const std::string shown = redaction.Target(target->typed.String()).text;
    Require(!Shows(shown), "a target shown never shows its password", shown);
  }
  // As the URL reader's own harness says, a zone is written escaped and may
  // not read again.
  if (target->typed.host.find('%') != std::string::npos) return;
  auto again = cli::ReadTarget(target->typed.String());
  Require(again.has_value(), "a target read reads again", target->typed.String());
  Require(again->wire.Hostname() == wire.Hostname() && again->wire.Port() == wire.Port(),
          "a target read again names the same host and port", target->typed.String());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  auto plain = cli::ReadTarget(text);
  if (!plain) Require(!plain.error().message.empty(), "a refusal is a sentence", text);
  if (Shows(text)) return 0;
  const auto [front, after] = vantrel::fuzz::SplitAt(text, '\0');
  // What ends the user information before the password would make it part
  // of a path, which is no password.
  std::string before(front);
  std::erase_if(before, [](char c) { return std::string_view("/?#@\\").find(c) != std::string_view::npos; });
  // Erasing may join the password out of the input's own bytes.
  if (Shows(before)) return 0;
  for (std::string_view form : kForms) {
    RequireHidden(std::string(form) + "u" + before + ":" + std::string(kSecret) + "@" +
                  std::string(after));
  }
  return 0;
}
