#include "internal/gui/flow/tool_request.hpp"

#include "internal/tool/jsontext/writer.hpp"
#include "internal/tool/spec/request.hpp"

namespace vantrel::gui::flow {

namespace jsontext = vantrel::tool::jsontext;

std::vector<std::string> ToolArgs(std::string_view tool) {
  return {"tool", std::string(tool), "--request", "-", "--json"};
}

std::string ToolInput(std::string_view tool, const std::map<std::string, std::string>& inputs) {
  jsontext::Writer w({.escaping = jsontext::Escaping::Standard});
  w.BeginObject();
  w.Key("schema_version");
  w.String(vantrel::tool::spec::kRequestSchema);
  w.Key("tool");
  w.String(tool);
  w.Key("inputs");
  w.BeginObject();
  // A std::map orders its names byte by byte.
  for (const auto& [name, text] : inputs) {
    w.Key(name);
    w.BeginObject();
    w.Key("text");
    w.String(text);
    w.EndObject();
  }
  w.EndObject();
  w.EndObject();
  // Strings and brackets alone cannot fail to encode.
  return w.Finish().value_or("");
}

}  // namespace vantrel::gui::flow
