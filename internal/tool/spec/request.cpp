#include "internal/tool/spec/request.hpp"

#include <array>

#include "internal/base/base64.hpp"
#include "internal/base/quote.hpp"
#include "internal/tool/spec/strict.hpp"

namespace vantrel::tool::spec {

namespace {

using jsontext::Kind;
using jsontext::Value;

// An input object's three keys; a null value counts as not given.
struct requestValue {
  std::optional<std::string> text{};
  std::optional<std::string> base64{};
  std::optional<std::string> path{};
};

struct requestDocument {
  std::optional<std::string> schema_version{};
  std::optional<std::string> tool{};
  std::optional<std::map<std::string, requestValue>> inputs{};
};

constexpr std::array<std::string_view, 3> kDocumentKeys = {"schema_version", "tool", "inputs"};
constexpr std::array<std::string_view, 3> kInputKeys = {"text", "base64", "path"};

base::Error DecodeInput(const Value& v, const std::string& place, requestValue& out) {
  return DecodeRecord(v, place, kInputKeys,
                      [&](std::size_t key, const Value& f, const std::string& at) {
                        std::optional<std::string>* slots[] = {&out.text, &out.base64, &out.path};
                        return DecodeString(f, at, *slots[key]);
                      });
}

base::Error DecodeInputs(const Value& v, const std::string& place, requestDocument& out) {
  // As the standard decoder does: null clears the map, a second object adds
  // to it.
  if (v.Kind == Kind::Null) {
    out.inputs.reset();
    return {};
  }
  if (v.Kind != Kind::Object) return Mismatch(place, v, "an object");
  auto& inputs = out.inputs ? *out.inputs : out.inputs.emplace();
  for (const jsontext::Member& m : v.Members) {
    if (base::Error e = DecodeInput(m.Value, Place(place, m.Name), inputs[m.Name])) return e;
  }
  return {};
}

base::Result<requestDocument> ReadStrictly(std::string_view data) {
  auto value = Strictly(data);
  if (!value) return base::Fail(value.error());
  requestDocument doc;
  if (value->Kind != Kind::Object) return base::Fail(Unshaped(Mismatch("", *value, "an object")));
  base::Error e = DecodeRecord(*value, "", kDocumentKeys,
                               [&](std::size_t key, const Value& v, const std::string& at) {
                                 if (key == 0) return DecodeString(v, at, doc.schema_version);
                                 if (key == 1) return DecodeString(v, at, doc.tool);
                                 return DecodeInputs(v, at, doc);
                               });
  if (e) return base::Fail(Unshaped(e));
  return doc;
}

base::Result<RequestInput> InputOf(const requestValue& v, std::string_view name) {
  const int ways = v.text.has_value() + v.base64.has_value() + v.path.has_value();
  if (ways != 1) {
    return base::Fail(base::Errorf(
        "the request gives {} {} ways - give it as exactly one of text, base64 and path",
        base::Quote(name), ways));
  }
  if (v.text) return RequestInput{.Text = v.text};
  if (v.path) {
    if (v.path->empty()) {
      return base::Fail(base::Errorf("the request gives {} as an empty path", base::Quote(name)));
    }
    return RequestInput{.Path = v.path};
  }
  auto bytes = base::DecodeBase64Strict(*v.base64);
  if (!bytes) {
    return base::Fail(base::Errorf("the request gives {} as base64 that is not standard base64",
                                   base::Quote(name)));
  }
  return RequestInput{.Bytes = std::move(*bytes)};
}

}  // namespace

base::Result<Request> ReadRequest(std::string_view data, const Tool& tool) {
  auto doc = ReadStrictly(data);
  if (!doc) return base::Fail(base::Wrapf(doc.error(), "the request: {}", doc.error()));
  const std::string schema = doc->schema_version.value_or("");
  if (schema != kRequestSchema) {
    return base::Fail(base::Errorf("the request has schema_version {}, and this program reads {}",
                                   base::Quote(schema), base::Quote(kRequestSchema)));
  }
  const std::string for_tool = doc->tool.value_or("");
  if (for_tool != tool.ID) {
    return base::Fail(base::Errorf("the request is for the tool {}, and this is {}",
                                   base::Quote(for_tool), tool.ID));
  }
  if (doc->inputs) {
    // The map is in byte order, so the first refused name is the smallest.
    for (const auto& [name, _] : *doc->inputs) {
      if (!tool.Input(name)) {
        return base::Fail(base::Errorf("the request gives {}, which {} does not take",
                                       base::Quote(name), tool.ID));
      }
    }
  }
  Request req;
  for (const Input& in : tool.Inputs) {
    const requestValue* given = nullptr;
    if (doc->inputs) {
      const auto it = doc->inputs->find(in.Name);
      if (it != doc->inputs->end()) given = &it->second;
    }
    if (!given) {
      return base::Fail(
          base::Errorf("the request gives no {}, which {} needs", base::Quote(in.Name), tool.ID));
    }
    auto input = InputOf(*given, in.Name);
    if (!input) return base::Fail(input.error());
    req.Inputs.emplace(in.Name, std::move(*input));
  }
  return req;
}

}  // namespace vantrel::tool::spec
