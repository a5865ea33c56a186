/*
 * Lists the places where curl would look for a configuration file and stops the judgement at the
 * first one that holds a file or lies off this machine. A ConfigOrder describes the places as
 * data, ConfigCandidates turns it into paths using the environment, and ConfigFileStops opens
 * those paths in turn.
 */
#include "internal/adapter/probe/curl/config.hpp"

#include <fmt/format.h>

#include <array>

#include "internal/adapter/file/errors.hpp"
#include "internal/base/path.hpp"

namespace vantrel::adapter::probe::curl {

// Built on the first call and shared afterwards. The values after the places are dotscore 2,
// besideBinary true and account false.
const ConfigOrder& WindowsConfigOrder() {
  static const ConfigOrder order{
      {{"CURL_HOME", "", false},
       {"XDG_CONFIG_HOME", "", true},
       {"HOME", "", false},
       {"USERPROFILE", "", false},
       {"APPDATA", "", false},
       {"USERPROFILE", "Application Data", false},
       {"CURL_HOME", ".config", true},
       {"HOME", ".config", true}},
      2,
      true,
      false,
  };
  return order;
}

// As curl reads them on Linux (seen with strace): XDG_CONFIG_HOME holds a
// .curlrc, and when it is set no .config folder is tried.
const ConfigOrder& OtherConfigOrder() {
  static const ConfigOrder order{
      {{"CURL_HOME", "", false},
       {"XDG_CONFIG_HOME", "", false, true},
       {"HOME", "", false},
       {"CURL_HOME", ".config", true},
       {"HOME", ".config", true}},
      1,
      false,
      true,
  };
  return order;
}

const ConfigOrder& ConfigOrderOn(const std::string& platform) {
  return platform == "windows" ? WindowsConfigOrder() : OtherConfigOrder();
}

std::vector<std::string> ConfigCandidates(const ConfigOrder& order, const Environment& env,
                                          const std::string& binary) {
  std::vector<std::string> paths;
  // Starts as the order's dotscore and drops to 0 once a curlrc place is used, which ends both the
  // "_curlrc" names and any later curlrc place.
  int d = order.dotscore;
  for (const ConfigPlace& place : order.places) {
    const auto value = env.Homes.find(place.variable);
    // An unset or empty variable is skipped before it can touch `d`, so a place that was not
    // usable does not block the later ones.
    if (value == env.Homes.end() || value->second.empty()) continue;
    const std::string folder =
        place.below.empty() ? value->second : base::JoinPath(value->second, place.below);
    if (!place.withoutDot) {
      paths.push_back(base::JoinPath(folder, ".curlrc"));
      if (d == 2) paths.push_back(base::JoinPath(folder, "_curlrc"));
      // With XDG_CONFIG_HOME set on Linux, its .curlrc is listed and both .config places then give
      // nothing.
      if (place.endsCurlrc) d = 0;
    } else if (d != 0) {
      // curl takes the first curlrc place it can use and no other.
      paths.push_back(base::JoinPath(folder, "curlrc"));
      d = 0;
    }
  }
  if (order.account && !env.Account.empty())
    paths.push_back(base::JoinPath(env.Account, ".curlrc"));
  if (order.besideBinary) {
    const std::string folder = base::DirPath(binary);
    paths.push_back(base::JoinPath(folder, ".curlrc"));
    paths.push_back(base::JoinPath(folder, "_curlrc"));
  }
  return paths;
}

std::string ConfigFileStops(const file::Source& source, const ConfigOrder& order,
                            const Environment& env, const std::string& binary) {
  for (const std::string& candidate : ConfigCandidates(order, env, binary)) {
    auto opened = source(candidate);
    // Stops here instead of trying later candidates, since a file at this place would come before
    // them. Any other error on opening moves on to the next candidate.
    if (!opened && base::As<file::RemotePath>(opened.error()) != nullptr) {
      return fmt::format(
          "curl would look for its configuration file at {}, which is not on this machine, so whether one waits there was not read",
          candidate);
    }
    if (!opened) continue;
    std::array<char, 1> one;
    const file::ReadResult r = (*opened)->Read(one);
    (void)(*opened)->Close();
    // One byte is asked for just to see whether the file can be read. An empty file gives no bytes
    // and no error and still counts; only a read that fails is passed over.
    if (r.count == 0 && r.err) continue;
    return fmt::format(
        "curl reads the configuration file {} on every run, and a line in it can name a CA file or switch a certificate check off - this program does not read it",
        candidate);
  }
  return "";
}

}  // namespace vantrel::adapter::probe::curl
