#include <fmt/format.h>

#include <map>
#include <utility>

#include "internal/adapter/probe/java/java.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/adapter/probe/walk.hpp"
#include "internal/core/fanout/over.hpp"
#include "internal/core/trust/fix.hpp"

namespace vantrel::adapter::probe::java {
namespace {

using core::report::TrustStore;

// keytool's JVM with one compiler thread at its first tier and the serial
// collector: about half the CPU, the same listing.
const std::vector<std::string> kLean = {"-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC",
                                        "-J-XX:CICompilerCount=1", "-J-XX:-UsePerfData"};

// The store one install reads, as keytool is to list it.
struct Reading {
  std::string path;
  std::string type;                     // empty: keytool finds it out
  std::optional<std::string> password;  // none: read as a JVM reads a store with no password
  std::string selectedBy;               // the variable that named it, or empty
};

// A store an option names by a relative path is looked up from wherever
// each java starts.
bool Relative(const Reading& r) { return !r.selectedBy.empty() && !r.path.starts_with('/'); }

Reading ReadingOf(const Install& in, const std::optional<NamedStore>& named) {
  if (!named) return {in.Store, "", std::string(core::trust::kJavaStorePassword), ""};
  return {named->path, named->type, named->password, named->variable};
}

// One listing serves every install whose store is the same file read the
// same way.
std::string KeyOf(const file::Resolve& resolve, const Reading& r) {
  return Resolved(resolve, r.path) + '\0' + r.type + '\0' + (r.password ? "=" + *r.password : "");
}

// keytool's own line on why it stopped, when it gave one.
std::string KeytoolSays(const Output& out) {
  for (const std::string* text : {&out.Stdout, &out.Stderr}) {
    const std::size_t at = text->find("keytool error: ");
    if (at == std::string::npos) continue;
    return text->substr(at, text->find('\n', at) - at);
  }
  return "";
}

// The PEM blocks keytool lists; its warnings fall between them.
base::Result<std::string> anchorsOf(const base::Context& ctx, const Runner& run, const std::string& keytool,
                                    const Reading& r) {
  std::vector<std::string> args = kLean;
  for (const char* word : {"-list", "-rfc", "-keystore"}) args.emplace_back(word);
  args.push_back(r.path);
  if (!r.type.empty()) args.insert(args.end(), {"-storetype", r.type});
  if (r.password) args.insert(args.end(), {"-storepass", *r.password});
  auto out = run(ctx, keytool, args);
  if (!out) return base::Fail(out.error());
  if (out->ExitCode != 0) {
    const std::string says = KeytoolSays(*out);
    if (says.empty()) return base::Fail(base::Errorf("keytool exited with {}", out->ExitCode));
    return base::Fail(base::Errorf("keytool exited with {}: {}", out->ExitCode, says));
  }
  if (out->Truncated)
    return base::Fail(base::Error::New(
        "keytool listed more than this program keeps, so the store was not read in full"));
  return std::move(out->Stdout);
}

TrustStore RowOf(const Install& in, const Reading& r, std::vector<std::string> selectedBy) {
  TrustStore row;
  row.Runtime = "java";
  row.Instance = in.Root;
  row.Variant = in.Variant;
  row.Architecture = in.Architecture;
  row.StoreForm = core::report::StoreForm::File;
  row.StorePath = r.path;
  row.SelectedBy = std::move(selectedBy);
  if (!r.selectedBy.empty()) row.SelectedBy->push_back(r.selectedBy);
  return row;
}

void JudgeJavaRow(TrustStore& row, const Reading& r, const base::Result<std::string>& anchors,
                  const core::trust::Chain& chain, base::Instant now) {
  if (Relative(r)) {
    Undetermined(row, fmt::format(
        "{} names the trust store {}, a relative path each java looks up from wherever it starts, so which store it reads is undetermined",
        r.selectedBy, r.path));
  } else if (!anchors) {
    Undetermined(row, fmt::format("the trust store could not be read: {}", anchors.error()));
  } else {
    Verify(row, *anchors, chain, now);
  }
}

}  // namespace

core::trust::Probe Probe(file::Source source, file::Resolve resolve, Runner run,
                         std::vector<std::string> candidates, std::string javaHome,
                         std::vector<std::string> pathDirs, Options options, base::Clock now) {
  return [ports = Ports{std::move(source), std::move(resolve), std::move(run)},
          candidates = std::move(candidates), javaHome = std::move(javaHome),
          pathDirs = std::move(pathDirs), named = NamedTrustStore(options), now = std::move(now)](
             const base::Context& ctx,
             const core::trust::Chain& chain) -> base::Result<std::vector<TrustStore>> {
    const std::vector<std::string> javas =
        Binaries(ports.Source, ports.Resolve, pathDirs, {"java"});
    const std::vector<Install> installs = Installations(ports, candidates, javas);
    const std::string firstJava = javas.empty() ? "" : Resolved(ports.Resolve, javas.front());

    // One keytool per store file, started by the first install reading it.
    std::vector<Reading> readings;
    std::vector<std::size_t> listingOf;
    std::vector<std::size_t> lister;
    std::map<std::string, std::size_t> byKey;
    for (std::size_t i = 0; i < installs.size(); ++i) {
      readings.push_back(ReadingOf(installs[i], named));
      const auto [at, fresh] = byKey.emplace(KeyOf(ports.Resolve, readings.back()), lister.size());
      if (fresh) lister.push_back(i);
      listingOf.push_back(at->second);
    }
    std::vector<base::Result<std::string>> listings(lister.size(), base::Fail(base::Error::New("not listed")));
    // keytool takes a second or more to start: the stores are listed at once.
    base::Error err = core::fanout::Over(static_cast<int>(lister.size()), [&](int k) {
      const std::size_t i = lister[static_cast<std::size_t>(k)];
      if (!Relative(readings[i])) listings[static_cast<std::size_t>(k)] = anchorsOf(ctx, ports.Run, installs[i].Keytool, readings[i]);
    });
    if (err) return base::Fail(err);

    std::vector<TrustStore> rows;
    for (std::size_t i = 0; i < installs.size(); ++i) {
      rows.push_back(RowOf(installs[i], readings[i], SelectedBy(ports.Resolve, installs[i], javaHome, pathDirs, firstJava)));
      rows.back().StoreFile = Resolved(ports.Resolve, readings[i].path);
      JudgeJavaRow(rows.back(), readings[i], listings[listingOf[i]], chain, now());
    }
    return rows;
  };
}

}  // namespace vantrel::adapter::probe::java
