// The start form: the address box, the Diagnose button, the options fold
// and one control per offered option, read back as a Request.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/request/request.hpp"
#include "internal/gui/screens/links.hpp"

namespace vantrel::gui::screens {

struct StartForm {
  QLineEdit* Address = nullptr;
  parts::Button* Diagnose = nullptr;
  parts::Pressable* Options = nullptr;
  std::vector<Link> Links;
  parts::Tabs* Tabs = nullptr;
  std::map<std::string, QLineEdit*> typed;
  std::map<std::string, QCheckBox*> ticked;

  // The control of `option`, recorded in typed or ticked: an entry whose
  // placeholder is the default in seconds or the example, or a tick box
  // without a text of its own. Each is named by the option's label.
  QWidget* control(const request::Option& option);

  // What the form holds now: the address unchanged, every entry's text and
  // every box's state.
  request::Request Request() const;
};

}  // namespace vantrel::gui::screens
