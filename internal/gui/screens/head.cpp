/*
 * Builds the header and hands back the tabs and links placed in it, so the caller can wire them
 * without searching the widget tree.
 */
#include "internal/gui/screens/head.hpp"

#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {

Head head(const look::Resource& icon, const std::string& version, int place) {
  Head h;
  h.Links = NewLinks();
  h.Tabs = parts::NewTabs({words::T("nav.diagnose"), words::T("nav.tools")}, place);
  h.Header = parts::Header(icon, words::T("app.name"), version, h.Tabs, Links(h.Links));
  return h;
}

}  // namespace vantrel::gui::screens
