// Panels, cards, bars and the header: the faces every screen stands on.
#include <QSizeF>

#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/picture.hpp"
#include "internal/gui/parts/rectangle.hpp"

namespace vantrel::gui::parts {

// The face comes first in the layers so that the content is drawn over it. Without an edge no
// stroke is set, and the fill alone marks the panel.
QWidget* Panel(const look::Role& fill, const std::optional<look::Role>& edge, float radius,
               QWidget* content) {
  auto* face = new Rectangle();
  face->SetFill(look::Colour(fill));
  if (edge) face->SetStroke(look::Colour(*edge), look::Hairline);
  face->SetRadius(radius);
  return Layers({face, content});
}

// Asks for no width, only for the height of a hairline, so the container decides how long the line
// is.
QWidget* Rule() {
  auto* line = new Rectangle();
  line->SetFill(look::Colour("divider"));
  line->SetMinimum(QSizeF(0, look::Hairline));
  return line;
}

// Takes over `trailing` in either case, so the caller must not use it after the call.
QWidget* Card(std::string_view title, QWidget* trailing, const Objects& body) {
  Objects pieces;
  if (!title.empty()) {
    pieces.push_back(RowGrow(look::GapInline, 0, {Text(Heading, title), trailing}));
  } else {
    // Without a title there is no heading row to hold the trailing widget, so it is deleted here
    // or it would leak. A null one is harmless.
    delete trailing;
  }
  pieces.insert(pieces.end(), body.begin(), body.end());
  return Panel("surface", look::Role("edge.card"), look::RadiusCard,
               Pad(look::InsetCard, Stack(look::GapRow, pieces)));
}

// The first inset is the page's, so the content lines up with the page below; the other three use
// the bar's own.
QWidget* Bar(QWidget* content) {
  auto* face = new Rectangle();
  face->SetFill(look::Colour("surface"));
  return Layers({face, Inset(look::InsetPage, look::InsetBar, look::InsetBar, look::InsetBar,
                             content)});
}

QWidget* Header(const look::Resource& icon, std::string_view name, std::string_view version,
                QWidget* places, const Objects& trailing) {
  auto* picture = new Picture(icon);
  picture->SetMinimum({look::IconApp, look::IconApp});
  // The icon, name and version form an inner row with a small gap; `places`, which may be null, is
  // then set apart from that group by the wider screen gap.
  QWidget* group =
      Row(look::GapInline, {picture, Text(Heading, name), Text(CaptionMuted, version)});
  if (places != nullptr) group = Row(look::GapScreen, {group, places});
  Objects line{group};
  line.insert(line.end(), trailing.begin(), trailing.end());
  // The height is fixed to that of a control, so the bar stays equally high whether or not it
  // holds buttons.
  QWidget* bar = Bar(Height(look::ControlHeight, RowGrow(look::GapRow, 0, line)));
  return Stack(0, {bar, Rule()});
}

QWidget* Empty(std::string_view sentence) {
  return Panel("page", look::Role("edge.card"), look::RadiusCard,
               Pad(look::InsetCard, Para(BodyMuted, sentence)));
}

// Unlike the other panels here it uses the control's radius and the tighter row inset.
QWidget* CodeBlock(std::string_view body) {
  return Panel("sunken", look::Role("edge.card"), look::RadiusControl,
               Pad(look::InsetRow, Code(Mono, body)));
}

}  // namespace vantrel::gui::parts
