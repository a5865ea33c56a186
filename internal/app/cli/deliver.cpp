#include "internal/app/cli/deliver.hpp"

#include <fmt/format.h>

#include <memory>

#include "internal/adapter/render/html.hpp"
#include "internal/adapter/render/json_form.hpp"
#include "internal/adapter/render/json_schema.hpp"
#include "internal/adapter/render/markdown.hpp"
#include "internal/adapter/render/terminal.hpp"
#include "internal/app/cli/complain.hpp"

namespace vantrel::app::cli {
namespace {

Fault RuntimeFault(std::string message) {
  return Fault{core::exitcode::Code::Runtime, std::move(message)};
}

// The shape check runs on the value about to be written, so the bytes are
// made once and never read back.
std::expected<std::string, Fault> EncodeJSON(const core::report::Report& report) {
  const tool::jsontext::Value document = adapter::render::Document(report);
  if (base::Error problems = adapter::render::ValidateValue(document)) {
    return std::unexpected(RuntimeFault(fmt::format(
        "the encoded report does not match its declared schema and was not printed:\n{}",
        problems.Message())));
  }
  return WriteDocument(document);
}

std::unique_ptr<adapter::render::Renderer> FormFor(const Options& options, const Environment& env) {
  if (options.format == "md") return std::make_unique<adapter::render::Markdown>();
  if (options.format == "html") return std::make_unique<adapter::render::HTML>();
  // A file gets neither colour nor marks, whatever the console could show.
  if (options.out != "-") return std::make_unique<adapter::render::Terminal>();
  return std::make_unique<adapter::render::Terminal>(env.capability(options.noColor));
}

}  // namespace

std::expected<std::string, Fault> WriteDocument(const tool::jsontext::Value& document,
                                                std::size_t expected) {
  auto bytes = adapter::render::Write(document, expected);
  if (!bytes) {
    return std::unexpected(
        RuntimeFault(fmt::format("the report could not be encoded: {}", bytes.error().Message())));
  }
  return std::move(*bytes);
}

std::expected<std::string, Fault> RenderReport(const Options& options, const Environment& env,
                                               const core::report::Report& report) {
  if (options.format == "json") return EncodeJSON(report);
  std::string page;
  adapter::render::Writer keep = [&page](std::string_view whole) {
    page = whole;
    return base::Error{};
  };
  base::Error err = FormFor(options, env)->Render(keep, report);
  if (err) {
    return std::unexpected(
        RuntimeFault(fmt::format("the report could not be rendered: {}", err.Message())));
  }
  return page;
}

std::optional<Fault> Deliver(const Options& options, std::string_view bytes,
                             const Environment& env) {
  if (options.out == "-") {
    if (base::Error err = env.stdout(bytes)) {
      return Fault{
          core::exitcode::Code::IO,
          fmt::format("the report could not be written to standard output: {}", err.Message())};
    }
    return std::nullopt;
  }
  if (base::Error err = env.writeFile(options.out, bytes)) {
    return Fault{core::exitcode::Code::IO, err.Message()};
  }
  SayOnStandardError(env, fmt::format("report written to {}, {} bytes", options.out, bytes.size()));
  return std::nullopt;
}

}  // namespace vantrel::app::cli
