// The small conversions the JSON form repeats: texts that are null when
// empty, three-valued answers, and lists written as [] or null when absent.
// Each tells its value to a Sink, so the form is described once and can be
// built, written or compared.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/core/report/finding.hpp"
#include "internal/core/report/vocabulary.hpp"
#include "internal/tool/jsontext/sink.hpp"

namespace vantrel::adapter::render::detail {

using tool::jsontext::Sink;

// An object, open while this lives; v["name"] names the next member.
class Object {
 public:
  explicit Object(Sink& s) : s_(s) { s_.BeginObject(); }
  ~Object() { s_.EndObject(); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Sink& operator[](std::string_view name) {
    s_.Key(name);
    return s_;
  }

 private:
  Sink& s_;
};

// Every text of the document is valid UTF-8: each broken byte is written as
// \xNN so it stays visible; control characters are left to the escaping.
void Text(Sink& s, std::string_view text);

// Null for an empty text.
inline void Optional(Sink& s, std::string_view text) {
  if (text.empty()) {
    s.Null();
  } else {
    Text(s, text);
  }
}

template <class W>
void OptionalWord(Sink& s, const W& w) {
  Optional(s, w.String());
}

// Null when undetermined (or not a value), false for no, true for yes.
inline void Tristate(Sink& s, core::report::Tristate t) {
  if (t == core::report::Tristate::No) return s.Bool(false);
  if (t == core::report::Tristate::Yes) return s.Bool(true);
  s.Null();
}

inline void Answer(Sink& s, std::optional<bool> b) {
  if (b) return s.Bool(*b);
  s.Null();
}

// A list that is [] when the model holds none.
template <class T, class F>
void List(Sink& s, const core::report::OptionalList<T>& list, F of) {
  s.BeginArray();
  if (list) {
    for (const T& item : *list) of(s, item);
  }
  s.EndArray();
}

// A list that is null exactly when the model holds no list.
template <class T, class F>
void NullableList(Sink& s, const core::report::OptionalList<T>& list, F of) {
  if (list) return List(s, list, of);
  s.Null();
}

inline void OneText(Sink& s, const std::string& text) { Text(s, text); }
inline void Texts(Sink& s, const core::report::OptionalList<std::string>& list) {
  List(s, list, OneText);
}
inline void NullableTexts(Sink& s, const core::report::OptionalList<std::string>& list) {
  NullableList(s, list, OneText);
}

// A record that may be absent (an optional, or a finding's boxed body).
template <class Maybe, class F>
void Present(Sink& s, const Maybe& record, F of) {
  if (record) return of(s, *record);
  s.Null();
}

// The finding as its JSON object: kind, summary, source and the ten bodies.
void FindingOf(Sink& s, const core::report::Finding& f);

}  // namespace vantrel::adapter::render::detail
