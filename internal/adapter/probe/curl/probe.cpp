/*
 * Builds the curl rows of a trust report, one for each curl binary found in the given directories.
 * For each install the TLS backend is established first, and it picks the branch: Schannel is
 * judged by the Windows account store, the OpenSSL family by a CA file, and other backends get an
 * explanation. The branches fill in the same row, and the first obstacle is written to NotAssessed
 * and ends that row. A failure therefore stays with its own install and the remaining ones are
 * still judged.
 */
#include <fmt/format.h>

#include <utility>

#include "internal/adapter/probe/ca_directories.hpp"
#include "internal/adapter/probe/curl/backend.hpp"
#include "internal/adapter/probe/curl/config.hpp"
#include "internal/adapter/probe/curl/curl.hpp"
#include "internal/adapter/probe/curl/revocation.hpp"
#include "internal/adapter/probe/defer.hpp"
#include "internal/adapter/probe/file_end.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/adapter/probe/walk.hpp"

namespace vantrel::adapter::probe::curl {
namespace {

using core::report::StoreForm;
using core::report::TrustStore;

// Variables no curl this probe starts may see: a key log file would be
// written, and an OpenSSL configuration could change what it prints.
const std::vector<std::string> kWithheld = {"SSLKEYLOGFILE", "OPENSSL_CONF"};

// What one run hands to its helpers. It is built once per run and shared by the rows of that run.
struct Settings {
  file::Source source;
  file::Resolve resolve;
  file::List files;
  Runner run;
  Environment env;
};

// A Schannel build judges by this account's Windows store, and refuses a
// leaf it cannot check for revocation.
void judgedByThisAccount(TrustStore& row, const Settings& s, const std::string& path,
                         const core::trust::Chain& chain) {
  // A non-empty answer is itself the reason to show, and it ends the row before DefersTo is set.
  if (std::string stop = ConfigFileStops(s.source, WindowsConfigOrder(), s.env, path);
      !stop.empty()) {
    row.NotAssessed = std::move(stop);
    return;
  }
  // The leaf is the first entry. The chain is tested first because front() on an empty vector is
  // undefined.
  if (chain.empty() || chain.front().empty()) {
    row.NotAssessed = "no chain was presented, so there was nothing for this build to judge";
    return;
  }
  auto names = NamesRevocation(chain.front());
  if (!names) {
    row.NotAssessed = fmt::format(
        "the server's certificate could not be read to see whether it names a revocation address: {}",
        names.error());
    return;
  }
  // Set for both outcomes below. A leaf that names an address is left to the store's own row; one
  // that names none is refused whatever that store holds, so this row carries the verdict itself.
  row.DefersTo = core::report::StoreRef{"system-store", "CurrentUser"};
  if (*names) {
    row.NotAssessed = "this build uses schannel, which judges by system-store CurrentUser";
    return;
  }
  row.TrustsPresentedChain = false;
  row.TrustFailure = core::report::TrustFailure::NoRevocationInfo;
}

// The first CA variable set, as curl reads them.
struct Named {
  std::string variable, value;
};
// An empty value counts as unset, and the directory comes before the file: with SSL_CERT_DIR=/d
// and SSL_CERT_FILE=/f the answer is SSL_CERT_DIR, and /f is not looked at.
std::optional<Named> caNamed(const Environment& env) {
  if (!env.CABundle.empty()) return Named{"CURL_CA_BUNDLE", env.CABundle};
  if (!env.CertDir.empty()) return Named{"SSL_CERT_DIR", env.CertDir};
  if (!env.CertFile.empty()) return Named{"SSL_CERT_FILE", env.CertFile};
  return std::nullopt;
}

// Narrows down what the build reads: config files, then the CA variables, then the build-time
// default. Only a bundle file named by a variable gets as far as Verify; the other paths end in a
// reason or a deferral.
void judgedByAFile(const base::Context& ctx, TrustStore& row, const Settings& s,
                   const std::string& path, const core::trust::Chain& chain, base::Instant now) {
  if (std::string stop = ConfigFileStops(s.source, ConfigOrderOn(s.env.Platform), s.env, path);
      !stop.empty()) {
    row.NotAssessed = std::move(stop);
    return;
  }
  const std::optional<Named> named = caNamed(s.env);
  // Windows is split off because a bundle may be found there by searching, so the plain build-time
  // default sentence below would say too little.
  if (!named && s.env.Platform == "windows") {
    row.NotAssessed =
        "this build reads a CA file and none of CURL_CA_BUNDLE, SSL_CERT_FILE and SSL_CERT_DIR is set, so it reads a curl-ca-bundle.crt it finds - beside itself and, unless it was built to look only there, in the directory it runs in, in Windows's own directories and along PATH - or else its build-time default";
    return;
  }
  if (!named) {
    const std::string sentence =
        "this build reads a CA file and none of CURL_CA_BUNDLE, SSL_CERT_FILE and SSL_CERT_DIR is set, so the bundle it reads is its build-time default";
    // The default can be matched to a distribution's packages only on Linux. There the same
    // sentence becomes the opening of the reason if the row does not defer.
    if (s.env.Platform != "linux") {
      row.NotAssessed = sentence;
      return;
    }
    DeferToThePlatform(ctx, row, Ports{s.source, s.resolve, s.run}, LibcurlBuilds(), path, "curl",
                       sentence);
    return;
  }
  // Returns before the form and path are set, so a directory row keeps the System form it started
  // with.
  if (named->variable == "SSL_CERT_DIR") {
    row.NotAssessed = fmt::format(
        "SSL_CERT_DIR names the directory {}, which this build reads beside its CA file, and whether a certificate there counts depends on its hashed file name, which this program does not check",
        named->value);
    return;
  }
  // Set before the read, so a row whose bundle cannot be read still says which file was meant.
  row.StoreForm = StoreForm::File;
  row.StorePath = named->value;
  auto bytes = file::ReadFrom(s.source, named->value);
  if (!bytes) {
    row.NotAssessed =
        fmt::format("the bundle named by {} could not be read: {}", named->variable, bytes.error());
    return;
  }
  row.FileEnd = EndOf(*bytes);
  Verify(row, *bytes, chain, now);
  WeighDirectories(row, s.source, s.files, CADirectoriesOn(s.env.Platform), *bytes, chain, now,
                   LibcurlDirectorySentences(named->variable, "curl"));
}

TrustStore storeFor(const base::Context& ctx, const Settings& s, const std::string& path,
                    const core::trust::Chain& chain, base::Instant now) {
  TrustStore row;
  row.Runtime = "curl";
  row.Instance = path;
  row.SelectedBy = std::vector<std::string>{"PATH"};
  // A starting value, which stands unless a CA file named by a variable replaces it.
  row.StoreForm = StoreForm::System;
  auto backend = BackendOf(ctx, s.run, path);
  if (!backend) {
    row.NotAssessed = fmt::format("the backend could not be established: {}", backend.error());
    return row;
  }
  // Two layers are unwrapped here: an error means the backend was not established, while an empty
  // value inside a good result means it was reported but not recognised.
  if (!*backend) {
    row.NotAssessed =
        "this build reports a TLS backend this program does not recognise, so which store it reads is undetermined";
    return row;
  }
  row.Backend = **backend;
  if (row.Backend == "schannel") {
    judgedByThisAccount(row, s, path, chain);
  } else if (row.Backend == "openssl" || row.Backend == "libressl" || row.Backend == "boringssl") {
    judgedByAFile(ctx, row, s, path, chain, now);
  } else {
    row.NotAssessed = Unmeasured(row.Backend);
  }
  return row;
}

}  // namespace

core::trust::Probe Probe(file::Source source, file::Resolve resolve, file::List files,
                         RunnerWithout without, std::vector<std::string> pathDirs, Environment env,
                         base::Clock now) {
  // The function owns its captures, so it can be called after Probe has returned.
  return [source = std::move(source), resolve = std::move(resolve), files = std::move(files),
          without = std::move(without), pathDirs = std::move(pathDirs), env = std::move(env),
          now = std::move(now)](
             const base::Context& ctx,
             const core::trust::Chain& chain) -> base::Result<std::vector<TrustStore>> {
    std::vector<TrustStore> rows;
    const std::vector<std::string> installs = Binaries(source, resolve, pathDirs, {"curl"});
    // Finding no curl is an empty list, not an error, and no runner is made for it.
    if (installs.empty()) return rows;
    // One runner, already stripped of the withheld variables, serves the whole run. An unset
    // `without` gives an empty Runner.
    const Settings s{source, resolve, files, without ? without(kWithheld) : Runner{}, env};
    for (const std::string& path : installs) rows.push_back(storeFor(ctx, s, path, chain, now()));
    return rows;
  };
}

}  // namespace vantrel::adapter::probe::curl
