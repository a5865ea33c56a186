// How node reads the CA options in NODE_OPTIONS, and which node releases
// know --use-system-ca.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::adapter::probe::node {

// "NODE_OPTIONS ends with a backslash inside a quoted string"
extern const base::Error ErrEscapeAtTheEnd;
// "NODE_OPTIONS ends inside a quoted string"
extern const base::Error ErrUnterminated;

// The words of NODE_OPTIONS as node splits them: blanks part words outside
// double quotes; inside them a backslash takes the next byte as it is.
base::Result<std::vector<std::string>> SplitOptions(std::string_view options);

// The CA options among the words, in order, as "--use-system-ca" or
// "--no-use-system-ca" (underscores read as dashes, any "=value" dropped).
std::vector<std::string> Mentions(const std::vector<std::string>& words);

// Each CA option said, without its dashes, to whether it is on; a later
// mention overrides an earlier one.
std::map<std::string, bool> FlagsIn(const std::vector<std::string>& said);

// Whether this release reads NODE_USE_SYSTEM_CA: v22.19 and later v22,
// v24.6 and later v24, and v25 onwards; unreadable versions do not.
bool KnowsUseSystemCA(std::string_view version);

}  // namespace vantrel::adapter::probe::node
