/*
 * Builds the page header once for each of the two places and checks that only the matching tab is
 * open and that the tabs and link buttons sit inside the header widget.
 */
#include "internal/gui/screens/head.hpp"

#include <gtest/gtest.h>

#include "internal/gui/parts/faces.hpp"

namespace vantrel::gui::screens {
namespace {

TEST(Head, TabsOfBothPlacesWithTheGivenOneChosenAndTheBuildsLinks) {
  for (int place : {PlaceDiagnose, PlaceTools}) {
    Head h = head({}, "0.3.0", place);
    ASSERT_NE(h.Tabs, nullptr);
    EXPECT_EQ(h.Tabs->Chosen(), place);
    ASSERT_EQ(h.Tabs->Entries().size(), 2u);
    EXPECT_TRUE(h.Tabs->Entries()[place]->Open());
    // Places double as indexes into the two entries, so 1 - place is the other tab.
    EXPECT_FALSE(h.Tabs->Entries()[1 - place]->Open());
    EXPECT_TRUE(h.Tabs->isAncestorOf(h.Tabs->Entries()[0]));
    EXPECT_TRUE(h.Header->isAncestorOf(h.Tabs));
    for (const Link& link : h.Links) {
      EXPECT_TRUE(h.Header->isAncestorOf(link.Button));
      EXPECT_FALSE(link.Button->OnTapped) << "the window wires the links";
    }
    delete h.Header;
  }
}

}  // namespace
}  // namespace vantrel::gui::screens
