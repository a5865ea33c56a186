#include "internal/tool/spec/strict.hpp"

#include "internal/base/quote.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::tool::spec {

base::Result<jsontext::Value> Strictly(std::string_view data) {
  auto parsed = jsontext::Parse(data);
  if (!parsed) {
    return base::Fail(base::Wrapf(parsed.error(), "the document {}", parsed.error()));
  }
  if (!parsed->Duplicates.empty()) {
    const jsontext::Duplicate& d = parsed->Duplicates.front();
    return base::Fail(base::Errorf("the document carries the name {} twice (at {})",
                                   base::Quote(d.Name), base::Quote(d.Path)));
  }
  return std::move(parsed->Value);
}

namespace {

// Equal but for letter case, rune by rune; invalid bytes must match exactly.
bool EqualFold(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    const base::Decoded x = base::DecodeRune(a);
    const base::Decoded y = base::DecodeRune(b);
    const bool same = x.width == y.width && a.substr(0, x.width) == b.substr(0, y.width);
    const bool folded = x.rune != base::kRuneError && y.rune != base::kRuneError &&
                        (base::ToLower(x.rune) == base::ToLower(y.rune) ||
                         base::ToUpper(x.rune) == base::ToUpper(y.rune));
    if (!same && !folded) return false;
    a.remove_prefix(x.width);
    b.remove_prefix(y.width);
  }
  return a.empty() && b.empty();
}

}  // namespace

std::optional<std::size_t> MatchKey(std::string_view key, std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == key) return i;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualFold(names[i], key)) return i;
  }
  return std::nullopt;
}

base::Error Mismatch(std::string_view place, const jsontext::Value& found, std::string_view want) {
  return base::Errorf("{} is {}, and the contract has {} there", place,
                      jsontext::Described(found.Kind), want);
}

base::Error UnknownKey(std::string_view place, std::string_view key) {
  return base::Errorf("{} has the key {}, which the contract does not have", place,
                      base::Quote(key));
}

}  // namespace vantrel::tool::spec
