// The tool contract as a program speaks it: a request read for any tool has
// exactly one form per input and one entry per input the tool has, every
// refusal begins "the request"; a tool document that reads strictly is
// written again and reads back to the same bytes. The input is also a
// search of the tools.
#include "internal/tool/spec/catalogue.hpp"
#include "internal/tool/spec/document.hpp"
#include "internal/tool/spec/request.hpp"
#include "tests/fuzz/property.hpp"

namespace spec = vantrel::tool::spec;
using vantrel::fuzz::Require;

namespace {

// The input as a search of the tools: blind to the case of ASCII letters,
// and a tool is found by its own title.
void RequireSearch(const spec::Tool& tool, std::string_view query) {
  std::string upper(query);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  Require(tool.Match(query) == tool.Match(upper), "a search is blind to the case of ASCII letters", query);
  Require(tool.Match(tool.Title), "a tool is found by its own title", tool.ID);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  for (const spec::Tool& tool : spec::All()) {
    RequireSearch(tool, text);
    auto request = spec::ReadRequest(text, tool);
    if (!request) {
      Require(request.error().Message().starts_with("the request"), "a refusal begins \"the request\"",
              request.error().Message());
      continue;
    }
    Require(request->Inputs.size() <= tool.Inputs.size(), "a request names only the tool's inputs");
    for (const auto& [name, input] : request->Inputs) {
      Require(tool.Input(name) != nullptr, "a request names only the tool's inputs", name);
      const int forms = input.Text.has_value() + input.Bytes.has_value() + input.Path.has_value();
      Require(forms == 1, "an input comes in exactly one form", name);
      Require(!input.Path || !input.Path->empty(), "a path is never empty", name);
    }
  }
  auto document = spec::ReadDocument(text);
  if (!document) {
    vantrel::fuzz::RequireSentence(document.error(), "a refused document is a sentence");
    return 0;
  }
  auto written = document->Marshal();
  Require(written.has_value(), "a document read is written");
  auto back = spec::ReadDocument(*written);
  Require(back.has_value(), "a document written reads back", *written);
  auto again = back->Marshal();
  Require(again.has_value() && *again == *written, "a document read back is written byte for byte");
  return 0;
}
