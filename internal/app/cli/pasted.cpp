/*
 * Reads one input of a tool from the terminal, for inputs that are a single line. Key-by-key
 * reading comes first, since it can keep a hidden input off the screen; if it is not available,
 * the terminal's own line mode is used. Both ways work on the same typed buffer, keep to the
 * input's MaxBytes and end in the text or a Fault.
 */
#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/line_editor.hpp"
#include "internal/app/cli/tool_input_parts.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::app::cli {
namespace {

// Given the input's name and limit but not its text, so the message cannot repeat what was pasted.
Fault pastedTooLarge(const tool::spec::Tool& tool, const tool::spec::Input& input) {
  return ConfigFault("what was pasted is {}, so it was not read",
                     TooLargeWords(tool, input.Name, input.MaxBytes));
}

// A hidden input is said to be hidden, so nothing on screen looks stuck.
std::string prompt(const tool::spec::Input& input, bool hidden) {
  if (hidden) return fmt::format("Paste the {} and press Enter - it is not shown:\n", input.Name);
  return fmt::format("Paste the {} and press Enter:\n", input.Name);
}

std::expected<std::string, Fault> readKeys(adapter::keys::KeyTerminal& terminal,
                                           const tool::spec::Tool& tool,
                                           const tool::spec::Input& input, Typed& typed,
                                           const Environment& env) {
  (void)env.stderr(prompt(input, !input.Visible));
  Echo echo(env.stderr, input.Visible);
  TypedLine line = EditLine(
      typed.buffer, [&terminal](std::span<char> buf) { return terminal.Read(buf); }, echo,
      input.MaxBytes);
  echo.End();
  // Done before the outcome is looked at, so each return below comes after the attempt to restore.
  // A failure is only reported, and the line read still counts.
  if (base::Error err = terminal.Restore()) {
    SayOnStandardError(
        env, fmt::format("the terminal could not be set back as it was ({}) - stty sane sets it back", err));
  }
  if (line.err) {
    // The first interrupt, sent from elsewhere, ended the read.
    if (base::Is(line.err, base::Canceled)) return std::unexpected(InterruptedReading());
    return std::unexpected(ConfigFault("the terminal could not be read: {}", line.err));
  }
  if (line.interrupted) {
    // Comes after Restore, so the terminal is no longer being read key by key.
    terminal.Interrupt();
    return std::unexpected(InterruptedReading());
  }
  if (line.over) return std::unexpected(pastedTooLarge(tool, input));
  // With nothing echoed, the count is the only sign that the paste arrived. It counts characters,
  // not bytes: "é" is one, though two bytes in UTF-8.
  if (!input.Visible) {
    (void)env.stderr(fmt::format("{} character(s) read.\n", base::RuneCount(line.text)));
  }
  return line.text;
}

}  // namespace

std::expected<std::string, Fault> ReadPasted(const base::Context& ctx, const tool::spec::Tool& tool,
                                             const tool::spec::Input& input, Typed& typed,
                                             const Environment& env) {
  if (input.Shape != tool::spec::Shape::Line) {
    return std::unexpected(ConfigFault(
        "{} tool {} reads its {} from standard input, and nothing is piped in. Pipe the {} in or "
        "name a file with --{}",
        kProgram, tool.ID, input.Name, input.Name, FileSwitchOf(tool, input.Name)));
  }
  if (env.keys) {
    // A null terminal is no fault; reading falls through to line mode.
    if (adapter::keys::KeyTerminalPtr terminal = env.keys(ctx)) {
      return readKeys(*terminal, tool, input, typed, env);
    }
  }
  // The terminal echoes in its own line mode, whatever the input.
  (void)env.stderr(prompt(input, false));
  // typed.terminal must be set by now, as it is dereferenced unchecked.
  LineRead line = ReadLine(typed.buffer, SourceOf(*typed.terminal), input.MaxBytes);
  if (line.err) return std::unexpected(ConfigFault("the terminal could not be read: {}", line.err));
  if (line.over) return std::unexpected(pastedTooLarge(tool, input));
  return line.text;
}

}  // namespace vantrel::app::cli
