#include "internal/gui/beside/open_beside.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>

namespace vantrel::gui::beside {
namespace {

// The offscreen platform opens nothing, which is the failing desktop.
TEST(OpenBeside, DoneComesLaterOnTheLoopWithTheDesktopsRefusal) {
  std::optional<base::Error> got;
  OpenBeside(QUrl("https://example.com/"), [&](base::Error err) { got = err; });
  EXPECT_FALSE(got) << "done ran inside the call";
  QCoreApplication::processEvents();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Message(), "the desktop did not hand \"https://example.com/\" to a browser");
}

}  // namespace
}  // namespace vantrel::gui::beside
