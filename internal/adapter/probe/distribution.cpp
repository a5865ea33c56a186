/*
 * Works out from files which Linux distribution this is and which CA bundle counts as the
 * platform's own. Both searches take a list of paths in order of preference and move on only when
 * a path does not exist; another kind of failure settles the answer at that path.
 */
#include "internal/adapter/probe/distribution.hpp"

#include <string_view>

#include "internal/adapter/file/errors.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::probe {
namespace {

constexpr std::string_view kUnknown = "linux";
constexpr std::size_t kLongestReleaseLine = 64 << 10;

std::string_view Unquoted(std::string_view v) {
  // The length check keeps a lone quote from serving as both opening and closing mark. Unmatched
  // quotes stay, and PlainWord then refuses them.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

bool PlainWord(std::string_view v) {
  if (v.empty() || v.size() > 64) return false;
  for (char c : v) {
    // Capitals are refused, so ID=Debian comes out as "linux".
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The last ID= line's value; reading stops at an overlong line.
std::string IDOf(std::string_view text) {
  std::string_view id;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Leaves the loop with the ID found so far, if there was one.
    if (line.size() > kLongestReleaseLine) break;
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::string_view trimmed = base::TrimSpace(line);
    const std::size_t eq = trimmed.find('=');
    // The whole key must match, so VERSION_ID=12 is passed over.
    if (eq != std::string_view::npos && trimmed.substr(0, eq) == "ID") {
      id = Unquoted(trimmed.substr(eq + 1));
    }
  }
  return PlainWord(id) ? std::string(id) : std::string(kUnknown);
}

}  // namespace

const std::vector<std::string>& LinuxReleases() {
  static const std::vector<std::string> files{"/etc/os-release", "/usr/lib/os-release"};
  return files;
}

// Order matters, as FirstBundle takes the first path that exists.
const std::vector<std::string>& LinuxBundles() {
  static const std::vector<std::string> bundles{
      "/etc/ssl/certs/ca-certificates.crt",
      "/etc/pki/tls/certs/ca-bundle.crt",
      "/etc/ssl/ca-bundle.pem",
      "/etc/pki/tls/cacert.pem",
      "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem",
      "/etc/ssl/cert.pem",
  };
  return bundles;
}

std::string Distribution(const file::Source& source, const std::vector<std::string>& releases) {
  for (const std::string& path : releases) {
    auto text = file::ReadFrom(source, path);
    // A file that exists but cannot be read gives "linux" without trying the next one.
    if (!text && file::IsNotExist(text.error())) continue;
    return text ? IDOf(*text) : std::string(kUnknown);
  }
  return std::string(kUnknown);
}

std::optional<std::string> FirstBundle(const file::Source& source,
                                       const std::vector<std::string>& bundles) {
  for (const std::string& path : bundles) {
    auto opened = source(path);
    if (opened) (void)(*opened)->Close();
    // A bundle that exists but cannot be opened is still the answer, so a later path does not take
    // its place.
    if (opened || !file::IsNotExist(opened.error())) return path;
  }
  return std::nullopt;
}

}  // namespace vantrel::adapter::probe
