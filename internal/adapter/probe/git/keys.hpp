// The http settings that decide which certificate store git uses, git's
// rules for a key given outside a file, and its reading of a boolean.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::adapter::probe::git {

// The six variables of section http this reader keeps, lower-cased, with
// the spelling sentences use ("sslcainfo" -> "http.sslCAInfo").
const std::map<std::string, std::string, std::less<>>& KeyNames();
// The spelled form; the name itself when it is not one of the six.
std::string Spelled(std::string_view variable);

// The key with section and variable lower-cased, or the clause saying why
// git refuses it ("has no section").
struct Canonical {
  std::string key;
  std::string failure;
};
Canonical CanonicalKey(std::string_view key);

struct Split {
  std::string_view section;
  std::string_view subsection;
  std::string_view variable;
  bool hasSubsection = false;
};
Split SplitKey(std::string_view key);

// On or off as git reads a boolean; none when git would refuse the value.
std::optional<bool> Boolean(std::string_view value);

}  // namespace vantrel::adapter::probe::git
