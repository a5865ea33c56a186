// The tool contract as a program speaks it: a request read for any tool has
// exactly one form per input and one entry per input the tool has, every
// refusal begins "the request"; a tool document that reads strictly is
// written again and reads back to the same bytes.
#include "internal/tool/spec/catalogue.hpp"
#include "internal/tool/spec/document.hpp"
#include "internal/tool/spec/request.hpp"
#include "tests/fuzz/property.hpp"

namespace spec = vantrel::tool::spec;
using vantrel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  for (const spec::Tool& tool : spec::All()) {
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
