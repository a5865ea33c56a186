/*
 * Walks the PATH hits for the Python and pip commands and reduces them to one entry per
 * interpreter. A hit is followed either by running an app alias or by reading where its file
 * leads, and gets an identity key under which later hits merge into the first. The order of hits
 * therefore decides both the order of the result and which commands an entry is credited with.
 */
#include "internal/adapter/probe/python/interpreters.hpp"

#include <map>
#include <set>

#include "internal/base/path.hpp"
#include "internal/adapter/probe/python/targets.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::probe::python {
namespace {

// The Windows alias that opens the Store page instead of running Python.
constexpr std::string_view kStoreInstaller = "microsoft.desktopappinstaller_8wekyb3d8bbwe";

std::vector<std::string> ExecutableNames(std::string_view platform) {
  if (platform == "windows") return {"python.exe", "python3.exe", "pip.exe", "pip3.exe"};
  return {"python", "python3", "pip", "pip3"};
}

std::string EnvironmentOf(const Machine& m, const std::string& path) {
  const std::string own = base::DirPath(path);
  // For /v/bin/python3 this tries /v/pyvenv.cfg, then /v/bin/pyvenv.cfg; the first that opens
  // names the environment, and its content is not read.
  for (const std::string& dir : {base::DirPath(own), own}) {
    auto cfg = m.source(base::JoinPath(dir, "pyvenv.cfg"));
    if (!cfg) continue;
    (void)(*cfg)->Close();
    return PathKey(dir);
  }
  return "";
}

struct Followed {
  Interpreter interpreter;  // no path: the hit leads nowhere
  std::string identity;
};

// An alias is asked at once; the executable it reports, when absolute, is
// the interpreter, and otherwise every alias of its package is one.
Followed FromAlias(const base::Context& ctx, const Machine& m, const Hit& hit) {
  // An empty path makes the caller drop the hit, so nothing is run for these aliases.
  if (base::AsciiLower(hit.Package) == kStoreInstaller || !CommandOf(hit).starts_with("python")) return {};
  Asked asked = Ask(ctx, m.run, hit.Path);
  Followed f{{hit.Path, {}, true, std::move(asked.reply), std::move(asked.why)}, ""};
  if (f.interpreter.reply && Absolute(f.interpreter.reply->Executable, m.platform)) {
    f.interpreter.path = f.interpreter.reply->Executable;
    f.identity = Identity(m, f.interpreter.path);
  } else {
    // Without an absolute executable the package becomes the key; the leading NUL marks it as
    // such.
    f.identity = std::string(1, '\0') + base::AsciiLower(hit.Package);
  }
  return f;
}

Followed Follow(const base::Context& ctx, const Machine& m, const std::vector<std::string>& pathDirs, const Hit& hit) {
  if (!hit.Package.empty()) return FromAlias(ctx, m, hit);
  auto target = LeadsTo(m.source, pathDirs, m.platform, hit);
  if (!target) return {};
  return {{*target, {}, false, std::nullopt, ""}, Identity(m, *target)};
}

}  // namespace

std::string Identity(const Machine& m, const std::string& path) {
  return IdentityKey(m.resolve, path) + '\0' + EnvironmentOf(m, path);
}

std::vector<Interpreter> Interpreters(const base::Context& ctx, const Machine& m,
                                      const std::vector<std::string>& pathDirs) {
  std::vector<Interpreter> found;
  std::map<std::string, std::size_t> byIdentity;
  std::set<std::string> met, askedPackages;
  for (const Hit& hit : OnPathOrAliases(m.source, m.alias, pathDirs, ExecutableNames(m.platform))) {
    const std::string command = CommandOf(hit);
    // A name counts as met even when its hit leads nowhere, because a later file of that name is
    // not what the prompt would start.
    const bool shadowed = !met.insert(command).second;
    const std::string package = base::AsciiLower(hit.Package);
    if (!package.empty() && shadowed && askedPackages.contains(package)) continue;
    Followed f = Follow(ctx, m, pathDirs, hit);
    if (!package.empty() && f.interpreter.asked) askedPackages.insert(package);
    if (f.interpreter.path.empty()) continue;
    // found.size() is the index a new entry is about to get; for a known identity the stored index
    // stays.
    auto [at, fresh] = byIdentity.try_emplace(f.identity, found.size());
    if (fresh) {
      f.interpreter.selectedBy = {"PATH"};
      found.push_back(std::move(f.interpreter));
    } else if (f.interpreter.asked && !found[at->second].asked) {
      // A file hit came first and an alias now leads to the same interpreter: the entry keeps its
      // path and place and takes over the answer.
      Interpreter& earlier = found[at->second];
      earlier.asked = true;
      earlier.reply = std::move(f.interpreter.reply);
      earlier.why = std::move(f.interpreter.why);
    }
    if (!shadowed) found[at->second].selectedBy.push_back(command);
  }
  return found;
}

}  // namespace vantrel::adapter::probe::python
