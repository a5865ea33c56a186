/*
 * Draws the parts of a tool's page from fixed example values, with the words of the one tool that
 * kTool names. The table kTabs drives both tabs() and toolList(), so a change to it shows in two
 * cards. toolInput() asks the tools screen for its real box and then alters it, while toolAnswer()
 * fills checks, fields and a code block with made-up results. ToolParts() stacks the cards into
 * the page.
 */
#include "internal/gui/catalogue/tools_page.hpp"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "internal/gui/catalogue/captions.hpp"
#include "internal/gui/catalogue/gallery.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/copy_button.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/parts/tool_list.hpp"
#include "internal/gui/screens/tools_page.hpp"

namespace vantrel::gui::catalogue {
namespace {

using parts::Body;
using parts::Card;
using parts::Check;
using parts::CodeBlock;
using parts::CopyButton;
using parts::Fields;
using parts::NewToolList;
using parts::Objects;
using parts::Para;
using parts::Row;
using parts::Stack;
using parts::State;
using parts::TabItem;
using parts::ToolItem;
using parts::ToolList;
using parts::Width;
using words::T;

// The key by which the words, the list entry and the input box are all looked up; each of the
// three has to know it.
constexpr std::string_view kTool = "jwt";
// Made up in the form of a cloud key-management key version; it names no
// real project.
constexpr const char* kKeyVersion =
    "projects/example-gallery/locations/global/keyRings/jwt/cryptoKeys/token/cryptoKeyVersions/1";

// A token of the dotted form, 230 characters: a header that says RS256 and
// JWT, a 180-character payload of one segment six times, a signature.
std::string ExampleToken() {
  // The length comes from 36 characters of header, a dot, 6 times 30 of payload, and 13 for the
  // last dot and the signature: 230.
  std::string payload;
  for (int i = 0; i < 6; ++i) payload += "Z2FsbGVyeSBzYW1wbGUgcGF5bG9hZC";
  return "eyJhbGciOiJSUzI1NiIsInR5cCI6IkpXVCJ9." + payload + ".c2lnbmF0dXJl";
}

// Chosen says which tab is the current one, Pinned how it is drawn. They are apart because a
// chosen tab can have the focus as well.
struct TabSample {
  bool Chosen;
  State Pinned;
  const char* Caption;
};

// The tabs; the first four serve the tool list's entries too.
constexpr std::array<TabSample, 5> kTabs{{
    {true, State::Rest, "cat.selected"},
    {false, State::Rest, "cat.rest"},
    {false, State::Hover, "cat.hover"},
    {false, State::Focused, "cat.focus"},
    {true, State::Focused, "cat.selected.focus"},
}};

// Gives a list sample the rail's width, so long titles have to cope with the same room.
QWidget* Cell(const words::Key& caption, QWidget* object) { return Width(look::RailWidth, labelled(caption, object)); }

// The whole list, filtered to nothing: only its nothing-found line shows.
QWidget* FilteredList() {
  const words::ToolWords& tool = words::Tool(kTool);
  // A list of one category with one tool, which is also the chosen one.
  ToolList* list = NewToolList(T("tools.head"), T("tools.search"), T("tools.nomatch"),
                               {{words::Category("tokens"), {{std::string(kTool), std::string(tool.Title),
                                                              std::string(tool.Summary)}}}},
                               kTool);
  // The filter turns down every key it is asked about, which hides the single entry and brings up
  // the line for no match.
  list->Filter([](std::string_view) { return false; });
  return Cell("cat.nothing", list);
}

}  // namespace

QWidget* tabs() {
  Objects row;
  // The label is the same throughout, so the samples differ in their state alone.
  for (const TabSample& s : kTabs) row.push_back(labelled(s.Caption, TabItem(T("nav.tools"), s.Chosen, s.Pinned)));
  return Card(T("cat.tabs"), nullptr, {Row(look::GapCard, row)});
}

QWidget* toolList() {
  const words::ToolWords& tool = words::Tool(kTool);
  Objects cells;
  // Leaves out the fifth sample, chosen with focus. These four, the long entry and the filtered
  // list make the six cells that the rows below pick by index.
  for (const TabSample& s : std::span(kTabs).first(4)) {
    cells.push_back(Cell(s.Caption, ToolItem(tool.Title, tool.Summary, s.Chosen, s.Pinned)));
  }
  cells.push_back(Cell("cat.long.label", ToolItem(T("cat.sample.long"), T("cat.sample.long"), false, State::Rest)));
  cells.push_back(FilteredList());
  return Card(T("cat.toollist"), nullptr,
              {Row(look::GapCard, {cells[0], cells[1], cells[2]}), Row(look::GapCard, {cells[3], cells[4], cells[5]})});
}

QWidget* toolInput() {
  // Then is run after the box was filled and may be null. The table gives the change that a state
  // needs beyond empty or filled.
  const struct {
    bool Filled;
    std::function<void(screens::ToolField&)> Then;
    const char* Caption;
  } samples[] = {
      {false, nullptr, "cat.empty"},
      {true, nullptr, "cat.filled"},
      // As when a paste over the limit is refused: the note says why.
      {false, [](screens::ToolField& f) { if (f.Box->OnRefused) f.Box->OnRefused(); }, "cat.toolong"},
      {true, [](screens::ToolField& f) { f.Box->setEnabled(false); }, "cat.disabled"},
  };
  Objects fields;
  for (const auto& s : samples) {
    // Asks for the tool's first box anew in each round, so that a sample's changes stay its own.
    std::optional<screens::ToolField> field = screens::ToolInput(kTool, 0);
    // The question is the same in every round, so a box that does not exist is noticed in the
    // first, before any field was made.
    if (!field) return nullptr;
    if (s.Filled) field->Box->setPlainText(QString::fromStdString(ExampleToken()));
    // Comes after the text is set, so the disabled sample is filled first. The check skips the
    // entries without a step, as calling an empty std::function throws.
    if (s.Then) s.Then(*field);
    fields.push_back(labelled(s.Caption, field->Field));
  }
  return Card(T("cat.toolinput"), nullptr, fields);
}

std::string sampleCode() {
  std::string x5t;
  // Eight times 16 characters make 128 without a break, which gives the code block a long line.
  for (int i = 0; i < 8; ++i) x5t += "0123456789abcdef";
  return "{\n  \"alg\": \"RS256\",\n  \"x5t\": \"" + x5t + "\"\n}";
}

QWidget* toolAnswer() {
  const std::string sample = T("cat.sample.long");
  Objects checks;
  for (const char* status : {"FAIL", "WARN", "UNKNOWN", "PASS"}) checks.push_back(Check(status, sample));
  // The columns are name, value, note and status, and an empty string leaves one out. The notes
  // are fixed text: 09:00 as 3 hours ago and 08:00 as 4 hours ago both take the present as 12:00.
  // The last two rows try a long value, then a long name with it.
  checks.push_back(Fields({
      {"Expires (exp)", "2026-11-12 09:00:00 UTC", "3 hours ago", "FAIL"},
      {"Issued (iat)", "2026-11-12 08:00:00 UTC", "4 hours ago", ""},
      {"Key ID", kKeyVersion, "", ""},
      {sample, sample, "", ""},
  }));
  // Built once and handed to both the button and the block, so what is copied is what is shown.
  const std::string code = sampleCode();
  return Stack(look::GapCard,
               {Card(T("cat.toolparts"), nullptr, checks),
                Card(T("cat.toolcode"), CopyButton(code, false), {CodeBlock(code), Para(Body, sample)})});
}

QWidget* ToolParts() {
  return page("cat.toolspage", Stack(look::GapCard, {tabs(), toolList(), toolInput(), toolAnswer()}));
}

}  // namespace vantrel::gui::catalogue
