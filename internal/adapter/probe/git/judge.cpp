/*
 * Decides what git's own settings and variables mean for a trust store row. Variables are weighed
 * before settings, and a sentence is returned or stored wherever the outcome cannot be settled.
 * JudgedByAFile leads the way for a named CA file: it gives up if a CA directory is named, loads
 * the bundle with OpenBundle, and verifies the chain against it before weighing the platform's
 * directories.
 */
#include <fmt/format.h>

#include "internal/base/path.hpp"
#include "internal/adapter/probe/ca_directories.hpp"
#include "internal/adapter/probe/file_end.hpp"
#include "internal/adapter/probe/git/keys.hpp"
#include "internal/adapter/probe/git/row.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::adapter::probe::git {
namespace {

std::optional<Named> Either(const Variable& variable, const char* name, const std::string& setting,
                            const std::string& level, const char* key) {
  // A variable that is set wins even when its value is empty, which is why Set is asked and not
  // the value.
  if (variable.Set) return Named{name, variable.Value};
  // The level tells whether the setting was found; its value may itself be empty.
  if (!level.empty()) return Named{key, setting};
  return std::nullopt;
}

// Whether a variable makes a conditional setting of this key moot.
bool Overridden(const std::string& key, const Settings& settings, const Environment& env) {
  if (key == "sslcainfo") return env.CAInfo.Set;
  if (key == "sslcapath") return env.CAPath.Set;
  // These keys matter to the Schannel backend alone, so with another backend, or none named, they
  // are passed over.
  if (key == "schannelusesslcainfo" || key == "schannelcheckrevoke") return settings.Backend != "schannel";
  return false;
}

}  // namespace

std::optional<Named> CAFile(const Settings& settings, const Environment& env) {
  return Either(env.CAInfo, "GIT_SSL_CAINFO", settings.CAInfo, settings.CAInfoLevel, "http.sslCAInfo");
}

std::optional<Named> CADirectory(const Settings& settings, const Environment& env) {
  return Either(env.CAPath, "GIT_SSL_CAPATH", settings.CAPath, settings.CAPathLevel, "http.sslCAPath");
}

std::string Conditional(const Settings& settings, const Environment& env) {
  if (settings.Conditional.empty()) return "";
  // The order of this list picks the sentence when several conditional settings are present: the
  // first one not overridden is returned.
  for (const char* key : {"sslbackend", "sslverify", "sslcainfo", "sslcapath", "schannelusesslcainfo",
                          "schannelcheckrevoke"}) {
    auto it = settings.Conditional.find(key);
    if (it != settings.Conditional.end() && !Overridden(key, settings, env)) return it->second;
  }
  // The empty key holds a conditional include that could not be read. It comes last, so a setting
  // that is known by name is reported before it.
  auto failed = settings.Conditional.find("");
  return failed != settings.Conditional.end() ? failed->second : "";
}

std::string VerificationOff(const Settings& settings, const Environment& env) {
  // Asked before the settings, so it decides even where http.sslVerify is true.
  if (env.NoVerify) {
    return "GIT_SSL_NO_VERIFY is set, so git does not verify the server's certificate at all and no store decides what it makes of the chain";
  }
  // Without a level the setting is absent and verification stays on.
  if (settings.VerifyLevel.empty()) return "";
  const std::optional<bool> on = Boolean(settings.Verify);
  if (!on) {
    return fmt::format("http.sslVerify is {} at the {} level, which this program does not read as true or false",
                       base::Quote(settings.Verify), settings.VerifyLevel);
  }
  if (!*on) {
    return fmt::format("http.sslVerify is false at the {} level, so git does not verify the server's certificate at all and no store decides what it makes of the chain",
                       settings.VerifyLevel);
  }
  return "";
}

// Returns the bundle's bytes, or nullopt after writing the reason into NotAssessed, so the caller
// only has to stop.
std::optional<std::string> OpenBundle(core::report::TrustStore& store, const file::Source& source,
                                      const Named& named) {
  // Leaves before the form and path are written, so the row keeps what it had for them.
  if (named.path.empty()) {
    store.NotAssessed = fmt::format(
        "{} is set and empty, which git hands its libcurl as the name of a file, and what the library then reads was not established",
        named.by);
    return std::nullopt;
  }
  store.StoreForm = core::report::StoreForm::File;
  // Shown cleaned but opened as written. Form and path are filled before the read, so a row for an
  // unreadable file still names it.
  store.StorePath = base::CleanPath(named.path);
  base::Result<std::string> bytes = file::ReadFrom(source, named.path);
  if (!bytes) {
    store.NotAssessed = fmt::format("the bundle named by {} could not be read: {}", named.by, bytes.error());
    return std::nullopt;
  }
  store.FileEnd = EndOf(*bytes);
  return std::move(*bytes);
}

void JudgedByAFile(core::report::TrustStore& store, const file::Source& source, const file::List& files,
                   const Settings& settings, const Environment& env, const core::trust::Chain& chain,
                   base::Instant now) {
  // A named directory leaves the outcome open whatever the CA file holds, so it is tested before
  // any file is opened.
  if (const std::optional<Named> dir = CADirectory(settings, env)) {
    store.NotAssessed =
        dir->path.empty()
            ? fmt::format("{} is set and empty, which git hands its libcurl as the name of a directory, and what the library then reads was not established",
                          dir->by)
            : fmt::format("{} names the directory {}, which git hands its libcurl beside any CA file, and which certificates there count depends on the TLS library it was built with, which this program does not check",
                          dir->by, dir->path);
    return;
  }
  const std::optional<Named> named = CAFile(settings, env);
  // With no file named, the row is left as it came.
  if (!named) return;
  const std::optional<std::string> bundle = OpenBundle(store, source, *named);
  if (!bundle) return;
  Verify(store, *bundle, chain, now);
  // Follows Verify because the file's own verdict matters here: a chain the file does not close
  // may still be closed by a directory, and the row is then left open.
  WeighDirectories(store, source, files, CADirectoriesOn(env.Platform), *bundle, chain, now,
                   LibcurlDirectorySentences(named->by, "git"));
}

}  // namespace vantrel::adapter::probe::git
