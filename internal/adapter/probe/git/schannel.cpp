/*
 * Works out what git on Schannel would load from its CA file and judges the presented chain
 * against just that. SchannelRow goes step by step and returns at the first one that settles the
 * row: platform, choice of store, opening the bundle, then SchannelReads. What SchannelReads
 * accepted goes to Verify, and StrictRevocation may afterwards withdraw a finding of trust.
 * SchannelKeyUnread is a separate check for values git would stop on; SchannelRow itself takes an
 * unreadable boolean as false.
 */
#include <fmt/format.h>

#include "internal/adapter/probe/git/keys.hpp"
#include "internal/adapter/probe/git/row.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/base/quote.hpp"
#include "internal/tool/certfacts/certificate.hpp"
#include "internal/tool/certfacts/pem.hpp"

namespace vantrel::adapter::probe::git {
namespace {

// git on Schannel refuses a CA file larger than this outright.
constexpr std::size_t kSchannelMost = 1048576;
// The marker leaves out its line break, which SchannelReads tests apart because a missing one ends
// the loading without an error.
constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
// The leading line feed makes the marker match at the start of a line only; with two-byte line
// breaks the carriage return simply stays in front of it.
constexpr std::string_view kEnd = "\n-----END CERTIFICATE-----";

std::string Unreadable(const char* key, const std::string& value, const std::string& level) {
  return fmt::format("{} is {} at the {} level, and git stops on a value it cannot read", key, base::Quote(value), level);
}

}  // namespace

// Returns an empty string when both keys can be read or are unset. A non-empty level is what says
// a key was set, so an unset key is never tested as a boolean.
std::string SchannelKeyUnread(const Settings& settings, const std::string& platform) {
  if (!settings.UseCAInfoLevel.empty() && !Boolean(settings.UseCAInfo)) {
    return Unreadable("http.schannelUseSSLCAInfo", settings.UseCAInfo, settings.UseCAInfoLevel);
  }
  // On another platform "best-effort" gets no exemption and has to pass as a boolean like the
  // rest.
  const bool bestEffort = settings.CheckRevoke == "best-effort" && platform == "windows";
  if (!settings.CheckRevokeLevel.empty() && !bestEffort && !Boolean(settings.CheckRevoke)) {
    return Unreadable("http.schannelCheckRevoke", settings.CheckRevoke, settings.CheckRevokeLevel);
  }
  return "";
}

// "best-effort" and unreadable values count as false here, so just a plain true gives a sentence.
std::string StrictRevocation(const Settings& settings) {
  if (settings.CheckRevokeLevel.empty() || !Boolean(settings.CheckRevoke).value_or(false)) return "";
  return fmt::format("http.schannelCheckRevoke is true at the {} level, so git also refuses a chain unless every certificate below the root names a revocation list or responder that answers, and this program does not ask one",
                     settings.CheckRevokeLevel);
}

// An empty Error means the block holds a certificate that parses.
base::Error CertificateIn(std::string_view block) {
  const tool::certfacts::PEMNext next = tool::certfacts::DecodePEM(block);
  if (!next.block) return base::Error::New("not a PEM block");
  auto parsed = tool::certfacts::ParseCertificate(next.block->Bytes);
  return parsed ? base::Error{} : parsed.error();
}

SchannelLoad SchannelReads(std::string_view bundle) {
  // A bundle of exactly 1048576 bytes still passes; 1048577 is refused before any block is looked
  // at.
  if (bundle.size() > kSchannelMost) {
    return {"", fmt::format("holds {} bytes, and git on Schannel stops every connection when its CA file is larger than {} bytes",
                            bundle.size(), kSchannelMost)};
  }
  SchannelLoad load;
  std::size_t at = 0;
  for (;;) {
    const std::size_t begin = bundle.find(kBegin, at);
    if (begin == std::string_view::npos) break;
    const std::size_t after = begin + kBegin.size();
    // A BEGIN line without its line break ends the loading quietly.
    if (after == bundle.size() || (bundle[after] != '\n' && bundle[after] != '\r')) break;
    const std::size_t end = bundle.find(kEnd, begin);
    // Returning a fresh result drops the blocks already gathered, so a refusal never comes with
    // text.
    if (end == std::string_view::npos) {
      return {"", "has a BEGIN CERTIFICATE line with no END CERTIFICATE line after it, and git on Schannel stops every connection over such a file"};
    }
    at = end + kEnd.size();
    const std::string_view block = bundle.substr(begin, at - begin);
    if (const base::Error err = CertificateIn(block)) {
      return {"", fmt::format("holds a certificate this program could not read ({}), and git on Schannel stops every connection when Windows cannot read one either, so whether it can use this file was not established",
                              err)};
    }
    // The block stops right after the END marker, so a line feed is added to keep the next BEGIN
    // on a line of its own.
    load.text.append(block).push_back('\n');
  }
  return load;
}

void SchannelRow(core::report::TrustStore& store, const file::Source& source, const Settings& settings,
                 const Environment& env, const core::trust::Chain& chain, base::Instant now) {
  if (env.Platform != "windows") {
    store.NotAssessed = fmt::format("http.sslBackend is schannel at the {} level, a backend libcurl has only on Windows, so git stops before it connects",
                                    settings.BackendLevel);
    return;
  }
  const bool useFile = !settings.UseCAInfoLevel.empty() && Boolean(settings.UseCAInfo).value_or(false);
  const std::optional<Named> named = CAFile(settings, env);
  if (!useFile || !named) {
    store.NotAssessed = "this install is configured to use the platform store, which the system-store probe answers";
    return;
  }
  const std::optional<std::string> bundle = OpenBundle(store, source, *named);
  if (!bundle) return;
  SchannelLoad load = SchannelReads(*bundle);
  // SchannelReads can end with neither text nor refusal, for an empty file for instance, and that
  // must not reach Verify as an empty bundle.
  if (load.refusal.empty() && load.text.empty()) {
    load.refusal = "holds no certificate git on Schannel reads - it reads PEM certificate blocks only, and stops at a begin line with no line break after it";
  }
  if (!load.refusal.empty()) {
    store.NotAssessed = fmt::format("the bundle named by {} {}", named->by, load.refusal);
    return;
  }
  // Verify gets the loaded text and not the whole bundle, so a certificate after the point where
  // loading ended cannot make the chain trusted.
  Verify(store, load.text, chain, now);
  const std::string strict = StrictRevocation(settings);
  // This has to follow Verify, whose verdict it reads. A refusal stands, since stricter revocation
  // could not turn it into trust.
  if (!strict.empty() && store.TrustsPresentedChain.value_or(false)) Undetermined(store, strict);
}

}  // namespace vantrel::adapter::probe::git
