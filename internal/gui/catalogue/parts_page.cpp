/*
 * Builds the cards of the parts page and stacks them in Parts(). The helpers make the same parts
 * the screens use, then pin a state such as hover or focus on them, since nobody points at or tabs
 * to a sample. Cards that need data draw it from the report: Last() and First() pick stores of the
 * sixth layer, and RailCell() takes a layer by its index. The one state not pinned is the focus of
 * an entry box: fields() hands that box back beside its card, and Parts() passes it on with the
 * page.
 */
#include "internal/gui/catalogue/parts_page.hpp"

#include <QCheckBox>
#include <QLineEdit>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "internal/core/example/example.hpp"
#include "internal/gui/catalogue/captions.hpp"
#include "internal/gui/catalogue/gallery.hpp"
#include "internal/gui/catalogue/states.hpp"
#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/badge.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/copy_button.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/mark.hpp"
#include "internal/gui/parts/matrix.hpp"
#include "internal/gui/parts/rail.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/parts/verdict.hpp"
#include "internal/gui/screens/links.hpp"

namespace vantrel::gui::catalogue {
namespace {

using parts::Badge;
using parts::Card;
using parts::Chip;
using parts::Command;
using parts::CopyButton;
using parts::Field;
using parts::Gap;
using parts::Header;
using parts::Kind;
using parts::Mark;
using parts::MatrixHead;
using parts::Middle;
using parts::NewTabs;
using parts::Objects;
using parts::Pill;
using parts::Pressable;
using parts::RailEntry;
using parts::Row;
using parts::RowTop;
using parts::Rule;
using parts::Stack;
using parts::State;
using parts::StoreRow;
using parts::TrustTone;
using parts::TrustWord;
using parts::Verdict;
using parts::Width;
using words::T;

// One width for the four entry boxes, whatever text they hold.
constexpr float kEntryWidth = 240;
// Stands in the second header bar, where the first shows the report's own version.
constexpr const char* kLongVersion = "0.1.0-rc.12+20261103.2a8b152dirty";
// A site whose chain ends in a root no store holds; under the reserved domain.
constexpr const char* kUntrustedSite = "https://untrusted-root.example.com/";
constexpr const char* kLongJavaFix =
    "\"C:\\Program Files\\OpenJDK\\jdk-26.0.2.1\\bin\\keytool\" -importcert -trustcacerts -keystore "
    "\"C:\\Program Files\\OpenJDK\\jdk-26.0.2.1\\lib\\security\\cacerts\" -storepass changeit "
    "-alias vantrel-authority -file \"<certificate.pem>\"";
// Becomes the instance of a matrix row, to show a path far longer than the ordinary ones.
constexpr const char* kLongPython =
    "C:\\Users\\user\\AppData\\Local\\Programs\\A deliberately long folder name\\that keeps going\\python.exe";

// The index counts from zero: 0 chooses the diagnose tab, 1 the tools tab.
QWidget* Tabbed(int chosen) { return NewTabs({T("nav.diagnose"), T("nav.tools")}, chosen); }

QWidget* ButtonRow(Kind kind, const words::Key& label, const look::Resource& icon) {
  Objects row;
  // Every state gets a button of its own, because a pin holds one button in one state. An entry
  // added to `states` shows up in each of the rows without a change here.
  for (const Shown& s : states) row.push_back(labelled(s.Caption, NewButton(kind, T(label), icon)->Pin(s.State)));
  return Row(look::GapCard, row);
}

// `text` is read as UTF-8. The caption given here becomes the accessible name; the visible caption
// comes from the caller's labelled(), so the two are to be passed alike.
QWidget* Entry(const words::Key& caption, const char* text, bool enabled) {
  auto* entry = look::Dressed(new QLineEdit(QString::fromUtf8(text)));
  // A screen reader names the sample by what the gallery calls it.
  entry->setAccessibleName(QString::fromStdString(T(caption)));
  entry->setEnabled(enabled);
  // Shows the address from its start, as a box the user has not touched.
  entry->setCursorPosition(0);
  return entry;
}

// The two flags are independent, so a ticked box can be disabled too.
QWidget* Tick(bool ticked, bool enabled) {
  auto* box = look::Dressed(new QCheckBox(QString::fromStdString(T("opt.redact"))));
  box->setChecked(ticked);
  box->setEnabled(enabled);
  return box;
}

// The last store of the sixth layer whose instance is exactly `instance`.
model::Store Last(const model::Report& report, const std::string& instance) {
  // Stays a default store when nothing matches, so callers get empty fields and not an error.
  model::Store found;
  for (const model::Store& s : report.Layers.at(5).Stores) {
    // There is no early exit: a later match replaces an earlier one. With two CurrentUser stores,
    // the second is the one returned.
    if (s.Instance == instance) found = s;
  }
  return found;
}

// The first store with the answer, or a "pip" row that gives it.
model::Store First(const model::Report& report, model::Trust trust) {
  for (const model::Store& s : report.Layers.at(5).Stores) {
    if (s.Trust == trust) return s;
  }
  return model::Store{.Runtime = "pip", .Instance = "-", .Trust = trust};
}

// Makes one captioned matrix row. `open` unfolds the row and `state` pins it, independently of
// each other. A store without a command is left unpinned, so its hover and focus samples look just
// like its row at rest.
QWidget* StoreSample(const model::Store& store, bool open, State state, const words::Key& caption) {
  Pressable* row = StoreRow(store, open);
  // A row without a command is disabled for good; a pin would hide that.
  if (!store.Command.empty()) row->Pin(state);
  return labelledRow(caption, row);
}

// One entry of the rail as the gallery shows it. Layer is an index from zero into the report's
// layers, so 5 means the sixth, and Caption is the key of a caption and not its text.
struct RailSample {
  int Layer;
  bool Selected;
  State Pinned;
  const char* Caption;
};

QWidget* RailCell(const model::Report& report, const RailSample& s, bool longName) {
  // A copy, so that the long name below goes to this sample and leaves the report as it was.
  model::Layer layer = report.Layers.at(s.Layer);
  if (longName) layer.Name = T("cat.sample.long");
  return Width(look::RailWidth, labelled(s.Caption, RailEntry(layer, s.Selected)->Pin(s.Pinned)));
}

}  // namespace

// The second bar differs from the first in three ways: a long version, the other tab chosen and
// links it asks for itself.
QWidget* header(const look::Resource& icon, const model::Report& report,
                const std::vector<screens::Link>& links) {
  return Card(T("cat.header"), nullptr,
              {Header(icon, T("app.name"), report.Version, Tabbed(0), screens::Links(links)),
               Header(icon, T("app.name"), kLongVersion, Tabbed(1), screens::Links(screens::NewLinks()))});
}

QWidget* marks() {
  Objects marks;
  // Three sizes by four tones give twelve marks in one row.
  for (int size : {look::MarkInline, look::MarkRow, look::MarkLarge}) {
    for (look::Tone tone : {look::TonePass, look::ToneWarn, look::ToneFail, look::ToneUnknown}) {
      marks.push_back(Middle(Mark(tone, size)));
    }
    // Parts the sizes from each other; one gap also follows the last group.
    marks.push_back(Gap(look::GapCard));
  }
  return Card(T("cat.marks"), nullptr, {Row(look::GapField, marks)});
}

QWidget* badges() {
  Objects statuses;
  // Statuses are passed as the words a report uses for them, and Badge() finds the look.
  for (const char* status : {"PASS", "WARN", "FAIL", "UNKNOWN"}) statuses.push_back(Badge(status, "surface"));
  Objects answers;
  for (model::Trust trust : {model::TrustYes, model::TrustNo, model::TrustNotAssessed}) {
    // Tone and word are both derived from the one trust value, so a pill can't show the colour of
    // one answer with the word of another.
    answers.push_back(Pill(TrustTone(trust), TrustWord(trust), "surface"));
  }
  // This chip has no tone: it notes that a command needs an administrator and is no answer.
  answers.push_back(Chip(std::nullopt, T("command.admin"), "surface"));
  return Card(T("cat.badges"), nullptr, {Row(look::GapField, statuses), Row(look::GapField, answers)});
}

QWidget* buttons() {
  const look::Ours& theme = look::Installed();
  // Caption and Label hold keys that are looked up when the rows are built. Three icons come from
  // the installed theme, the heart from the embedded files.
  const struct {
    const char* Caption;
    Kind Of;
    const char* Label;
    look::Resource Icon;
  } rows[] = {
      {"cat.primary", Kind::Primary, "action.diagnose", theme.Icon("search")},
      {"cat.secondary", Kind::Secondary, "action.save", theme.Icon("documentSave")},
      {"cat.quiet", Kind::Quiet, "action.new", theme.Icon("arrowBack")},
      {"cat.quiet.heart", Kind::Quiet, "link.donate", look::Embedded("heart.svg")},
  };
  Objects form;
  // A field per kind of button, holding that kind in each state; the last argument leaves the
  // field without a note.
  for (const auto& r : rows) form.push_back(Field(T(r.Caption), ButtonRow(r.Of, r.Label, r.Icon), ""));
  return Card(T("cat.buttons"), nullptr, {Stack(look::GapField, form)});
}

Focusing fields() {
  // The placeholder shows just while the box has no text, so this box must stay empty.
  auto* empty = look::Dressed(new QLineEdit);
  empty->setPlaceholderText(QString::fromStdString(T("target.example")));
  // Kept in a variable because it goes two ways: into the row below and back to the caller. It
  // looks like the other boxes until somebody gives it the focus.
  QWidget* focus = Entry("cat.focus", core::example::kExampleAddress, true);
  QWidget* entries = Row(look::GapCard, {
      labelled("cat.empty", Width(kEntryWidth, empty)),
      labelled("cat.filled", Width(kEntryWidth, Entry("cat.filled", kUntrustedSite, true))),
      labelled("cat.focus", Width(kEntryWidth, focus)),
      labelled("cat.disabled",
               Width(kEntryWidth, Entry("cat.disabled", core::example::kExampleAddress, false))),
  });
  QWidget* ticks = Row(look::GapCard, {labelled("cat.rest", Tick(false, true)),
                                       labelled("cat.checked", Tick(true, true)),
                                       labelled("cat.disabled", Tick(false, false))});
  // The pointer to the box gives no ownership; the box belongs to the card it was laid into.
  return {Card(T("cat.fields"), nullptr, {entries, ticks}), focus};
}

QWidget* commands(const model::Report& report) {
  // Both rows may be absent from a report, and then the commands below are drawn from default
  // stores.
  const model::Store user = Last(report, "CurrentUser");
  const model::Store machine = Last(report, "LocalMachine");
  // The first and last samples have no copy button. The middle one is given a button that already
  // stands in its copied state. The long command borrows its elevation text from the LocalMachine
  // row, so it is without one when the report lacks that row.
  return Card(T("cat.commands"), nullptr,
              {labelled("cat.rest", Command(user.Command, user.NeedsAdmin, user.Elevation, user.Caveat, nullptr)),
               labelled("cat.copied", Command(machine.Command, machine.NeedsAdmin, machine.Elevation, machine.Caveat,
                                              CopyButton(machine.Command, true))),
               labelled("cat.sample.long", Command(kLongJavaFix, true, machine.Elevation, "", nullptr))});
}

QWidget* matrix(const model::Report& report) {
  const model::Store no = First(report, model::TrustNo);
  // Not const, since the next lines put a long path and three reasons for the choice into this
  // copy. What the row answers stays as the report has it.
  model::Store lengthy = First(report, model::TrustYes);
  lengthy.Instance = kLongPython;
  lengthy.ChosenBy = {"REQUESTS_CA_BUNDLE", "PATH", "py launcher"};
  // Names no answer and no command, to show a row with nothing to offer; having no command, it is
  // not pinned.
  const model::Store none{.Runtime = "java", .Instance = "C:\\Program Files\\Java\\jre1.8.0_503",
                          .ChosenBy = {"JAVA_HOME"}};
  return Card(T("cat.matrix"), nullptr,
              {Stack(look::GapTight, {MatrixHead(), Rule(), StoreSample(no, false, State::Rest, "cat.rest"),
                                      StoreSample(no, false, State::Hover, "cat.hover"),
                                      StoreSample(no, false, State::Focused, "cat.focus"),
                                      StoreSample(no, true, State::Rest, "cat.open"),
                                      StoreSample(lengthy, false, State::Rest, "cat.long.label"),
                                      StoreSample(none, false, State::Rest, "cat.nothing")})});
}

QWidget* rail(const model::Report& report) {
  // The layer indices reach 5, so the report needs six layers at least. The caption of an entry
  // must fit its flags, as nothing checks one against the other.
  constexpr std::array<RailSample, 6> samples{{
      {5, true, State::Rest, "cat.selected"},
      {0, false, State::Rest, "cat.rest"},
      {2, false, State::Hover, "cat.hover"},
      {4, false, State::Focused, "cat.focus"},
      {5, true, State::Focused, "cat.selected.focus"},
      {2, false, State::Rest, "cat.long.label"},
  }};
  Objects cells;
  // The long name goes by position: index 5 is the entry captioned "cat.long.label". Moving that
  // entry in the table means changing the number here.
  for (std::size_t i = 0; i < samples.size(); ++i) cells.push_back(RailCell(report, samples[i], i == 5));
  // Picks the cells by index, three to a row. A seventh sample would be built but shown nowhere
  // until it is added here.
  return Card(T("cat.rail"), nullptr,
              {Row(look::GapCard, {cells[0], cells[1], cells[2]}), Row(look::GapCard, {cells[3], cells[4], cells[5]})});
}

// Lays the cards out in reading order. Everything taken from the report is drawn from the one
// passed in, so the cards agree with each other.
Focusing Parts(const look::Resource& icon, const model::Report& report) {
  // Built ahead of the column because both halves are needed: the card goes into the column, the
  // box into the result.
  Focusing boxes = fields();
  // Fetched once and used twice, for the first header bar and for the notice of a link that
  // failed, so both name the same address. The list may be empty, which is why its first entry is
  // read only after a check.
  const std::vector<screens::Link> links = screens::NewLinks();
  QWidget* body = Stack(look::GapCard, {
      header(icon, report, links),
      RowTop(look::GapCard, -1, {marks(), badges()}),
      buttons(),
      boxes.Object,
      commands(report),
      matrix(report),
      rail(report),
      Card(T("cat.verdict"), nullptr, {Verdict(report)}),
      screenStates(links.empty() ? "" : links.front().Address),
      saveDialogs(),
  });
  return {page("cat.parts", body), boxes.Focus};
}

}  // namespace vantrel::gui::catalogue
