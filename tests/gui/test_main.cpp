// The main of the window's tests: one application object, on the offscreen
// platform unless the caller chose another, with the look installed as the
// program's start-up installs it.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "internal/gui/look/apply.hpp"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  vantrel::gui::look::Apply(app);
  // Over the whole application too, so that a stock control made here
  // rather than by the window's parts looks as theirs do.
  app.setStyleSheet(QString::fromStdString(vantrel::gui::look::StyleSheet()));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
