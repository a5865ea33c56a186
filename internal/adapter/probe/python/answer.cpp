/*
 * Turns the JSON text a Python interpreter printed into an Answer, or into a clause saying what
 * does not fit. Decode parses the text, insists on an object and hands each member to a small
 * reader for its kind. The readers share one convention: an empty error means success, and an
 * absent or null member is a success that leaves the field alone. Errors gain context on the way
 * up, so a misfit within pip's facts names both pip and the inner member.
 */
#include "internal/adapter/probe/python/answer.hpp"

#include <fmt/format.h>

#include "internal/base/base64.hpp"
#include "internal/base/quote.hpp"
#include "internal/tool/jsontext/field.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::adapter::probe::python {
namespace {

namespace jsontext = vantrel::tool::jsontext;
using jsontext::Kind;
using jsontext::Value;

// The clause has to start with its verb, as the name goes before it: its member "flags" is a
// string, not a whole number.
base::Error Misfit(std::string_view name, std::string_view clause) {
  return base::Errorf("its member {} {}", base::Quote(name), clause);
}

base::Error WrongKind(std::string_view name, const Value& v, std::string_view want) {
  return Misfit(name, fmt::format("is {}, not {}", jsontext::Described(v.Kind), want));
}

// Each reader leaves the field as it is for an absent member or a null.
base::Error ReadText(const Value& object, std::string_view name, std::optional<std::string>& field) {
  const Value* v = jsontext::Field(object, name);
  if (v == nullptr || v->Kind == Kind::Null) return {};
  if (v->Kind != Kind::String) return WrongKind(name, *v, "a string");
  field = v->Text;
  return {};
}

// Reads through the optional form first, so a null keeps the default of a plain field and only a
// real string replaces it.
base::Error ReadText(const Value& object, std::string_view name, std::string& field) {
  std::optional<std::string> text;
  if (base::Error err = ReadText(object, name, text)) return err;
  if (text) field = std::move(*text);
  return {};
}

base::Error ReadWhole(std::string_view name, const Value& v, std::int64_t& field) {
  if (v.Kind != Kind::Number) return WrongKind(name, v, "a whole number");
  // A number can still fail here: 1.5 is of the right kind but not whole, and the parser's message
  // then becomes the clause.
  auto n = v.Int64();
  if (!n) return Misfit(name, n.error().Message());
  field = *n;
  return {};
}

base::Error ReadWhole(const Value& object, std::string_view name, std::optional<std::int64_t>& field) {
  const Value* v = jsontext::Field(object, name);
  if (v == nullptr || v->Kind == Kind::Null) return {};
  // Read into a local first, so a value that does not fit leaves the field as none rather than
  // zero.
  std::int64_t n = 0;
  if (base::Error err = ReadWhole(name, *v, n)) return err;
  field = n;
  return {};
}

// A list's null items read as the element's empty value.
const Value* ListOf(const Value& object, std::string_view name, base::Error& err) {
  const Value* v = jsontext::Field(object, name);
  if (v == nullptr || v->Kind == Kind::Null) return nullptr;
  if (v->Kind != Kind::Array) err = WrongKind(name, *v, "an array");
  return v->Kind == Kind::Array ? v : nullptr;
}

base::Error ReadWholes(const Value& object, std::string_view name, std::vector<std::int64_t>& field) {
  base::Error err;
  const Value* list = ListOf(object, name, err);
  // Without a list the loop does not run and the err set by ListOf is returned.
  for (std::size_t i = 0; list != nullptr && i < list->Items.size(); ++i) {
    std::int64_t n = 0;
    if (list->Items[i].Kind != Kind::Null) {
      if (base::Error bad = ReadWhole(fmt::format("{}[{}]", name, i), list->Items[i], n)) return bad;
    }
    // A null item is stored as 0 rather than left out, so later parts keep their places: [3, null,
    // 1] gives 3, 0, 1.
    field.push_back(n);
  }
  return err;
}

base::Error ReadBytes(const Value& object, std::string_view name, std::vector<Der>& field) {
  base::Error err;
  const Value* list = ListOf(object, name, err);
  for (std::size_t i = 0; list != nullptr && i < list->Items.size(); ++i) {
    const Value& item = list->Items[i];
    // The index goes into the name, so an error points at one item, such as der[0].
    const std::string at = fmt::format("{}[{}]", name, i);
    if (item.Kind == Kind::Null) {
      // An empty entry keeps the later certificates at their positions.
      field.emplace_back();
      continue;
    }
    if (item.Kind != Kind::String) return WrongKind(at, item, "base64 text");
    // Expects the standard alphabet with padding. Not being strict lets a line break inside the
    // text through, while a space is still refused.
    auto bytes = base::DecodeBase64(item.Text, {.url = false, .padded = true, .strict = false});
    if (!bytes) return Misfit(at, "is not base64 text: " + bytes.error().Message());
    field.emplace_back(bytes->begin(), bytes->end());
  }
  return err;
}

base::Error ReadBool(const Value& object, std::string_view name, bool& field) {
  const Value* v = jsontext::Field(object, name);
  if (v == nullptr || v->Kind == Kind::Null) return {};
  if (v->Kind != Kind::Boolean) return WrongKind(name, *v, "true or false");
  field = v->Text == "true";
  return {};
}

// Items that may be null, each kept as none or a text.
base::Error ReadTexts(const Value& object, std::string_view name,
                      std::optional<std::vector<std::optional<std::string>>>& field) {
  base::Error err;
  const Value* list = ListOf(object, name, err);
  if (list == nullptr) return err;
  // Set before the loop, so an empty array gives a list with no items, which stays distinct from
  // the none of an absent member.
  field.emplace();
  for (std::size_t i = 0; i < list->Items.size(); ++i) {
    const Value& item = list->Items[i];
    if (item.Kind == Kind::Null) {
      field->emplace_back();
      continue;
    }
    if (item.Kind != Kind::String) return WrongKind(fmt::format("{}[{}]", name, i), item, "a string");
    field->emplace_back(item.Text);
  }
  return {};
}

base::Error ReadTexts(const Value& object, std::string_view name, std::vector<std::string>& field) {
  std::optional<std::vector<std::optional<std::string>>> texts;
  if (base::Error err = ReadTexts(object, name, texts)) return err;
  // Here the distinctions are given up: no list adds nothing, and a null item becomes an empty
  // text.
  for (auto& text : texts.value_or(std::vector<std::optional<std::string>>{})) field.push_back(text.value_or(""));
  return {};
}

base::Error ReadPip(const Value& object, std::optional<PipAnswer>& field) {
  const Value* v = jsontext::Field(object, "pip");
  if (v == nullptr || v->Kind == Kind::Null) return {};
  if (v->Kind != Kind::Object) return WrongKind("pip", *v, "an object");
  // Filled in a local and moved out only after every member fitted, so a misfit never leaves half
  // of pip's facts in the field.
  PipAnswer p;
  // The braces run all the readers before the loop looks at the first error. The one reported is
  // therefore the first in this order, not the first in the text.
  for (base::Error err : {ReadText(*v, "failed", p.Failed), ReadText(*v, "version", p.Version),
                          ReadText(*v, "certifi", p.Certifi), ReadText(*v, "cert", p.Cert),
                          ReadText(*v, "pip_cert", p.PipCert), ReadTexts(*v, "deprecated", p.Deprecated),
                          ReadTexts(*v, "features", p.Features), ReadBool(*v, "proxy", p.Proxy),
                          ReadBool(*v, "no_proxy_env", p.NoProxyEnv),
                          ReadText(*v, "requests_ca_bundle", p.RequestsCABundle),
                          ReadText(*v, "curl_ca_bundle", p.CurlCABundle), ReadWhole(*v, "legacy_flags", p.LegacyFlags),
                          ReadText(*v, "urllib3", p.Urllib3), ReadBool(*v, "truststore", p.Truststore),
                          ReadTexts(*v, "truststore_loads", p.TruststoreLoads)}) {
    if (err) return Misfit("pip", "is not pip's facts: " + err.Message());
  }
  field = std::move(p);
  return {};
}

}  // namespace

base::Result<Answer> Decode(std::string_view text) {
  auto parsed = jsontext::Parse(text);
  if (!parsed) return base::Fail(base::Wrapf(parsed.error(), "it {}", parsed.error()));
  const Value& object = parsed->Value;
  if (object.Kind != Kind::Object) return base::Fail(base::Errorf("it is {}, not an object", jsontext::Described(object.Kind)));
  Answer a;
  // Same scheme as in ReadPip: with both cafile and version of the wrong kind, version is named,
  // wherever the two stand in the text.
  for (base::Error err : {ReadText(object, "version", a.Version), ReadText(object, "executable", a.Executable),
                          ReadWholes(object, "openssl", a.OpenSSL), ReadWhole(object, "flags", a.Flags),
                          ReadText(object, "cafile", a.CAFile), ReadText(object, "dir_env", a.DirEnv),
                          ReadText(object, "dir_default", a.DirDefault), ReadBytes(object, "der", a.DER),
                          ReadPip(object, a.Pip)}) {
    if (err) return base::Fail(err);
  }
  return a;
}

}  // namespace vantrel::adapter::probe::python
