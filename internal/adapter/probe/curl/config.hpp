// Where curl looks for a configuration file, any line of which could name a
// CA file or switch certificate checks off: one found stops the judgement.
#pragma once

#include <string>
#include <vector>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/curl/environment.hpp"

namespace vantrel::adapter::probe::curl {

struct ConfigPlace {
  std::string variable;     // one of HomeVariables
  std::string below;        // a sub-folder, or empty
  bool withoutDot = false;  // the file is called curlrc here
  bool endsCurlrc = false;  // once used, the curlrc places offer nothing
};

struct ConfigOrder {
  std::vector<ConfigPlace> places;
  int dotscore = 1;  // 2: ".curlrc" then "_curlrc"; 1: ".curlrc" only
  bool besideBinary = false;
  bool account = false;
};

const ConfigOrder& WindowsConfigOrder();
const ConfigOrder& OtherConfigOrder();
// WindowsConfigOrder on "windows", OtherConfigOrder elsewhere.
const ConfigOrder& ConfigOrderOn(const std::string& platform);

// The paths curl tries, in order.
std::vector<std::string> ConfigCandidates(const ConfigOrder& order, const Environment& env,
                                          const std::string& binary);

// The sentence that stops the judgement: a configuration file found, or a
// candidate off this machine. Empty when the judgement goes on.
std::string ConfigFileStops(const file::Source& source, const ConfigOrder& order,
                            const Environment& env, const std::string& binary);

}  // namespace vantrel::adapter::probe::curl
