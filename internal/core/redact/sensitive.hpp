// Names that the names mode replaces by pseudonyms wherever they occur.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <re2/re2.h>

namespace vantrel::core::redact {

struct Sensitive {
  std::string kind;  // "host" or "resolver": names the pseudonym
  std::string text;  // the name as written
  std::shared_ptr<const re2::RE2> pattern;  // WholeWord of text
  // The name whose pseudonym this spelling shares; empty for the name itself.
  std::string spelling_of;
};

// The name as a whole word, in any case: a resolver ending in 1 is not found
// inside one ending in 10, and WWW.EXAMPLE.COM is example.com's www name.
std::shared_ptr<const re2::RE2> WholeWord(std::string_view name);

// An empty name gives an entry that New drops.
Sensitive Host(std::string_view name);
Sensitive Resolver(std::string_view name);
// Another spelling of entry's name (the typed form of an international host
// beside its ASCII form) that is given the same pseudonym.
Sensitive Spelling(const Sensitive& entry, std::string_view other);

}  // namespace vantrel::core::redact
