/*
 * Copies parsed JSON values into plain variables under forgiving rules: null is accepted in place
 * of any kind, unknown members are skipped and invalid UTF-8 is replaced before parsing. A value
 * of the wrong kind is still an error, and its message names the place. Parse comes first; Members
 * and Items then walk a value and hand each child, with its place, to a callback that may call
 * back into these functions.
 */
#include "internal/gui/model/lenient.hpp"

#include "internal/base/utf8.hpp"
#include "internal/tool/jsontext/parse.hpp"
#include "internal/tool/spec/strict.hpp"

namespace vantrel::gui::model::lenient {
namespace {

using tool::jsontext::Kind;

std::string_view Named(std::string_view place) { return place.empty() ? "the text" : place; }

base::Error WrongKind(std::string_view place, const Value& v, std::string_view want) {
  return base::Errorf("{} is {}, where the report has {}", Named(place),
                      tool::jsontext::Described(v.Kind), want);
}

// Every invalid byte becomes one U+FFFD, as a decoder reading rune by rune
// sees it.
std::string ValidText(std::string_view text) {
  // Valid text takes one plain copy; only damaged text is rebuilt rune by rune.
  if (base::ValidUTF8(text)) return std::string(text);
  std::string out;
  // U+FFFD takes three bytes where one stood, so the result can outgrow the input; the spare room
  // covers a few replacements.
  out.reserve(text.size() + 16);
  while (!text.empty()) {
    const base::Decoded d = base::DecodeRune(text);
    base::AppendRune(out, d.rune);
    text.remove_prefix(d.width);
  }
  return out;
}

}  // namespace

base::Result<Value> Parse(std::string_view text) {
  auto parsed = tool::jsontext::Parse(ValidText(text));
  if (!parsed) return base::Fail(base::Wrapf(parsed.error(), "the text {}", parsed.error()));
  return std::move(parsed->Value);
}

base::Error Members(const Value& v, std::string_view place, std::span<const std::string_view> names,
                    const Field& field) {
  if (v.Kind == Kind::Null) return {};
  if (v.Kind != Kind::Object) return WrongKind(place, v, "an object");
  // Members are visited in document order, and a repeated key calls `field` again. For simple
  // values the last one therefore wins, while readers that merge can build on the first.
  for (const tool::jsontext::Member& m : v.Members) {
    const auto name = tool::spec::MatchKey(m.Name, names);
    if (!name) continue;
    // The place is built from the listed name, not from the key as the text spells it.
    if (base::Error e = field(*name, m.Value, tool::spec::Place(place, names[*name]))) return e;
  }
  return {};
}

base::Error Items(const Value& v, std::string_view place,
                  const std::function<base::Error(const Value&, const std::string&)>& item) {
  if (v.Kind == Kind::Null) return {};
  if (v.Kind != Kind::Array) return WrongKind(place, v, "an array");
  for (std::size_t i = 0; i < v.Items.size(); ++i) {
    if (base::Error e = item(v.Items[i], tool::spec::Place(place, i))) return e;
  }
  return {};
}

base::Error String(const Value& v, std::string_view place, std::string& out, Null null) {
  // Null is dealt with before the kind check, which would otherwise reject it.
  if (v.Kind == Kind::Null) {
    if (null == Null::Clears) out.clear();
    return {};
  }
  if (v.Kind != Kind::String) return WrongKind(place, v, "a string");
  out = v.Text;
  return {};
}

base::Error Whole(const Value& v, std::string_view place, std::int64_t& out) {
  if (v.Kind == Kind::Null) return {};
  if (v.Kind != Kind::Number) return WrongKind(place, v, "a whole number");
  // A number that Int64 cannot give is an error, and `out` keeps its earlier value.
  auto n = v.Int64();
  if (!n) return base::Wrapf(n.error(), "{} {}", Named(place), n.error());
  out = *n;
  return {};
}

base::Error Boolean(const Value& v, std::string_view place, bool& out) {
  if (v.Kind == Kind::Null) return {};
  if (v.Kind != Kind::Boolean) return WrongKind(place, v, "true or false");
  out = v.Text == "true";
  return {};
}

base::Error Boolean(const Value& v, std::string_view place, std::optional<bool>& out) {
  // Null has to be caught here: the plain overload accepts it without writing, which would turn it
  // into false.
  if (v.Kind == Kind::Null) {
    out.reset();
    return {};
  }
  // Reading into a local keeps `out` unchanged when the value has the wrong kind.
  bool b = false;
  if (base::Error e = Boolean(v, place, b)) return e;
  out = b;
  return {};
}

}  // namespace vantrel::gui::model::lenient
