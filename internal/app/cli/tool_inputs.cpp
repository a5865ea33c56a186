/*
 * Collects the bytes of a tool's inputs into a map, in declared order, stopping at the first
 * fault. A request document replaces all other sources; otherwise a named file comes first and
 * standard input fills in where it can. A tool that takes several lines shares one line reader
 * among its inputs, and that reader finally checks that nothing is left in the pipe. Cancellation
 * is tested last and overrides any result.
 */
#include "internal/app/cli/tool_inputs.hpp"

#include <fmt/format.h>

#include <memory>

#include "internal/app/cli/tool_input_parts.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::app::cli {
namespace {

namespace spec = tool::spec;

// Noproxy reads its list and its address as two lines.
bool severalLines(const spec::Tool& tool) {
  // Only the first input's shape is tested here; readEach checks the shape of each input before
  // taking a line for it.
  return tool.Inputs.size() >= 2 && tool.Inputs.front().Shape == spec::Shape::Line;
}

std::string order(const spec::Tool& tool) {
  std::vector<std::string> nouns;
  for (const spec::Input& in : tool.Inputs) nouns.push_back("the " + in.Name);
  return fmt::format("{}", fmt::join(nouns, ", then "));
}

std::expected<StandardInput, Fault> standardInput(const Environment& env) {
  if (!env.stdin) return std::unexpected(NoStandardInput());
  StandardInput in = env.stdin();
  // ErrNothingPiped is let through with err still set: it is not a failure but the sign by which
  // callers know that the reader is a terminal.
  if (in.err && !base::Is(in.err, ErrNothingPiped)) return std::unexpected(StdinUnreadable(in.err));
  if (!in.reader) return std::unexpected(StdinUnreadable(base::Error::New("no reader was given")));
  return in;
}

std::expected<std::string, Fault> readInputStdin(const base::Context& ctx, const spec::Tool& tool,
                                                 const spec::Input& input, const Environment& env) {
  auto in = standardInput(env);
  if (!in) return std::unexpected(in.error());
  if (in->err) {
    // Typed only borrows the reader, which stays owned by `in` until ReadPasted has returned.
    Typed typed{.terminal = in->reader.get()};
    return ReadPasted(ctx, tool, input, typed, env);
  }
  return ReadBounded(*in->reader, tool, input.Name, input.MaxBytes);
}

// One line of standard input for each input, from a pipe or a terminal.
class StdinLines {
 public:
  // The pointer is taken from in_, not from the parameter, whose reader has been moved away by
  // then.
  explicit StdinLines(StandardInput in) : in_(std::move(in)) { typed_.terminal = in_.reader.get(); }

  std::expected<std::string, Fault> Next(const base::Context& ctx, const spec::Tool& tool,
                                         const spec::Input& input, const Environment& env) {
    if (terminal()) return ReadPasted(ctx, tool, input, typed_, env);
    // The buffer lives as long as this object, so bytes buffered beyond one line are still there
    // for the next input and for End.
    LineRead line = ReadLine(typed_.buffer, SourceOf(*in_.reader), input.MaxBytes);
    if (line.err) return std::unexpected(StdinUnreadable(line.err));
    if (line.missing) {
      return std::unexpected(
          ConfigFault("standard input ended before the {} - {} tool {} reads one line each: {}",
                      input.Name, kProgram, tool.ID, order(tool)));
    }
    if (line.over) {
      return std::unexpected(ConfigFault("the {} line of standard input is {}, so it was not read",
                                         input.Name,
                                         TooLargeWords(tool, input.Name, input.MaxBytes)));
    }
    return line.text;
  }

  // Refuses a pipe that holds more than white space after the last line.
  std::optional<Fault> End(const spec::Tool& tool) {
    // At a terminal, looking for leftovers would wait for more typing.
    if (terminal()) return std::nullopt;
    constexpr std::size_t kMost = 4096;
    std::string rest;
    // Stops at the end of the pipe or once 4097 bytes are held, so an endless writer is refused
    // instead of read forever. A final newline or a few blank lines pass, but more than 4096 bytes
    // of white space do not.
    while (rest.size() <= kMost) {
      ByteBuffer::Next next = typed_.buffer.Get(SourceOf(*in_.reader));
      if (next.err) return StdinUnreadable(next.err);
      if (next.byte < 0) break;
      rest += static_cast<char>(next.byte);
    }
    if (rest.size() <= kMost && base::TrimSpace(rest).empty()) return std::nullopt;
    return ConfigFault(
        "standard input carries more lines than {} tool {} reads - one line each: {}", kProgram,
        tool.ID, order(tool));
  }

 private:
  // standardInput has turned away other errors, so an error still set here can only be
  // ErrNothingPiped.
  bool terminal() const { return static_cast<bool>(in_.err); }

  StandardInput in_;
  Typed typed_;
};

std::expected<ToolInputs, Fault> readEach(const base::Context& ctx, const ToolOptions& options,
                                          const Environment& env) {
  const spec::Tool& tool = *options.tool;
  // Files named in the options are not consulted once a request is given.
  if (!options.request.empty()) return ReadRequestInputs(tool, options.request, env);
  ToolInputs inputs;
  std::unique_ptr<StdinLines> lines;
  for (std::size_t i = 0; i < tool.Inputs.size(); ++i) {
    const spec::Input& input = tool.Inputs[i];
    std::expected<std::string, Fault> bytes;
    // Tested before standard input, so one line input can come from a file and the other from a
    // pipe, which then holds just that one line.
    if (auto file = options.files.find(input.Name); file != options.files.end()) {
      bytes = ReadInputFile(tool, input, "--" + tool.FileSwitch(i), file->second, env);
    } else if (i == 0 && !severalLines(tool)) {
      // Only the first input may take the whole of standard input. A later one without a file ends
      // in the usage fault below, even when the first came from a file.
      bytes = readInputStdin(ctx, tool, input, env);
    } else if (input.Shape == spec::Shape::Line && severalLines(tool)) {
      // Created on first need and then reused: standard input stays untouched when files cover all
      // inputs, and a second reader would lose what the first had buffered.
      if (!lines) {
        auto in = standardInput(env);
        if (!in) return std::unexpected(in.error());
        lines = std::make_unique<StdinLines>(std::move(*in));
      }
      bytes = lines->Next(ctx, tool, input, env);
    } else {
      return std::unexpected(UsageFault("{} tool {} needs its {} - name a file with --{}", kProgram,
                                        tool.ID, input.Name, tool.FileSwitch(i)));
    }
    if (!bytes) return std::unexpected(bytes.error());
    // Must come before the move below, which gives the bytes away.
    if (auto fault = CheckText(input, *bytes)) return std::unexpected(*fault);
    inputs[input.Name] = std::move(*bytes);
  }
  // Waits until all inputs are read, since before that the remaining lines are still wanted.
  if (lines) {
    if (auto fault = lines->End(tool)) return std::unexpected(*fault);
  }
  return inputs;
}

}  // namespace

std::expected<ToolInputs, Fault> ReadToolInputs(const base::Context& ctx,
                                                const ToolOptions& options,
                                                const Environment& env) {
  auto inputs = readEach(ctx, options, env);
  // Checked after reading, so a read that failed or was cut short by the cancellation is reported
  // as an interruption, and complete inputs are dropped too.
  if (ctx.Done()) return std::unexpected(InterruptedReading());
  return inputs;
}

}  // namespace vantrel::app::cli
