/*
 * Lists the places to look for Java: a fixed set of parent folders, and the function that turns
 * parents into candidate homes through a lister it is given.
 */
#include "internal/app/cli/java_candidates.hpp"

#include "internal/base/path.hpp"

namespace vantrel::app::cli {

// Built on the first call and kept until the process ends, so the reference stays valid.
const std::vector<std::string>& JavaParents() {
  static const std::vector<std::string> parents{
      "C:\\Program Files\\Java",           "C:\\Program Files (x86)\\Java",
      "C:\\Program Files\\OpenJDK",        "C:\\Program Files\\Eclipse Adoptium",
      "C:\\Program Files\\Microsoft",      "C:\\Program Files\\Amazon Corretto",
      "C:\\Program Files\\Zulu",           "/usr/lib/jvm",
      "/Library/Java/JavaVirtualMachines",
  };
  return parents;
}

// For example, /usr/lib/jvm/a gives that folder and /usr/lib/jvm/a/Contents/Home; neither is
// checked here for a Java. Without a lister the result is empty.
std::vector<std::string> JavaCandidates(const std::vector<std::string>& parents,
                                        const adapter::file::List& folders) {
  std::vector<std::string> candidates;
  for (const std::string& parent : parents) {
    // A Windows folder is no path here, and is never read relative to ours.
    if (!parent.starts_with('/') || adapter::file::IsRemote(parent) || !folders) continue;
    auto listed = folders(parent);
    if (!listed) continue;
    for (const std::string& folder : *listed) {
      candidates.push_back(folder);
      candidates.push_back(base::JoinPath(folder, "Contents/Home"));
    }
  }
  return candidates;
}

}  // namespace vantrel::app::cli
