/*
 * Builds the --help page as one string. HelpText writes the usage itself, then calls a writer for
 * each of the switches, the exit codes and the environment. They all append to the same string
 * through an iterator, so the order of the calls is the order of the page. Switches and exit codes
 * come from the core tables, so a new row there reaches the page without a change here.
 */
#include "internal/app/cli/help.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "internal/core/exitcode/exitcode.hpp"

namespace vantrel::app::cli {
namespace {

using Out = std::back_insert_iterator<std::string>;

void writeSwitches(Out out) {
  const auto& rows = core::switches::All();
  std::size_t width = 0;
  // The width is taken over all rows before any is printed, since the groups share one column.
  for (const auto& row : rows) width = std::max(width, SwitchSpelling(row).size());
  for (const auto& group : core::switches::Groups()) {
    fmt::format_to(out, "\n{}\n", group.Title);
    if (!group.Note.empty()) fmt::format_to(out, "  {}\n", group.Note);
    for (const auto& row : rows) {
      // Rows keep their table order within a group. A row whose Group equals none of the group
      // names is not printed at all, so a new switch needs a matching one.
      if (row.Group != group.Name) continue;
      // The spelling is padded to width: if the longest is 32 characters, a spelling of 10 gets 22
      // spaces and then the two fixed ones.
      fmt::format_to(out, "  {:<{}}  {}\n", SwitchSpelling(row), width, row.Summary);
    }
  }
}

void writeExitCodes(Out out) {
  const auto& codes = core::exitcode::All();
  std::size_t width = 0;
  for (const auto& code : codes) width = std::max(width, code.Name().size());
  fmt::format_to(out, "\nEXIT CODES\n");
  for (const auto& code : codes) {
    // Numbers are right-aligned in three places, so codes of one to three digits line up.
    fmt::format_to(out, "  {:>3}  {:<{}}  {}\n", code.Int(), code.Name(), width, code.Meaning());
  }
}

// On this platform the terminal's capabilities are read from TERM and the
// locale variables as well as NO_COLOR.
void writeEnvironment(Out out) {
  // The text is a format string with one argument, so a literal brace added to it has to be
  // doubled.
  fmt::format_to(out,
                 "\nENVIRONMENT\n"
                 "  NO_COLOR  set to any non-empty value to turn colour off.\n"
                 "  TERM      unset, empty or dumb also turns colour off.\n"
                 "  LC_ALL, LC_CTYPE, LANG\n"
                 "            the first of them set and not empty decides the marks: a UTF-8 locale\n"
                 "            gets symbols, any other gets plain letters.\n"
                 "            These are the only variables that change what {} does, and they\n"
                 "            change only how the report looks on a terminal. Proxy and trust\n"
                 "            store variables are read as things to diagnose, never as\n"
                 "            configuration for this tool.\n",
                 kProgram);
}

}  // namespace

std::string SwitchSpelling(const core::switches::Switch& row) {
  std::string text = "--" + row.Name;
  // Each alias brings its own separator, so a switch without aliases leaves no stray comma.
  for (const auto& alias : row.Aliases) text += ", -" + alias;
  if (!row.Arg.empty()) text += " " + row.Arg;
  return text;
}

std::string HelpText() {
  std::string text;
  // The iterator points into text and is copied into each writer; text must therefore outlive
  // those calls.
  Out out(text);
  const char* p = kProgram;
  fmt::format_to(out, "{} - work out why this machine, or this container, cannot reach a URL\n", p);
  fmt::format_to(out,
                 "\nUSAGE\n"
                 "  {} <url> [options]\n"
                 "  {} --from <file> [options]\n"
                 "  {} tool [<name>] [options]\n\n",
                 p, p, p);
  fmt::format_to(out,
                 "  The URL needs an explicit http:// or https:// scheme.\n"
                 "  Without one there is no way to tell a host name from a port number.\n"
                 "  --from takes the place of the URL: it runs nothing, writes the saved report\n"
                 "  in the format asked for, and ends with 0 once it is written.\n"
                 "  tool runs a small tool instead of a diagnosis, such as a certificate decoder.\n"
                 "  {} tool lists them, and {} tool <name> --help says what one takes.\n",
                 p, p);
  writeSwitches(out);
  writeExitCodes(out);
  writeEnvironment(out);
  return text;
}

}  // namespace vantrel::app::cli
