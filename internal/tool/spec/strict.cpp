/*
 * Turns JSON text into a value tree, then walks that tree against lists of allowed keys. Strictly
 * comes first and refuses faulty text; the Decode functions then descend through callbacks,
 * passing down a place that is used only to word errors. An empty base::Error means success. The
 * first failure ends the walk, and whatever the callbacks stored before it stays stored.
 */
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
  // A repeated name does not make Parse fail, only leaves an entry in Duplicates, so this check is
  // what refuses it.
  if (!parsed->Duplicates.empty()) {
    const jsontext::Duplicate& d = parsed->Duplicates.front();
    return base::Fail(base::Errorf("the document carries the name {} twice (at {})",
                                   base::Quote(d.Name), base::Quote(d.Path)));
  }
  // The move is needed because Value is a member of a local, which a plain return would copy, tree
  // and all.
  return std::move(parsed->Value);
}

namespace {

// Equal but for letter case, rune by rune; invalid bytes must match exactly.
bool EqualFold(std::string_view a, std::string_view b) {
  // Each side advances by its own width, since letters equal but for case can differ in length:
  // the Kelvin sign takes three bytes, k takes one.
  while (!a.empty() && !b.empty()) {
    const base::Decoded x = base::DecodeRune(a);
    const base::Decoded y = base::DecodeRune(b);
    const bool same = x.width == y.width && a.substr(0, x.width) == b.substr(0, y.width);
    // Without the kRuneError tests, two different invalid bytes would fold as equal. Both
    // directions are tried because some letters meet in only one: σ and final ς differ in lower
    // case but share the capital Σ.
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
  // Runs only after the exact pass has covered the whole list: with names {"ID", "id"}, the key
  // "id" gives 1, not 0.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualFold(names[i], key)) return i;
  }
  return std::nullopt;
}

std::string Place(std::string_view parent, std::string_view key) {
  return parent.empty() ? std::string(key) : fmt::format("{}.{}", parent, key);
}

std::string Place(std::string_view parent, std::size_t index) {
  return fmt::format("{}[{}]", parent, index);
}

namespace {

std::string_view Named(std::string_view place) { return place.empty() ? "the top level" : place; }

}  // namespace

base::Error Unshaped(base::Error clause) {
  return base::Wrapf(clause, "the document does not have the shape of the contract: {}", clause);
}

base::Error Mismatch(std::string_view place, const jsontext::Value& found, std::string_view want) {
  return base::Errorf("{} is {}, and the contract has {} there", Named(place),
                      jsontext::Described(found.Kind), want);
}

base::Error UnknownKey(std::string_view place, std::string_view key) {
  return base::Errorf("{} has the key {}, which the contract does not have", Named(place),
                      base::Quote(key));
}

base::Error DecodeRecord(const jsontext::Value& v, std::string_view place,
                         std::span<const std::string_view> names, const FieldDecoder& field) {
  if (v.Kind == jsontext::Kind::Null) return {};
  if (v.Kind != jsontext::Kind::Object) return Mismatch(place, v, "an object");
  for (const jsontext::Member& m : v.Members) {
    const auto key = MatchKey(m.Name, names);
    if (!key) return UnknownKey(place, m.Name);
    // The place takes the contract's spelling, so "INPUTS" is reported as "inputs", while
    // UnknownKey quotes the document's own. Names absent from the document are not reported; a
    // caller that requires one must check for it.
    if (base::Error e = field(*key, m.Value, Place(place, names[*key]))) return e;
  }
  return {};
}

base::Error DecodeString(const jsontext::Value& v, std::string_view place,
                         std::optional<std::string>& out) {
  if (v.Kind == jsontext::Kind::Null) return {};
  if (v.Kind != jsontext::Kind::String) return Mismatch(place, v, "a string");
  out = v.Text;
  return {};
}

base::Error DecodeArray(
    const jsontext::Value& v, std::string_view place,
    const std::function<base::Error(const jsontext::Value&, const std::string&)>& item) {
  if (v.Kind == jsontext::Kind::Null) return {};
  if (v.Kind != jsontext::Kind::Array) return Mismatch(place, v, "an array");
  for (std::size_t i = 0; i < v.Items.size(); ++i) {
    // An empty array succeeds without a call to `item`, so the result alone does not tell it from
    // null.
    if (base::Error e = item(v.Items[i], Place(place, i))) return e;
  }
  return {};
}

}  // namespace vantrel::tool::spec
