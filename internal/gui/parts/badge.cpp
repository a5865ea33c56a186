#include "internal/gui/parts/badge.hpp"

#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/mark.hpp"
#include "internal/gui/parts/picture.hpp"
#include "internal/gui/parts/rectangle.hpp"

namespace vantrel::gui::parts {
namespace {

// Half the height, so that the ends are round.
constexpr float kPillRadius = look::BadgeHeight / 2.0F;

Rectangle* PillFace(const QColor& fill, const QColor& edge) {
  auto* face = new Rectangle();
  face->SetFill(fill);
  face->SetStroke(edge, look::Hairline);
  face->SetRadius(kPillRadius);
  return face;
}

// The content inset at the sides and centred over the face, 22 high.
Box* PillOf(Rectangle* face, const Objects& content) {
  Box* row = Row(look::GapMark, content);
  Box* inner = Middle(Inset(look::InsetBadge, 0, look::InsetBadge, 0, row));
  return Height(look::BadgeHeight, Layers({face, inner}));
}

}  // namespace

Box* Badge(std::string_view status, const look::Role& over) {
  return Pill(ToneOf(status), status, over);
}

Box* Pill(look::Tone tone, std::string_view word, const look::Role& over) {
  return PillOf(PillFace(look::Tint(tone, over), look::TintEdge(tone, over)),
                {Mark(tone, look::MarkInline), Inked(CaptionStrong, look::ToneRole(tone), word)});
}

Box* Chip(std::optional<look::Resource> icon, std::string_view word, const look::Role& face) {
  Objects content;
  if (icon) {
    auto* picture = new Picture(*icon);
    // A theme icon takes the theme's foreground unless a part recolours it.
    picture->SetColour(look::Role("ink"));
    picture->SetMinimum({look::MarkInline, look::MarkInline});
    content.push_back(picture);
  }
  content.push_back(Text(CaptionStrong, word));
  return PillOf(PillFace(look::Colour(face), look::Colour("edge.control")), content);
}

}  // namespace vantrel::gui::parts
