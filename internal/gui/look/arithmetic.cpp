/*
 * Mixes, measures and prints colours channel by channel; Contrast rests on Luminance, which first
 * turns each channel into linear light.
 */
#include <fmt/format.h>

#include <cmath>

#include "internal/gui/look/look.hpp"

namespace vantrel::gui::look {
namespace {

// Keep share within 0 to 1, or the result can leave the channel range. 10 and 20 at 0.25 give
// 12.5, rounded to 13.
int Mix(int under, int over, double share) {
  return static_cast<int>(std::round(under * (1 - share) + over * share));
}

// sRGB to linear light; the threshold is 0.04045, as in current sRGB.
double Linear(int channel) {
  const double v = channel / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

}  // namespace

QColor Blend(const QColor& under, const QColor& over, double share) {
  return QColor(Mix(under.red(), over.red(), share), Mix(under.green(), over.green(), share),
                Mix(under.blue(), over.blue(), share));
}

double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // Black and white give 1.05 / 0.05, which is 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Translucent(const QColor& c, int alpha) {
  // Channels have 16 bits here, hence the shifts: 200 at alpha 128 becomes 100.
  const QRgba64 p = c.rgba64().premultiplied();
  return QColor(p.red() >> 8, p.green() >> 8, p.blue() >> 8, alpha);
}

std::string Hex(const QColor& c) {
  return fmt::format("#{:02x}{:02x}{:02x}", c.red(), c.green(), c.blue());
}

std::string HexAlpha(const QColor& c) { return fmt::format("{}{:02x}", Hex(c), c.alpha()); }

}  // namespace vantrel::gui::look
