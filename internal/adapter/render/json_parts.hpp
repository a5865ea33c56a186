// The small conversions the JSON form repeats: texts that are null when
// empty, three-valued answers, and lists written as [] or null when absent.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "internal/core/report/finding.hpp"
#include "internal/core/report/vocabulary.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::adapter::render::detail {

using tool::jsontext::Value;

inline Value Text(const std::string& s) { return Value::String(s); }

// Null for an empty text.
inline Value Optional(const std::string& s) { return s.empty() ? Value::Null() : Value::String(s); }

template <class W>
Value OptionalWord(const W& w) {
  return Optional(w.String());
}

// Null when undetermined (or not a value), false for no, true for yes.
inline Value Tristate(core::report::Tristate t) {
  if (t == core::report::Tristate::No) return Value::Bool(false);
  if (t == core::report::Tristate::Yes) return Value::Bool(true);
  return Value::Null();
}

inline Value Answer(std::optional<bool> b) { return b ? Value::Bool(*b) : Value::Null(); }

// A list that is [] when the model holds none.
template <class T, class F>
Value List(const core::report::OptionalList<T>& list, F of) {
  Value a = Value::Array();
  if (list) {
    for (const T& item : *list) a.Push(of(item));
  }
  return a;
}

// A list that is null exactly when the model holds no list.
template <class T, class F>
Value NullableList(const core::report::OptionalList<T>& list, F of) {
  return list ? List(list, of) : Value::Null();
}

inline Value Texts(const core::report::OptionalList<std::string>& list) { return List(list, Text); }
inline Value NullableTexts(const core::report::OptionalList<std::string>& list) {
  return NullableList(list, Text);
}

// A record that may be absent (an optional, or a finding's boxed body).
template <class Maybe, class F>
Value Present(const Maybe& record, F of) {
  return record ? of(*record) : Value::Null();
}

// The finding as its JSON object: kind, summary, source and the ten bodies.
Value FindingOf(const core::report::Finding& f);

}  // namespace vantrel::adapter::render::detail
