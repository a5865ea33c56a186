/*
 * Turns candidate folders and the paths of java programs into a list of distinct installations,
 * and tells whether JAVA_HOME or PATH leads to a given one. A folder counts when its certificate
 * store and keytool can be opened through the given source; links are followed through the given
 * resolver, both to find folders and to recognise the same one under two names.
 */
#include <set>

#include "internal/base/path.hpp"
#include "internal/adapter/probe/architecture.hpp"
#include "internal/adapter/probe/file_end.hpp"
#include "internal/adapter/probe/java/java.hpp"
#include "internal/adapter/probe/walk.hpp"

namespace vantrel::adapter::probe::java {
namespace {

// Opened and closed at once: only whether it can be opened counts.
bool opens(const file::Source& source, const std::string& path) {
  auto stream = source(path);
  if (!stream) return false;
  (void)(*stream)->Close();
  return true;
}

// The program in Root/bin, or empty when it does not open.
std::string binaryIn(const file::Source& source, const std::string& root, const std::string& name) {
  const std::string path = base::JoinPath(root, "bin/" + name);
  return opens(source, path) ? path : "";
}

}  // namespace

std::vector<Install> Installations(const Ports& ports, const std::vector<std::string>& candidates,
                                   const std::vector<std::string>& javas) {
  std::vector<std::string> folders = candidates;
  // Links are followed first, since a java on PATH is often a link: one resolving to
  // /opt/jdk/bin/java gives /opt/jdk.
  for (const std::string& java : javas)
    folders.push_back(base::DirPath(base::DirPath(Resolved(ports.Resolve, java))));

  std::vector<Install> installs;
  std::set<std::string> seen;
  for (const std::string& root : folders) {
    Install in{root, base::JoinPath(root, "lib/security/cacerts"), "", "", ""};
    if (!opens(ports.Source, in.Store)) continue;
    in.Keytool = binaryIn(ports.Source, root, "keytool");
    if (in.Keytool.empty()) continue;
    // Checked only after the store and keytool opened, so a folder that fails never blocks a later
    // one. The first spelling of an installation is the one kept.
    if (!seen.insert(IdentityKey(ports.Resolve, root)).second) continue;
    in.Variant = binaryIn(ports.Source, root, "javac").empty() ? "jre" : "jdk";
    in.Architecture = Architecture(ports.Source, in.Keytool);
    installs.push_back(std::move(in));
  }
  return installs;
}

std::vector<std::string> SelectedBy(const file::Resolve& resolve, const Install& install,
                                    const std::string& javaHome,
                                    const std::vector<std::string>& pathDirs,
                                    const std::string& firstJava) {
  // Lexically, or as the same folder once links are followed.
  const auto same = [&](const std::string& a, const std::string& b) {
    // The comparison as written comes first and spares following links when it already matches.
    if (SameOrInside(a, b) || SameOrInside(b, a)) return true;
    const std::string ra = Resolved(resolve, a), rb = Resolved(resolve, b);
    return SameOrInside(ra, rb) || SameOrInside(rb, ra);
  };
  std::vector<std::string> by;
  if (!javaHome.empty() && same(javaHome, install.Root)) by.emplace_back("JAVA_HOME");
  // The first java is a real path already, so the root must be resolved as well for the two to be
  // comparable.
  bool onPath = !firstJava.empty() && SameOrInside(firstJava, Resolved(resolve, install.Root));
  for (const std::string& dir : pathDirs) onPath = onPath || SameOrInside(dir, install.Root);
  if (onPath) by.emplace_back("PATH");
  return by;
}

}  // namespace vantrel::adapter::probe::java
