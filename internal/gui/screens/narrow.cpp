#include "internal/gui/screens/narrow.hpp"

#include "internal/gui/parts/border.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/scroll.hpp"

namespace vantrel::gui::screens {

QWidget* Narrow(const look::Resource& icon, const std::string& version, Headed& into, QWidget* content) {
  using namespace parts;
  Head h = head(icon, version, PlaceDiagnose);
  QWidget* header = h.Header;
  into = std::move(h);
  QWidget* body = Column(720, Inset(0, 32, 0, 32, content));
  return Border(header, VScroll(PadXY(32, 0, body)), nullptr);
}

}  // namespace vantrel::gui::screens
