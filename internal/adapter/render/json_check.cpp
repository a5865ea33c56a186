#include <algorithm>
#include <iterator>

#include "internal/adapter/render/json_schema.hpp"
#include "internal/base/quote.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::adapter::render {

namespace {

using tool::jsontext::Value;
namespace jsontext = tool::jsontext;

// The way from the document to a value, made into words only for a problem:
// a valid document, the common case, never spells one out.
class Path {
 public:
  void Member(std::string_view name) { steps_.push_back({name, 0}); }
  void Index(std::size_t i) { steps_.push_back({{}, i}); }
  void Up() { steps_.pop_back(); }

  // "tool.name", "layers[2].findings[0]"; "the document" for the top.
  std::string Place() const {
    if (steps_.empty()) return "the document";
    std::string text;
    for (const Step& s : steps_) {
      if (s.name.data() == nullptr) {
        fmt::format_to(std::back_inserter(text), "[{}]", s.index);
        continue;
      }
      if (!text.empty()) text += '.';
      text += s.name;
    }
    return text;
  }

 private:
  struct Step {
    std::string_view name;  // null for an element of an array
    std::size_t index;
  };
  std::vector<Step> steps_;
};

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
  void Check(const Value& v, const Node& node) {
    if (v.Kind == jsontext::Kind::Null) {
      if (!node.Nullable)
        Add(fmt::format("{} is null and the schema does not allow that", path_.Place()));
      return;
    }
    if (!Matches(v.Kind, node.Kind)) {
      Add(fmt::format("{} is {}, the schema declares {}", path_.Place(),
                      jsontext::Described(v.Kind), String(node.Kind)));
      return;
    }
    if (node.Kind == Kind::Object) CheckObject(v, node);
    if (node.Kind == Kind::Array && !node.Item.empty()) {
      for (std::size_t i = 0; i < v.Items.size(); ++i) {
        path_.Index(i);
        Check(v.Items[i], node.Item.front());
        path_.Up();
      }
    }
  }

  std::vector<std::string> Problems() && { return std::move(problems_); }

 private:
  void CheckObject(const Value& v, const Node& node) {
    if (InDeclaredOrder(v, node)) {
      for (std::size_t i = 0; i < v.Members.size(); ++i) {
        path_.Member(node.Fields[i].first);
        Check(v.Members[i].Value, node.Fields[i].second);
        path_.Up();
      }
      return;
    }
    for (const auto& [name, field] : node.Fields) {
      if (const Value* member = v.Get(name)) {
        path_.Member(name);
        Check(*member, field);
        path_.Up();
      } else {
        Add(fmt::format("{} has no {}, which the schema declares", path_.Place(),
                        base::Quote(name)));
      }
    }
    for (std::size_t i = 0; i < v.Members.size(); ++i) {
      const std::string& name = v.Members[i].Name;
      if (node.Field(name) || GivenBefore(v, i)) continue;  // a repeated name is one member
      Add(fmt::format(
          "{} carries {}, which the schema does not declare - a field nobody declared is a field "
          "nobody versioned",
          path_.Place(), base::Quote(name)));
    }
  }

  // Every declared member once, in the declared order, and nothing else: the
  // document as this program writes it, checked without looking names up.
  static bool InDeclaredOrder(const Value& object, const Node& node) {
    if (object.Members.size() != node.Fields.size()) return false;
    for (std::size_t i = 0; i < node.Fields.size(); ++i) {
      if (object.Members[i].Name != node.Fields[i].first) return false;
    }
    return true;
  }

  // Asked only of undeclared names, which a valid document has none of.
  static bool GivenBefore(const Value& object, std::size_t i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (object.Members[j].Name == object.Members[i].Name) return true;
    }
    return false;
  }

  void Add(std::string problem) { problems_.push_back(std::move(problem)); }

  Path path_;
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
  checker.Check(document, Schema());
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

bool IsFinding(const Value& finding) {
  static const Node& node = Schema().Field("layers")->Item.front().Field("findings")->Item.front();
  Checker checker;
  checker.Check(finding, node);
  return std::move(checker).Problems().empty();
}

}  // namespace vantrel::adapter::render
