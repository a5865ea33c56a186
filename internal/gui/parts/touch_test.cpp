/*
 * Checks the flag class by itself, with no widget or application: which look wins when several
 * flags are set, when the refresh callback runs, and what a pin does and does not hold still.
 */
#include <gtest/gtest.h>

#include "internal/gui/parts/touch.hpp"

namespace vantrel::gui::parts {
namespace {

TEST(Touch, StatePrecedence) {
  struct Row {
    bool Hovered, Pressed, Focused, Disabled;
    State Want;
  } const rows[] = {
      {false, false, false, false, State::Rest},
      {false, false, true, false, State::Focused},
      {true, false, false, false, State::Hover},
      {true, false, true, false, State::Hover},
      {false, true, false, false, State::Press},
      {true, true, true, false, State::Press},
      {false, false, false, true, State::Disabled},
      {true, true, true, true, State::Disabled},
  };
  // A fresh object for each row keeps flags from leaking between cases. The order of the setters
  // does not matter, since the look is worked out only when asked for.
  for (const Row& r : rows) {
    touch t([] {});
    t.SetHovered(r.Hovered);
    t.SetPressed(r.Pressed);
    t.SetFocused(r.Focused);
    t.SetDisabled(r.Disabled);
    EXPECT_EQ(t.state(), r.Want) << r.Hovered << r.Pressed << r.Focused << r.Disabled;
  }
}

// The second hover and the clearing of an already clear focus change nothing, so the count stays
// at 1 until the hover ends.
TEST(Touch, OnlyChangesRefresh) {
  int refreshed = 0;
  touch t([&] { ++refreshed; });
  t.SetHovered(true);
  t.SetHovered(true);
  t.SetFocused(false);
  EXPECT_EQ(refreshed, 1);
  t.SetHovered(false);
  EXPECT_EQ(refreshed, 2);
}

// A pin fixes the look but not the flags: under a Focused pin, Disabled() still turns true.
TEST(Touch, PinnedStateNeverChanges) {
  int refreshed = 0;
  touch t([&] { ++refreshed; });
  t.pin(State::Focused);
  EXPECT_EQ(refreshed, 1);
  t.SetPressed(true);
  t.SetDisabled(true);
  EXPECT_EQ(t.state(), State::Focused);
  EXPECT_TRUE(t.Disabled());

  touch off([] {});
  off.pin(State::Disabled);
  EXPECT_TRUE(off.Disabled());
  EXPECT_EQ(off.state(), State::Disabled);
}

}  // namespace
}  // namespace vantrel::gui::parts
