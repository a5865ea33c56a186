/*
 * Checks the save dialog through the pointers of its view, without showing a window. Each test
 * that needs a dialog builds it by format index, gives the parentless widget to a unique_ptr,
 * calls the view's state methods and reads back words, labels and flags. This works on an unshown
 * dialog because isHidden reports a widget's own flag, not whether it is on screen. The last test
 * covers the menu rows, whose order has to match those indexes.
 */
#include "internal/gui/screens/save_dialog.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::testing::Words;
using Strings = std::vector<std::string>;

TEST(SaveDialog, HeadFormAndButtonsSayTheFormatsWords) {
  SaveDialogParts d = SaveDialogFor(0, "/home/ann", "vantrel-x.html");
  // The view's pointers lead into this widget tree, so the owner has to live as long as they are
  // used.
  std::unique_ptr<QWidget> owner(d.Dialog);
  const SaveView& v = d.View;
  EXPECT_EQ(v.Folder->text(), "/home/ann");
  EXPECT_EQ(v.Name->text(), "vantrel-x.html");
  EXPECT_EQ(v.Folder->accessibleName(), "Folder");
  EXPECT_EQ(v.Name->accessibleName(), "Name");
  // The list is exact, so it also shows that the saved message and Close are left out while the
  // dialog is asking.
  EXPECT_EQ(Words(d.Dialog),
            (Strings{"Save the report as HTML", "One page to read in a browser or attach to a ticket", "Folder",
                     "Choose", "Name", ".html is added when the name does not end with it.", "Cancel", "Save"}));
  // Offering 900 and still finding 720 shows that spare room does not widen the dialog.
  parts::testing::LayOut(d.Dialog, 900);
  EXPECT_EQ(parts::MinSize(d.Dialog).width(), 720) << "the dialog is fixed 720 wide";

  // Save keeps its width when it reads Replace.
  const int wide = v.Save->minimumSizeHint().width();
  d.View.Taken("a.html");
  EXPECT_EQ(v.Save->Label(), "Replace");
  EXPECT_EQ(v.Save->minimumSizeHint().width(), wide);

  SaveDialogParts json = SaveDialogFor(2, "", "");
  std::unique_ptr<QWidget> jsonOwner(json.Dialog);
  EXPECT_EQ(Words(json.Dialog).front(), "Save the report as JSON");
}

// Five states share the table because the form stays in place in them; Done hides it, so it is
// checked on its own below.
TEST(SaveView, SixStates) {
  const struct {
    const char* name;
    std::function<void(SaveView&)> state;
    Strings said;  // empty: said hidden
    std::string save;
    bool usable;
  } cases[] = {
      {"asking", [](SaveView& v) { v.Asking(); }, {}, "Save", true},
      {"unusable", [](SaveView& v) { v.Unusable("Give the file a name."); }, {"Give the file a name."}, "Save", true},
      {"taken", [](SaveView& v) { v.Taken("r.html"); },
       {"r.html is already in this folder", "Replace it with this report, or give the file another name."},
       "Replace", true},
      {"writing", [](SaveView& v) { v.Writing(); }, {"Saving the report"}, "Save", false},
      {"failed", [](SaveView& v) { v.Failed("Writing x failed."); },
       {"The report was not saved", "Writing x failed."}, "Save", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveDialogParts d = SaveDialogFor(0, "/tmp", "r");
    std::unique_ptr<QWidget> owner(d.Dialog);
    SaveView& v = d.View;
    // From another state, so the step clears what that one showed.
    v.Failed("Earlier.");
    c.state(v);
    EXPECT_EQ(v.said->isHidden(), c.said.empty());
    EXPECT_EQ(Words(v.said), c.said);
    EXPECT_EQ(v.Save->Label(), c.save);
    // The list type is spelled out because the controls have different pointer types. Writing is
    // the one row that expects them disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{v.Folder, v.Name, v.Choose, v.Cancel, v.Save}) {
      EXPECT_EQ(control->isEnabled(), c.usable);
    }
    EXPECT_FALSE(v.form->isHidden());
    EXPECT_FALSE(v.asking->isHidden());
    EXPECT_TRUE(v.done->isHidden());
    EXPECT_TRUE(v.finished->isHidden());
  }

  SaveDialogParts d = SaveDialogFor(1, "/tmp", "r");
  std::unique_ptr<QWidget> owner(d.Dialog);
  SaveView& v = d.View;
  v.Taken("r.md");
  v.Done("/tmp/r.md");
  for (QWidget* gone : {v.form, static_cast<QWidget*>(v.said), v.asking}) EXPECT_TRUE(gone->isHidden());
  EXPECT_FALSE(v.done->isHidden());
  EXPECT_FALSE(v.finished->isHidden());
  EXPECT_EQ(Words(d.Dialog),
            (Strings{"Save the report as Markdown", "Text to paste into a ticket or a chat", "Saved",
                     "The report is in this file, and Save report opens in its folder next time.", "/tmp/r.md",
                     "Copy", "Close"}));
}

TEST(SaveView, SaveWaitsForBothTextsAndNeverEnablesWhileWriting) {
  SaveDialogParts d = SaveDialogFor(0, "/tmp", "r");
  std::unique_ptr<QWidget> owner(d.Dialog);
  SaveView& v = d.View;
  v.SetReady(false);
  EXPECT_FALSE(v.Save->isEnabled());
  v.SetReady(true);
  EXPECT_TRUE(v.Save->isEnabled());
  v.Writing();
  // Writing has disabled the folder box, so ready alone must not bring Save back.
  v.SetReady(true);
  EXPECT_FALSE(v.Save->isEnabled());
}

TEST(SaveChoices, TheThreeFormsInMenuOrder) {
  std::vector<parts::MenuItem> rows = SaveChoices();
  // Stops here on a wrong count, before rows[2] could read past the end.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Name, "HTML");
  EXPECT_EQ(rows[1].Name, "Markdown");
  EXPECT_EQ(rows[2].Name, "JSON");
  EXPECT_EQ(rows[2].Note, "The whole report as data, for another tool or for vantrel --from");
}

}  // namespace
}  // namespace vantrel::gui::screens
