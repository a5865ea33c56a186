/*
 * Drives buttons with synthetic Qt events and checks the taps, the state, the minimum size and the
 * colour of single pixels. Send and TapEveryWay supply the input, while ShotAtMinimum and At
 * supply the picture and its colours. Samples are taken at y 18, half of the 36 pixel height and
 * so away from the rounded corners: x 0 reads the edge or ring, x 4 the face. The expected colours
 * are those of the installed theme, so changing a role's colour there means changing them here.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QTest>

#include <memory>
#include <string>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::At;
using testing::ShotAtMinimum;

// Delivers the event directly, so the button needs neither a real pointer nor an active window.
// sendEvent returns after the event is handled, and the state can be checked on the next line. Any
// type but Enter is sent as a focus event.
void Send(QWidget& w, QEvent::Type type) {
  if (type == QEvent::Enter) {
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&w, &enter);
    return;
  }
  QFocusEvent focus(type, Qt::TabFocusReason);
  QApplication::sendEvent(&w, &focus);
}

// A click and the three press keys; the count of taps they made.
int TapEveryWay(Button& b) {
  int tapped = 0;
  b.OnTapped = [&] { ++tapped; };
  // Gives the button its real size, so that the click at 10, 10 lands inside and later points can
  // be judged against a height of 36.
  b.resize(b.minimumSizeHint());
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(&b, key);
  return tapped;
}

TEST(Button, TapsOnAClickAndThePressKeysOnly) {
  Button b(Kind::Primary, "Diagnose", {}, {});
  // One click and three keys make 4.
  EXPECT_EQ(TapEveryWay(b), 4);
  int tapped = 0;
  b.OnTapped = [&] { ++tapped; };
  QTest::keyClick(&b, Qt::Key_A);
  QTest::keyClick(&b, Qt::Key_Escape);
  QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(10, 10));
  // A press that ends outside the button is no tap.
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
  // TapEveryWay left the button 36 high, so y 100 lies well below it.
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(10, 100));
  EXPECT_EQ(tapped, 0);
}

TEST(Button, DisabledRefusesWhateverPointerPressAndFocusSay) {
  Button b(Kind::Secondary, "Save report", {}, {});
  Send(b, QEvent::Enter);
  Send(b, QEvent::FocusIn);
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
  // Pointer, focus and press all hold at this point, and the press wins.
  EXPECT_EQ(b.Current(), State::Press);
  b.setEnabled(false);
  EXPECT_TRUE(b.Disabled());
  EXPECT_EQ(b.Current(), State::Disabled);
  EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(TapEveryWay(b), 0);
  EXPECT_EQ(At(ShotAtMinimum(b), 4, 18), "#1e2126");
  EXPECT_EQ(At(ShotAtMinimum(b), 0, 18), "#2c3138");
  // Enabled again it shows the pointer over it, not a press whose release never came.
  b.setEnabled(true);
  EXPECT_EQ(b.Current(), State::Hover);
  EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
}

TEST(Button, PinnedStatesHold) {
  Button focused(Kind::Primary, "Diagnose", {}, {});
  focused.Pin(State::Focused);
  Send(focused, QEvent::Enter);
  QTest::mousePress(&focused, Qt::LeftButton, {}, QPoint(10, 10));
  // Neither the pointer nor the press moves a pinned state.
  EXPECT_EQ(focused.Current(), State::Focused);
  const QImage image = ShotAtMinimum(focused);
  EXPECT_EQ(At(image, 4, 18), "#3570d6");
  EXPECT_EQ(At(image, 0, 18), "#8ab4f8");
  EXPECT_EQ(At(image, 1, 18), "#8ab4f8");
  // The ring covers pixels 0 and 1, and the face begins again at 2.
  EXPECT_EQ(At(image, 2, 18), "#3570d6");

  Button off(Kind::Primary, "Diagnose", {}, {});
  off.Pin(State::Disabled);
  // Pinning Disabled disables the widget itself and not just its look, which is why no tap gets
  // through below.
  EXPECT_FALSE(off.isEnabled());
  EXPECT_EQ(TapEveryWay(off), 0);
}

TEST(Button, FocusUnderThePointerShowsHoverWithoutARing) {
  Button b(Kind::Secondary, "Diagnose", {}, {});
  Send(b, QEvent::FocusIn);
  EXPECT_EQ(b.Current(), State::Focused);
  EXPECT_EQ(At(ShotAtMinimum(b), 0, 18), "#8ab4f8");
  Send(b, QEvent::Enter);
  EXPECT_EQ(b.Current(), State::Hover);
  // The focus has not left, yet the ordinary control edge is back where the ring was.
  EXPECT_EQ(At(ShotAtMinimum(b), 0, 18), "#6b7280");
  // Tab gives the button focus, a click does not.
  EXPECT_EQ(b.focusPolicy(), Qt::TabFocus);
}

TEST(Button, FaceAndEdgeOfEveryKindAndState) {
  struct Row {
    Kind K;
    State S;
    const char* Face;
    const char* Edge;
  } const rows[] = {
      {Kind::Primary, State::Rest, "#3570d6", "#3570d6"},
      {Kind::Primary, State::Hover, "#2f66c6", "#2f66c6"},
      {Kind::Primary, State::Press, "#2a5bb2", "#2a5bb2"},
      {Kind::Primary, State::Focused, "#3570d6", "#8ab4f8"},
      {Kind::Primary, State::Disabled, "#272b32", "#272b32"},
      {Kind::Secondary, State::Rest, "#272b32", "#6b7280"},
      {Kind::Secondary, State::Hover, "#2e333b", "#6b7280"},
      {Kind::Secondary, State::Press, "#1e2126", "#6b7280"},
      {Kind::Secondary, State::Focused, "#272b32", "#8ab4f8"},
      {Kind::Secondary, State::Disabled, "#1e2126", "#2c3138"},
      {Kind::Quiet, State::Rest, "#16181c", "#16181c"},
      {Kind::Quiet, State::Hover, "#272b32", "#272b32"},
      {Kind::Quiet, State::Press, "#2e333b", "#2e333b"},
      {Kind::Quiet, State::Focused, "#16181c", "#8ab4f8"},
      {Kind::Quiet, State::Disabled, "#16181c", "#16181c"},
      {static_cast<Kind>(7), State::Hover, "#272b32", "#272b32"},
  };
  for (const Row& r : rows) {
    Button b(r.K, "Diagnose", {}, {});
    b.Pin(r.S);
    const QImage image = ShotAtMinimum(b);
    // Kind and state are printed so that a failure names its row.
    EXPECT_EQ(At(image, 4, 18), r.Face) << static_cast<int>(r.K) << " " << static_cast<int>(r.S);
    EXPECT_EQ(At(image, 0, 18), r.Edge) << static_cast<int>(r.K) << " " << static_cast<int>(r.S);
  }
}

TEST(Button, LabelInkOfPrimary) {
  for (auto [state, ink] : {std::pair{State::Rest, "#ffffff"}, {State::Disabled, "#5f666f"}}) {
    Button b(Kind::Primary, "Diagnose", {}, {});
    b.Pin(state);
    const QImage image = ShotAtMinimum(b);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
      // Only pixels of exactly the ink colour count. Smoothed glyph edges blend with the face and
      // miss, so the check asks for more than 10 and not for an exact number.
      for (int x = 0; x < image.width(); ++x) inked += At(image, x, y) == ink;
    }
    EXPECT_GT(inked, 10) << ink;
  }
}

TEST(Button, SizeFromLabelFitsAndIcon) {
  const look::Resource save = look::Installed().Icon("documentSave");
  for (Kind kind : {Kind::Primary, Kind::Secondary, Kind::Quiet}) {
    Button plain(kind, "Save report", {}, {});
    Button icon(kind, "Save report", save, {});
    // An icon adds its own width and the gap to the label, 24 together, and leaves the height
    // alone.
    EXPECT_EQ(icon.minimumSizeHint().width(), plain.minimumSizeHint().width() + 24);
    EXPECT_EQ(plain.minimumSizeHint().height(), 36);
    EXPECT_EQ(icon.minimumSizeHint().height(), 36);
  }
  Button copy(Kind::Secondary, "Copy", {}, {});
  Button copied(Kind::Secondary, "Copied", {}, {});
  Button fits(Kind::Secondary, "Copy", {}, {});
  fits.Fit({"Copy", "Copied"});
  EXPECT_LT(copy.minimumSizeHint().width(), copied.minimumSizeHint().width());
  // Showing the shorter text, the button already has the width of the longer one, so the change of
  // label below leaves its size as it is.
  EXPECT_EQ(fits.minimumSizeHint(), copied.minimumSizeHint());
  fits.SetLabel("Copied");
  EXPECT_EQ(fits.minimumSizeHint(), copied.minimumSizeHint());
}

}  // namespace
}  // namespace vantrel::gui::parts
