#include <algorithm>
#include <set>

#include "internal/adapter/render/json_schema.hpp"
#include "internal/base/quote.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::adapter::render {

namespace {

using tool::jsontext::Value;
namespace jsontext = tool::jsontext;

std::string PlaceOf(const std::string& path) { return path.empty() ? "the document" : path; }

std::string MemberPath(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

bool Matches(jsontext::Kind found, Kind declared) {
  switch (declared) {
    case Kind::Object:
      return found == jsontext::Kind::Object;
    case Kind::Array:
      return found == jsontext::Kind::Array;
    case Kind::String:
      return found == jsontext::Kind::String;
    case Kind::Number:
      return found == jsontext::Kind::Number;
    default:
      return found == jsontext::Kind::Boolean;
  }
}

// Walks a value against its node, adding one sentence per problem. A value
// of the wrong kind is not looked into.
class Checker {
 public:
  void Check(const Value& v, const Node& node, const std::string& path) {
    if (v.Kind == jsontext::Kind::Null) {
      if (!node.Nullable)
        Add(fmt::format("{} is null and the schema does not allow that", PlaceOf(path)));
      return;
    }
    if (!Matches(v.Kind, node.Kind)) {
      Add(fmt::format("{} is {}, the schema declares {}", PlaceOf(path),
                      jsontext::Described(v.Kind), String(node.Kind)));
      return;
    }
    if (node.Kind == Kind::Object) CheckObject(v, node, path);
    if (node.Kind == Kind::Array && !node.Item.empty()) {
      for (std::size_t i = 0; i < v.Items.size(); ++i) {
        Check(v.Items[i], node.Item.front(), fmt::format("{}[{}]", path, i));
      }
    }
  }

  std::vector<std::string> Problems() && { return std::move(problems_); }

 private:
  void CheckObject(const Value& v, const Node& node, const std::string& path) {
    for (const auto& [name, field] : node.Fields) {
      if (const Value* member = v.Get(name)) {
        Check(*member, field, MemberPath(path, name));
      } else {
        Add(fmt::format("{} has no {}, which the schema declares", PlaceOf(path),
                        base::Quote(name)));
      }
    }
    std::set<std::string_view> seen;  // a repeated name is one member
    for (const auto& member : v.Members) {
      if (node.Field(member.Name) || !seen.insert(member.Name).second) continue;
      Add(fmt::format(
          "{} carries {}, which the schema does not declare - a field nobody declared is a field "
          "nobody versioned",
          PlaceOf(path), base::Quote(member.Name)));
    }
  }

  void Add(std::string problem) { problems_.push_back(std::move(problem)); }

  std::vector<std::string> problems_;
};

// The JSON Pointer of the repeated member itself.
std::string PointerOf(const jsontext::Duplicate& repeated) {
  std::string pointer = repeated.Path;
  jsontext::AppendPointerToken(pointer, repeated.Name);
  return pointer;
}

}  // namespace

base::Error ValidateDocument(std::string_view document) {
  auto parsed = jsontext::Parse(document);
  if (!parsed)
    return base::Wrapf(parsed.error(), "the document is not valid JSON: {}", parsed.error());
  return ValidateValue(parsed->Value, parsed->Duplicates);
}

base::Error ValidateValue(const Value& document, std::span<const jsontext::Duplicate> repeated) {
  Checker checker;
  checker.Check(document, Schema(), "");
  std::vector<std::string> problems = std::move(checker).Problems();
  // vantrel writes every name once, so a document that repeats one was
  // written by something else, and only its last member would be read.
  for (const jsontext::Duplicate& d : repeated) {
    problems.push_back(fmt::format("{} is given twice, and vantrel writes every member once",
                                   PointerOf(d)));
  }
  std::sort(problems.begin(), problems.end());
  std::vector<base::Error> errors;
  errors.reserve(problems.size());
  for (std::string& p : problems) errors.push_back(base::Error::New(std::move(p)));
  return base::Error::Join(std::move(errors));
}

}  // namespace vantrel::adapter::render
