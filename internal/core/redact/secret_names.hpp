// Whether the name of a setting or a query parameter says its value is a
// secret: the name is cut into lower-case segments (camelCase, snake_case,
// acronyms) and each segment, and all of them joined, is looked up.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vantrel::core::redact {

using WordSet = std::unordered_set<std::string>;

// Credential words and their plurals; "key" and "sig" only in a query.
const WordSet& SettingSecretWords();
const WordSet& QuerySecretWords();

// The name a setting is known by: leading dashes dropped, and the D of a
// -Dname property switch with them.
std::string_view SettingName(std::string_view name);

std::vector<std::string> SegmentsOf(std::string_view name);

bool NamesASecret(std::string_view name, const WordSet& words);

// A setting names a secret when its name does, read with or without the
// letter after its dashes, so "--Password" is not taken for a -D switch
// naming "assword".
bool SettingNamesASecret(std::string_view name);

}  // namespace vantrel::core::redact
