/*
 * Turns the JSON a node's script wrote into an Answer, then offers a check and a PEM export over
 * it. Decode walks the members through small typed readers that share one error, and the first
 * misfit found is the one reported. Decode does not compare the indexes with the PEM table, so
 * Consistent has to pass before Bundle uses them as subscripts.
 */
#include "internal/adapter/probe/node/answer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "internal/base/quote.hpp"
#include "internal/tool/jsontext/field.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::adapter::probe::node {
namespace {

namespace jsontext = vantrel::tool::jsontext;
using jsontext::Kind;
using jsontext::Value;

// The member's value, or nullptr when it is absent or null; `err` names a
// member of another kind.
const Value* member(const Value& object, std::string_view name, Kind want, base::Error& err) {
  const Value* v = jsontext::Field(object, name);
  if (v == nullptr || v->Kind == Kind::Null) return nullptr;
  if (v->Kind == want) return v;
  // An error already set is kept, so the caller hears of the first misfit even though reading goes
  // on.
  if (!err)
    err = base::Errorf("its member {} is {}, not {}", base::Quote(name),
                       jsontext::Described(v->Kind), jsontext::Described(want));
  return nullptr;
}

void text(const Value& object, std::string_view name, std::string& field, base::Error& err) {
  if (const Value* v = member(object, name, Kind::String, err)) field = v->Text;
}

void boolean(const Value& object, std::string_view name, bool& field, base::Error& err) {
  if (const Value* v = member(object, name, Kind::Boolean, err)) field = v->Text == "true";
}

void texts(const Value& object, std::string_view name, std::vector<std::string>& field,
           base::Error& err) {
  const Value* list = member(object, name, Kind::Array, err);
  // The null check sits in the loop condition, so an absent or misfit list adds nothing to the
  // field.
  for (std::size_t i = 0; list != nullptr && i < list->Items.size(); ++i) {
    const Value& item = list->Items[i];
    if (item.Kind != Kind::String && item.Kind != Kind::Null && !err)
      err = base::Errorf("its member {}[{}] is {}, not a string", base::Quote(name), i,
                         jsontext::Described(item.Kind));
    // A null item is pushed too: the lists refer to certificates by position, and skipping one
    // would shift those after it.
    field.push_back(item.Text);
  }
}

void indexes(const Value& object, std::string_view name, std::vector<std::int64_t>& field,
             base::Error& err) {
  const Value* list = member(object, name, Kind::Array, err);
  for (std::size_t i = 0; list != nullptr && i < list->Items.size(); ++i) {
    const Value& item = list->Items[i];
    if (item.Kind == Kind::Null) {
      field.push_back(0);
      continue;
    }
    // Either branch yields an error that starts with its verb, so the prefix below completes the
    // clause, as in: its member "system"[1] is 1.5, which is not a whole number.
    auto n = item.Kind == Kind::Number ? item.Int64()
                                       : base::Result<std::int64_t>(base::Fail(base::Errorf(
                                             "is {}", jsontext::Described(item.Kind))));
    if (!n && !err)
      err = base::Errorf("its member {}[{}] {}", base::Quote(name), i, n.error().Message());
    field.push_back(n.value_or(0));
  }
}

}  // namespace

base::Result<Answer> Decode(std::string_view data) {
  auto parsed = jsontext::Parse(data);
  if (!parsed) return base::Fail(parsed.error());
  const Value& object = parsed->Value;
  if (object.Kind != Kind::Object)
    return base::Fail(base::Errorf("it is {}, not an object", jsontext::Described(object.Kind)));
  Answer a;
  base::Error err;
  text(object, "node", a.Node, err);
  boolean(object, "cert_store", a.CertStore, err);
  boolean(object, "shared_openssl", a.SharedOpenSSL, err);
  text(object, "system_ca_path", a.SystemCAPath, err);
  if (const Value* lists = member(object, "lists", Kind::Object, err)) {
    // Engaged before the lists are read, so an empty object still counts as having lists, unlike
    // null.
    a.Lists.emplace();
    indexes(*lists, "default", a.Lists->Default, err);
    indexes(*lists, "system", a.Lists->System, err);
    indexes(*lists, "extra", a.Lists->Extra, err);
  }
  texts(object, "pem", a.PEM, err);
  if (err) return base::Fail(err);
  return a;
}

bool Consistent(const Answer& a) {
  if (a.Node.empty()) return false;
  if (!a.Lists) return true;
  // The size is cast to signed so that an index of -1 is compared as negative and not as a huge
  // unsigned number.
  const auto inside = [&](std::int64_t i) {
    return i >= 0 && i < static_cast<std::int64_t>(a.PEM.size());
  };
  for (const auto* list : {&a.Lists->Default, &a.Lists->System, &a.Lists->Extra}) {
    if (!std::all_of(list->begin(), list->end(), inside)) return false;
  }
  return true;
}

std::string Bundle(const Answer& a, const std::vector<std::int64_t>& indexes) {
  std::string out;
  std::set<std::int64_t> seen;
  for (std::int64_t i : indexes) {
    // insert reports false for an index already seen, so the first mention sets the order.
    if (!seen.insert(i).second) continue;
    out += a.PEM[static_cast<std::size_t>(i)];
    out += '\n';
  }
  return out;
}

}  // namespace vantrel::adapter::probe::node
