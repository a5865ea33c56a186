/*
 * Turns one interpreter's answer into its row: the file it names, then a verdict on the presented
 * chain. DirectoriesOf picks the CA directories, Bundle joins their certificates with those in the
 * answer, and Judge applies the rules the flags choose. Undecided must come last, because it reads
 * the verdict Judge left and withdraws it where unread places or unmatched rules could change it.
 */
#include "internal/adapter/probe/python/store.hpp"

#include <set>

#include <fmt/format.h>

#include "internal/adapter/probe/ca_directories.hpp"
#include "internal/adapter/probe/distribution.hpp"
#include "internal/adapter/probe/file_end.hpp"
#include "internal/adapter/probe/python/targets.hpp"
#include "internal/adapter/probe/strict.hpp"
#include "internal/adapter/probe/walk.hpp"
#include "internal/tool/certfacts/pem.hpp"

namespace vantrel::adapter::probe::python {
namespace {

using core::report::StoreForm;
using core::report::TrustStore;

constexpr std::string_view kRuntime = "python";

// A row without a verdict counts as not trusted, so Undecided can replace its reason too.
bool Trusts(const TrustStore& row) { return row.TrustsPresentedChain.value_or(false); }

}  // namespace

std::string OpenSSLName(const std::vector<std::int64_t>& parts) {
  if (parts.empty()) return "an OpenSSL whose version it did not report";
  return fmt::format("an OpenSSL reporting version {}", fmt::join(parts, "."));
}

std::string Bundle(const Answer& a, const std::vector<std::string_view>& more) {
  std::set<Der> seen;
  std::string pem;
  auto add = [&](const Der& der) {
    // insert reports whether the DER is new, so the first sighting fixes a certificate's place and
    // later copies add nothing.
    if (seen.insert(der).second) pem += tool::certfacts::EncodePEM("CERTIFICATE", der);
  };
  for (const Der& der : a.DER) add(der);
  for (std::string_view text : more) {
    for (const Der& der : tool::certfacts::CertificateBlocks(text)) add(der);
  }
  return pem;
}

void Judge(TrustStore& row, const Answer& a, std::string_view anchors, const core::trust::Chain& chain,
           base::Instant now) {
  const OpenSSLFlags flags{static_cast<std::uint64_t>(a.Flags.value_or(0))};
  // Strict flags with another or an unreported OpenSSL fall through to the looser rules; Undecided
  // then withdraws any trust they grant.
  if (flags.Strict() && !a.OpenSSL.empty() && a.OpenSSL.front() == 3) {
    VerifyStrictly(row, anchors, chain, now, flags);
  } else if (flags.PartialChain()) {
    Verify(row, anchors, chain, now);
  } else {
    VerifySelfSignedAnchors(row, anchors, chain, now);
  }
}

void Undecided(TrustStore& row, const Answer& a, const std::string& relative, const std::string& stopped,
               const base::Error& err) {
  // Anchors not yet seen could turn a refusal into trust, but would not take trust away, so the
  // first two reasons leave a trusting row alone.
  if (!relative.empty() && !Trusts(row)) {
    Undetermined(row, fmt::format(
        "SSL_CERT_DIR names {}, a relative directory each program looks up from wherever it starts, so what this {} makes of the chain is undetermined",
        relative, kRuntime));
  } else if (err && !Trusts(row)) {
    Undetermined(row, HashedDirectoryUnread(kRuntime, stopped, err));
  } else if (OpenSSLFlags{static_cast<std::uint64_t>(a.Flags.value_or(0))}.Strict() &&
             (a.OpenSSL.empty() || a.OpenSSL.front() != 3) && Trusts(row)) {
    Undetermined(row, fmt::format(
        "this {} checks a chain against the strict rules (VERIFY_X509_STRICT) of {}, and this program applies those of OpenSSL 3 alone",
        kRuntime, OpenSSLName(a.OpenSSL)));
  }
}

std::string Spelled(const Machine& m, const std::string& path) {
  if (m.platform != "linux") return path;
  auto bundle = FirstBundle(m.source, LinuxBundles());
  // Compared by identity, so a link to the bundle, say /usr/lib/ssl/cert.pem, is reported under
  // the bundle's own name.
  if (bundle && IdentityKey(m.resolve, *bundle) == IdentityKey(m.resolve, path)) return *bundle;
  return path;
}

Directories DirectoriesOf(const Answer& a, std::string_view platform) {
  Directories out;
  out.dirs.EntryCeiling = LinuxCADirectories().EntryCeiling;
  out.dirs.ByteCeiling = LinuxCADirectories().ByteCeiling;
  // A variable set to nothing still replaces the default, leaving no directory.
  const std::string named = a.DirEnv ? *a.DirEnv : a.DirDefault;
  const char separator = platform == "windows" ? ';' : ':';
  std::size_t start = 0;
  for (;;) {
    // Only the variable's value is split; the default is taken as one path. "/a::certs:/b" gives
    // /a and /b, skips the empty piece and records certs as relative.
    const std::size_t end = a.DirEnv ? named.find(separator, start) : std::string::npos;
    const std::string dir = named.substr(start, end - start);
    if (Absolute(dir, platform)) {
      out.dirs.Paths.push_back(dir);
    } else if (!dir.empty() && out.relative.empty()) {
      out.relative = dir;
    }
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

TrustStore StoreFor(const Machine& m, const Interpreter& in, const core::trust::Chain& chain, base::Instant now) {
  TrustStore row;
  row.Runtime = std::string(kRuntime);
  row.Instance = in.path;
  row.SelectedBy = in.selectedBy;
  row.StoreForm = StoreForm::System;
  if (!in.reply) {
    row.NotAssessed = in.why;
    return row;
  }
  const Answer& a = *in.reply;
  if (a.CAFile && !a.CAFile->empty()) {
    row.StorePath = *a.CAFile;
    if (m.platform != "windows") {
      row.StoreForm = StoreForm::File;
      row.StorePath = Spelled(m, *a.CAFile);
      // This looks at how the file ends; its certificates count as anchors through the answer's
      // DER list.
      row.FileEnd = ReadEndOf(m.source, row.StorePath);
    }
  }
  const Directories dirs = DirectoriesOf(a, m.platform);
  const Hashed hashed = HashedAnchors(m.source, m.files, dirs.dirs);
  Judge(row, a, Bundle(a, {hashed.anchors}), chain, now);
  Undecided(row, a, dirs.relative, hashed.failedDirectory, hashed.err);
  return row;
}

}  // namespace vantrel::adapter::probe::python
