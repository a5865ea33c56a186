/*
 * Finds a curl's TLS backend by running it with --version, cutting the output to its first line,
 * dropping what stands in parentheses and looking for a known name in the rest. A program that
 * cannot be run or exits non-zero gives an error, while a line without a known name gives an empty
 * optional. Names leave here in lower case, the form Unmeasured compares with its table of removed
 * backends.
 */
#include "internal/adapter/probe/curl/backend.hpp"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace vantrel::adapter::probe::curl {

const base::Error ErrExitedNonZero = base::Error::New("curl did not report its version");

namespace {

// The order matters when a line names two backends: with "GnuTLS/3.8 OpenSSL/3.1.4" the answer is
// openssl, because the table is searched name by name, not the line from left to right.
constexpr std::array<std::string_view, 10> kBackends = {
    "Schannel", "OpenSSL",         "LibreSSL", "BoringSSL", "GnuTLS",
    "NSS",      "SecureTransport", "wolfSSL",  "mbedTLS",   "rustls"};

// Backends curl no longer ships, and the release that removed each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kRemovedBackends = {{
    {"nss", "8.3.0"},
    {"securetransport", "8.15.0"},
}};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

// An opening parenthesis that is never closed drops the rest of the line: "a(b(c)d)e)f(" becomes
// "ae)f".
std::string WithoutBracketed(std::string_view line) {
  std::string kept;
  int depth = 0;
  for (char c : line) {
    if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      kept += c;
    }
  }
  return kept;
}

std::optional<std::string> BackendIn(std::string_view firstLine) {
  const std::string outside = WithoutBracketed(firstLine);
  for (std::string_view name : kBackends) {
    if (outside.find(name) != std::string::npos) return lower(name);
  }
  return std::nullopt;
}

base::Result<std::optional<std::string>> BackendOf(const base::Context& ctx, const Runner& run,
                                                   const std::string& path) {
  // Calling an empty std::function would throw, so it is turned into an error first.
  if (!run) return base::Fail(base::Error::New("no way to run a program was given"));
  auto out = run(ctx, path, {"--version"});
  if (!out) return base::Fail(out.error());
  if (out->ExitCode != 0) return base::Fail(ErrExitedNonZero);
  const std::string_view text = out->Stdout;
  // Without a line feed, find returns npos and substr keeps the whole text.
  return BackendIn(text.substr(0, text.find('\n')));
}

std::string Unmeasured(const std::string& backend) {
  for (const auto& [name, release] : kRemovedBackends) {
    if (name == backend) {
      return fmt::format(
          "this build uses {}, which curl removed in {}, and which store it reads was not established",
          backend, release);
    }
  }
  return fmt::format(
      "this build uses {}, which reads the CA file curl hands it - the one CURL_CA_BUNDLE, SSL_CERT_FILE or SSL_CERT_DIR names, or its build-time default - and how {} judges a chain against that file was not measured",
      backend, backend);
}

}  // namespace vantrel::adapter::probe::curl
