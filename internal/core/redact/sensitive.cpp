/*
 * Builds the entries for names that are to be replaced, each with a pattern that finds the name in
 * a text. Host, Resolver and Spelling all go through SensitiveOf, which gives an empty name no
 * text and a null pattern.
 */
#include "internal/core/redact/sensitive.hpp"

#include "internal/base/utf8.hpp"

namespace vantrel::core::redact {
namespace {

bool IsASCIIWord(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

Sensitive SensitiveOf(std::string kind, std::string_view name) {
  if (name.empty()) return {std::move(kind), {}, nullptr, {}};
  return {std::move(kind), std::string(name), WholeWord(name), {}};
}

}  // namespace

std::shared_ptr<const re2::RE2> WholeWord(std::string_view name) {
  std::string pattern = "(?i)";
  // A word boundary is asked for only beside an ASCII word character. After a name ending in a
  // dot, \b would demand a word character next and miss the name before a space.
  if (!name.empty() && IsASCIIWord(name.front())) pattern += R"(\b)";
  pattern += re2::RE2::QuoteMeta(name);
  if (!name.empty() && IsASCIIWord(name.back())) pattern += R"(\b)";
  // Case is folded over Unicode; a name that is not valid UTF-8 is matched
  // over bytes instead, so that it is still found.
  re2::RE2::Options options;
  options.set_log_errors(false);
  if (!base::ValidUTF8(name)) options.set_encoding(re2::RE2::Options::EncodingLatin1);
  return std::make_shared<const re2::RE2>(pattern, options);
}

Sensitive Host(std::string_view name) { return SensitiveOf("host", name); }

Sensitive Resolver(std::string_view name) { return SensitiveOf("resolver", name); }

Sensitive Spelling(const Sensitive& entry, std::string_view other) {
  Sensitive spelling = SensitiveOf(entry.kind, other);
  // Points at the first name even when entry is itself a spelling, so a spelling of a spelling
  // still leads to the same pseudonym in one step.
  if (!spelling.text.empty()) spelling.spelling_of = entry.spelling_of.empty() ? entry.text : entry.spelling_of;
  return spelling;
}

}  // namespace vantrel::core::redact
