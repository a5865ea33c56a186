// A part laid out for a shot at --width (or `width`), as high as it then
// needs: wrapping text knows its height only once it has its width. Its
// facts are "shown: WORDS" for each visible face and button label, in tree
// order.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/shown_test.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

inline Shown Laid(QWidget* part, const Args& args, int width) {
  // Shown off screen, as a window shows it: Qt holds back the resize events
  // of a widget not yet shown, and a pressable places its parts on them.
  part->setAttribute(Qt::WA_DontShowOnScreen);
  part->show();
  const int w = args.Width.value_or(width);
  gui::parts::Put(part, {0, 0}, {static_cast<qreal>(w), gui::parts::MinSize(part).height()});
  const int h = static_cast<int>(std::ceil(gui::parts::MinSize(part).height()));
  gui::parts::Put(part, {0, 0}, {static_cast<qreal>(w), static_cast<qreal>(h)});
  auto facts = [part] {
    std::vector<std::string> lines;
    for (const std::string& words : gui::parts::testing::Words(part)) lines.push_back("shown: " + words);
    return lines;
  };
  return {std::unique_ptr<QWidget>(part), QSize(w, std::max(h, 1)), facts};
}

}  // namespace vantrel::probe
