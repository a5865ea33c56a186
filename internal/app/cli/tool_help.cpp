/*
 * Builds two help pages as strings: the list of tools grouped by category, and the page of a
 * single tool. Names, titles, summaries and file switches come from the tool catalogue, while the
 * surrounding sentences are fixed text here. The helpers append to the caller's string, so the
 * order of the calls is the order on the page. A tool with two or more inputs gets a different
 * usage section, and either form offers pasting only when the first input is a single line.
 */
#include "internal/app/cli/tool_help.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "internal/adapter/render/flow.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::app::cli {
namespace {

namespace spec = tool::spec;

// ToolListText looks titles up with at(), which throws for an unknown key, so a new category needs
// an entry here before the list can be built.
const std::map<std::string, std::string, std::less<>>& categoryTitles() {
  static const std::map<std::string, std::string, std::less<>> titles{
      {"certificates", "CERTIFICATES"}, {"proxy", "PROXY"}, {"tokens", "TOKENS"}};
  return titles;
}

// indent must not be negative, since the cast to size_t would turn it into an enormous margin.
void writeIndented(std::string& out, std::string_view sentence, int indent) {
  const std::string margin(static_cast<std::size_t>(indent), ' ');
  for (const std::string& line : adapter::render::Wrap(sentence, indent)) {
    out += margin + line + "\n";
  }
}

std::vector<std::string> nouns(const spec::Tool& tool) {
  std::vector<std::string> out;
  for (const spec::Input& in : tool.Inputs) out.push_back("the " + in.Name);
  return out;
}

// Needs at least one input, because front() on an empty vector is undefined.
void writeUsageOfOne(std::string& out, const spec::Tool& tool) {
  const spec::Input& in = tool.Inputs.front();
  const char* p = kProgram;
  if (in.Shape == spec::Shape::Line) {
    out += fmt::format("  {} tool {}                  paste the {}, then press Enter\n", p, tool.ID,
                       in.Name);
  }
  out += fmt::format("  {} tool {} < {}\n", p, tool.ID, in.File);
  out += fmt::format("  {} tool {} --file {}\n", p, tool.ID, in.File);
  // The verb follows the last letter of the name: "certificates" gets "are", "token" gets "is".
  const char* verb = in.Name.ends_with('s') ? "are" : "is";
  out += fmt::format(
      "\n  The {} {} never taken as an argument: an argument stays in your shell's history\n",
      in.Name, verb);
  out += "  and in the list of running programs.\n";
}

void writeUsageOfSeveral(std::string& out, const spec::Tool& tool) {
  const std::string head = fmt::format("{} tool {}", kProgram, tool.ID);
  // 12 is the length of " < input.txt", so the bare command and the redirected one pad to the same
  // column. For "vantrel tool noproxy", 20 characters, the width is 32.
  const std::size_t width = head.size() + 12;
  if (tool.Inputs.front().Shape == spec::Shape::Line) {
    out += fmt::format("  {:<{}}  paste {}, each followed by Enter\n", head, width,
                       tool::prose::List(nouns(tool)));
    out += fmt::format("  {:<{}}  one line each: {}\n", head + " < input.txt", width,
                       fmt::join(nouns(tool), ", then "));
  }
  std::string line = head;
  for (std::size_t i = 0; i < tool.Inputs.size(); ++i) {
    line += fmt::format(" --{} {}", tool.FileSwitch(i), tool.Inputs[i].File);
  }
  out += "  " + line + "\n";
  out += fmt::format(
      "\n  {} are never taken as arguments: an argument stays in your shell's history\n",
      tool::prose::Upper(tool::prose::List(nouns(tool))));
  out += "  and in the list of running programs.\n";
}

void writeOption(std::string& out, std::string_view spelling, std::string_view meaning) {
  // The width is a minimum, not a limit: "--file <path>" is padded from 13 to 18, while
  // "--address-file <path>" has 21 characters and pushes its meaning to the right.
  out += fmt::format("  {:<18}  {}\n", spelling, meaning);
}

}  // namespace

std::string ToolListText() {
  const char* p = kProgram;
  std::string out = fmt::format("{} tool - small tools for what stands around a connection\n", p);
  out += fmt::format("\nUSAGE\n  {} tool <name> [options]\n", p);
  out += fmt::format("  {} tool <name> --help      what a tool takes and how\n", p);
  std::size_t width = 0;
  // The width is taken over all tools rather than per category, so titles line up down the whole
  // list.
  for (const spec::Tool& t : spec::All()) width = std::max(width, t.ID.size());
  for (const spec::Category& category : spec::Categories()) {
    out += "\n" + categoryTitles().at(category.String()) + "\n";
    for (const spec::Tool& t : spec::All()) {
      if (t.Category != category) continue;
      out += fmt::format("  {:<{}}  {}\n", t.ID, width, t.Title);
      // The 4 is the two leading spaces plus the two between ID and title, which puts the summary
      // right under the title: a longest ID of 7 gives an indent of 11.
      writeIndented(out, t.Summary, static_cast<int>(width) + 4);
    }
  }
  out += "\nA tool reads only what it is given, connects to nothing and changes nothing.\n";
  return out;
}

std::string ToolHelpText(const spec::Tool& tool) {
  std::string out = fmt::format("{} tool {} - {}\n\n", kProgram, tool.ID, tool.Title);
  writeIndented(out, tool.Summary, 2);
  out += "\nUSAGE\n";
  if (tool.Inputs.size() < 2) {
    writeUsageOfOne(out, tool);
  } else {
    writeUsageOfSeveral(out, tool);
  }
  out += "\nOPTIONS\n";
  for (std::size_t i = 0; i < tool.Inputs.size(); ++i) {
    // The switch comes from FileSwitch, which the input readers also use in their messages, so
    // help and errors name the same switch.
    writeOption(out, "--" + tool.FileSwitch(i) + " <path>",
                "read the " + tool.Inputs[i].Name + " from this file");
  }
  writeOption(out, "--request <path>",
              "read every input from a request document, - for standard input");
  writeOption(out, "--json", "write the document for programs instead of the page for people");
  writeOption(out, "--format <name>", "terminal (the default) or json");
  writeOption(out, "--no-color", "no colour, as NO_COLOR asks too");
  writeOption(out, "--help", "this text");
  out += "\nEXIT CODES\n";
  out += "  0  the input was read and shown, whatever the checks say\n";
  out += "  2  the command line could not be understood\n";
  out += "  3  the input could not be used - not what the tool reads, too large, or unreadable\n";
  return out;
}

}  // namespace vantrel::app::cli
