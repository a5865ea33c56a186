#include "internal/app/cli/tool_input_parts.hpp"
#include "internal/tool/spec/request.hpp"

namespace vantrel::app::cli {
namespace {

namespace spec = tool::spec;

// Room for a whole document besides every input written in base64.
std::int64_t requestLimit(const spec::Tool& tool) {
  std::int64_t limit = 65536;
  for (const spec::Input& in : tool.Inputs) limit += in.MaxBytes / 3 * 4 + 4;
  return limit;
}

std::expected<std::string, Fault> readRequestDocument(const spec::Tool& tool,
                                                      const std::string& request,
                                                      const Environment& env) {
  const spec::Input document{
      .Name = "request", .Shape = spec::Shape::Bytes, .MaxBytes = requestLimit(tool)};
  if (request != "-") return ReadInputFile(tool, document, "--request", request, env);
  if (!env.stdin) return std::unexpected(NoStandardInput());
  StandardInput in = env.stdin();
  if (base::Is(in.err, ErrNothingPiped)) {
    return std::unexpected(ConfigFault(
        "--request - reads a request document from standard input, and nothing is piped in. Pipe "
        "one in or name the file"));
  }
  if (in.err) return std::unexpected(StdinUnreadable(in.err));
  if (!in.reader) return std::unexpected(StdinUnreadable(base::Error::New("no reader was given")));
  return ReadBounded(*in.reader, tool, document.Name, document.MaxBytes);
}

}  // namespace

std::expected<std::map<std::string, std::string>, Fault> ReadRequestInputs(
    const spec::Tool& tool, const std::string& request, const Environment& env) {
  auto document = readRequestDocument(tool, request, env);
  if (!document) return std::unexpected(document.error());
  auto read = spec::ReadRequest(*document, tool);
  if (!read) return std::unexpected(Fault{core::exitcode::Code::Config, read.error().Message()});
  std::map<std::string, std::string> inputs;
  for (const spec::Input& input : tool.Inputs) {
    const spec::RequestInput& given = read->Inputs.at(input.Name);
    std::string bytes;
    if (given.Path) {
      auto file = ReadInputFile(tool, input, "the request's " + input.Name, *given.Path, env);
      if (!file) return std::unexpected(file.error());
      bytes = std::move(*file);
    } else {
      bytes = given.Text ? *given.Text : given.Bytes.value_or("");
    }
    if (bytes.size() > static_cast<std::size_t>(input.MaxBytes)) {
      return std::unexpected(ConfigFault("the request gives a {} {}, so it was not read",
                                         input.Name,
                                         TooLargeWords(tool, input.Name, input.MaxBytes)));
    }
    if (auto fault = CheckText(input, bytes)) return std::unexpected(*fault);
    inputs[input.Name] = std::move(bytes);
  }
  return inputs;
}

}  // namespace vantrel::app::cli
