#include "internal/adapter/probe/git/row.hpp"

#include <fmt/format.h>

#include "internal/adapter/probe/defer.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::adapter::probe::git {

void NoBackendNamed(const base::Context& ctx, core::report::TrustStore& store, const Ports& ports,
                    const file::List& files, const Install& install, const Settings& settings,
                    const Environment& env, const core::trust::Chain& chain, base::Instant now) {
  const std::string unseen =
      "git names no http.sslBackend, so it uses the one libcurl was built with, and the store that build reads is compiled into it";
  if (env.Platform != "linux") {
    store.NotAssessed = unseen;
  } else if (CAFile(settings, env) || CADirectory(settings, env)) {
    JudgedByAFile(store, ports.Source, files, settings, env, chain, now);
  } else {
    DeferToThePlatform(ctx, store, ports, LibcurlBuilds(), install.OnPath ? install.Instance : "", "git", unseen);
  }
}

core::report::TrustStore StoreFor(const base::Context& ctx, const Ports& ports, const file::List& files,
                                  const Install& install, const Settings& settings, const Environment& env,
                                  const core::trust::Chain& chain, base::Instant now) {
  core::report::TrustStore store;
  store.Runtime = "git";
  store.Instance = install.Instance;
  store.Architecture = install.Architecture;
  store.Backend = settings.Backend;
  store.StoreForm = core::report::StoreForm::System;
  store.SelectedBy = std::vector<std::string>{};
  if (!settings.Unreadable.empty()) {
    store.NotAssessed = "this install's configuration could not be read in full, so what it points at is unknown: " + settings.Unreadable;
    return store;
  }
  // With verification off nothing conditional can matter.
  const std::string open = env.NoVerify ? "" : Conditional(settings, env);
  for (const std::string& why : {open, SchannelKeyUnread(settings, env.Platform), VerificationOff(settings, env)}) {
    if (!why.empty()) {
      store.NotAssessed = why;
      return store;
    }
  }
  if (settings.Backend == "openssl") {
    if (CAFile(settings, env) || CADirectory(settings, env)) {
      JudgedByAFile(store, ports.Source, files, settings, env, chain, now);
    } else {
      store.NotAssessed = "git is set to use openssl and neither http.sslCAInfo nor GIT_SSL_CAINFO names a file, so the bundle it would read is its build-time default";
    }
  } else if (settings.Backend == "schannel") {
    SchannelRow(store, ports.Source, settings, env, chain, now);
  } else if (!settings.BackendLevel.empty()) {
    store.NotAssessed = fmt::format("http.sslBackend is {} at the {} level, which this program does not know how to follow",
                                    base::Quote(settings.Backend), settings.BackendLevel);
  } else {
    NoBackendNamed(ctx, store, ports, files, install, settings, env, chain, now);
  }
  return store;
}

}  // namespace vantrel::adapter::probe::git
