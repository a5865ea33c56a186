// Parts placed as a pop-up or a page places them, without being shown first,
// with the heights they were given against the heights they need:
//   row: H NEEDS     a pressable's height and what its head and body need
//   clipped: N       text faces placed lower than their lines at their width
//   loose: N         pressables placed taller than they need
#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/matrix.hpp"
#include "internal/gui/parts/menu.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/rich_text.hpp"
#include "internal/gui/screens/save_dialog.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace model = gui::model;
namespace parts = gui::parts;

// The part and every shown widget inside it; the part itself is a window
// never shown.
void Walk(QWidget* w, const std::function<void(QWidget*)>& visit) {
  visit(w);
  for (QObject* child : w->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && !widget->isHidden()) Walk(widget, visit);
  }
}

std::vector<std::string> Heights(QWidget* root) {
  std::vector<std::string> lines;
  int clipped = 0;
  int loose = 0;
  Walk(root, [&](QWidget* w) {
    if (auto* text = dynamic_cast<parts::RichText*>(w)) {
      if (text->height() < parts::HeightAt(text, text->width())) ++clipped;
    }
    if (auto* row = dynamic_cast<parts::Pressable*>(w)) {
      const int needs = static_cast<int>(std::ceil(parts::HeightAt(row, row->width())));
      lines.push_back(fmt::format("row: {} {}", row->height(), needs));
      if (row->height() > needs) ++loose;
    }
  });
  lines.push_back(fmt::format("clipped: {}", clipped));
  lines.push_back(fmt::format("loose: {}", loose));
  return lines;
}

Shown Unshown(QWidget* part) {
  return {std::unique_ptr<QWidget>(part), {}, [part] { return Heights(part); }};
}

Shown SaveMenu(const Args&) { return Unshown(parts::Menu(gui::screens::SaveChoices(), {}, {}).Menu); }

// A store whose "Where" wraps over several lines, between two that do not.
Shown MatrixLongPath(const Args&) {
  model::Store plain{.Runtime = "java", .Instance = "/etc/ssl/certs/java/cacerts", .Anchors = 140,
                     .Trust = model::TrustYes, .ChosenBy = {"PATH"}};
  model::Store deep = plain;
  deep.Instance = "/opt/vendor/runtime/lib/jvm/java-21-openjdk-amd64/lib/security/deeply/nested/folder/cacerts";
  return Unshown(parts::Matrix({plain, deep, plain}, -1));
}

const Registration kFit{{"save-menu", SaveMenu}, {"matrix-long-path", MatrixLongPath}};

}  // namespace

}  // namespace vantrel::probe
