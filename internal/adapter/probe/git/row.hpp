// One git installation's row of the trust matrix: which store git would
// hand its libcurl, worked out from the configuration alone, and what that
// store makes of the presented chain. The steps are exposed for the tests.
#pragma once

#include <optional>
#include <string>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/git/environment.hpp"
#include "internal/adapter/probe/git/install.hpp"
#include "internal/adapter/probe/git/settings.hpp"
#include "internal/adapter/probe/ports.hpp"
#include "internal/base/context.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe::git {

// The row for one install; SelectedBy is left for the caller.
core::report::TrustStore StoreFor(const base::Context& ctx, const Ports& ports, const file::List& files,
                                  const Install& install, const Settings& settings, const Environment& env,
                                  const core::trust::Chain& chain, base::Instant now);

// A CA file or folder, and what named it ("GIT_SSL_CAINFO",
// "http.sslCAInfo", ...). The variable wins over the setting, even empty.
struct Named {
  std::string by;
  std::string path;
};
std::optional<Named> CAFile(const Settings& settings, const Environment& env);
std::optional<Named> CADirectory(const Settings& settings, const Environment& env);

// The first sentence a condition that is not evaluated leaves open, for a
// key the variables do not override; empty when none.
std::string Conditional(const Settings& settings, const Environment& env);
// A value of the Schannel keys git would stop on; empty when none.
std::string SchannelKeyUnread(const Settings& settings, const std::string& platform);
// Why no store decides at all; empty when verification is on.
std::string VerificationOff(const Settings& settings, const Environment& env);
// Revocation checked strictly, which this program cannot follow.
std::string StrictRevocation(const Settings& settings);

// The file's bytes when it could be read; the row then names the file.
std::optional<std::string> OpenBundle(core::report::TrustStore& store, const file::Source& source,
                                      const Named& named);

// The named file judged as libcurl would read it, or the folder's sentence.
void JudgedByAFile(core::report::TrustStore& store, const file::Source& source, const file::List& files,
                   const Settings& settings, const Environment& env, const core::trust::Chain& chain,
                   base::Instant now);

// What git on Schannel loads from a CA file, or the clause saying why it
// stops every connection over it.
struct SchannelLoad {
  std::string text;
  std::string refusal;
};
SchannelLoad SchannelReads(std::string_view bundle);
// An error when the PEM block is not one readable certificate.
base::Error CertificateIn(std::string_view block);

// git's libcurl chooses: on Linux the distribution's own build may read
// the platform store's bundle; elsewhere the build decides unseen.
void NoBackendNamed(const base::Context& ctx, core::report::TrustStore& store, const Ports& ports,
                    const file::List& files, const Install& install, const Settings& settings,
                    const Environment& env, const core::trust::Chain& chain, base::Instant now);

void SchannelRow(core::report::TrustStore& store, const file::Source& source, const Settings& settings,
                 const Environment& env, const core::trust::Chain& chain, base::Instant now);

}  // namespace vantrel::adapter::probe::git
