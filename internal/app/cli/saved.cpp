/*
 * Fetches a saved report from a named file or from standard input, decodes it, and delivers it in
 * the form asked for. Rewrite drives the path: ReadSaved picks the source, ReadBack decodes the
 * bytes, and the finished page or document goes through Delivered. The reading functions hand a
 * Fault back as a value, and Rewrite and Delivered pass it to Complain for the exit code. A report
 * can be large, so its text is moved from step to step and freed before another form of it is
 * built.
 */
#include "internal/app/cli/saved.hpp"

#include "internal/adapter/render/json_form.hpp"
#include "internal/adapter/render/read_saved.hpp"
#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/deliver.hpp"
#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/saved_named.hpp"

namespace vantrel::app::cli {
namespace {

// Whole-number division for the messages: 33,554,432 / 1,048,576 gives 32. A limit that is not a
// whole number of MiB would be shown rounded down.
constexpr std::int64_t kLimitMiB = kSavedReportLimit / (1024 * 1024);

std::string savedName(const Options& options) {
  return options.from == "-" ? "standard input" : options.from;
}

Fault stdinUnreadable(const base::Error& err) {
  return ConfigFault("standard input could not be read: {}", err);
}

core::exitcode::Code Delivered(const Options& options, std::string_view bytes,
                               const Environment& env) {
  if (auto fault = Deliver(options, bytes, env)) return Complain(*fault, env);
  return core::exitcode::Code::OK;
}

}  // namespace

Fault Unreadable(const std::string& path, const base::Error& err) {
  NamedFile words{"--from", "report",
                  fmt::format("larger than {} MiB - more than any report {} writes -", kLimitMiB,
                              kProgram)};
  return UnreadableNamed(words, path, err);
}

std::expected<std::string, Fault> ReadStandardInput(const Environment& env) {
  if (!env.stdin) {
    return std::unexpected(Fault{core::exitcode::Code::Runtime,
                                 "this build has no standard input to read, so --from - cannot be "
                                 "answered"});
  }
  StandardInput in = env.stdin();
  // Tested ahead of the general error check below, which would otherwise answer with the plain
  // "could not be read" sentence and lose the advice on piping.
  if (base::Is(in.err, ErrNothingPiped)) {
    return std::unexpected(ConfigFault(
        "--from - reads a saved report from standard input, and nothing is piped in. Pipe one "
        "in, as in {} --from - < report.json, or name the file",
        kProgram));
  }
  if (in.err) return std::unexpected(stdinUnreadable(in.err));
  if (!in.reader) return std::unexpected(stdinUnreadable(base::Error::New("no reader was given")));
  // One byte past the limit is asked for, so an input of exactly 33,554,432 bytes passes while a
  // result of 33,554,433 proves there was too much, without reading the rest.
  const std::size_t most = static_cast<std::size_t>(kSavedReportLimit) + 1;
  auto bytes = adapter::file::ReadUpTo(*in.reader, most);
  if (!bytes) return std::unexpected(stdinUnreadable(bytes.error()));
  if (bytes->size() == most) {
    return std::unexpected(ConfigFault(
        "standard input carries more than {} MiB - more than any report {} writes - so it was "
        "not read",
        kLimitMiB, kProgram));
  }
  return std::move(*bytes);
}

std::expected<std::string, Fault> ReadSaved(const Options& options, const Environment& env) {
  if (options.from == "-") return ReadStandardInput(env);
  if (!env.openFile) {
    return std::unexpected(Fault{core::exitcode::Code::Runtime,
                                 "this build has no way to read a file, so --from cannot be "
                                 "answered"});
  }
  auto stream = env.openFile(kSavedReportLimit)(options.from);
  if (!stream) return std::unexpected(Unreadable(options.from, stream.error()));
  // The stream is closed before the result is looked at, so a failed read closes it too. The
  // outcome of closing is dropped, as the bytes are already in hand.
  auto bytes = adapter::file::ReadAll(**stream);
  (void)(*stream)->Close();
  if (!bytes) return std::unexpected(Unreadable(options.from, bytes.error()));
  return std::move(*bytes);
}

core::exitcode::Code Rewrite(const Options& options, const Environment& env) {
  auto saved = ReadSaved(options, env);
  if (!saved) return Complain(saved.error(), env);
  auto reread = adapter::render::ReadBack(std::move(*saved));
  if (!reread) {
    return Complain(ConfigFault("{} is not a report {} can write again: {}", savedName(options),
                                kProgram, reread.error()),
                    env);
  }
  if (options.format != "json") {
    // What is no longer needed goes before the page is made (a string
    // assigned an empty one keeps its memory; a swap gives it back).
    std::string().swap(reread->Input);
    auto page = RenderReport(options, env, reread->Report);
    if (!page) return Complain(page.error(), env);
    return Delivered(options, *page, env);
  }
  // The saved document passed every check and holds the report's values as
  // the JSON form writes them, so most often the form is the very bytes
  // that were read, which then go out as they are.
  const std::string_view input = reread->Input;
  // `input` only views reread->Input, so that string has to stay untouched until Delivered
  // returns.
  if (adapter::render::WritesAs(reread->Report, input)) return Delivered(options, input, env);
  // The length is taken for WriteDocument before the text is freed. After the swap `input` no
  // longer points at live bytes and must not be read.
  const std::size_t size = input.size();
  std::string().swap(reread->Input);
  auto document = WriteDocument(adapter::render::Document(reread->Report), size);
  if (!document) return Complain(document.error(), env);
  return Delivered(options, *document, env);
}

}  // namespace vantrel::app::cli
