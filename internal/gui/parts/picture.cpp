/*
 * Turns a resource held in memory into a pixmap and shows it in a widget. A paint asks Render for
 * the current size, colour and pixel ratio; Render answers from the cache or has the resource
 * drawn, recoloured and stored. The cache is shared by all pictures, and the colour is looked up
 * anew at each paint, so a changed role colour appears at the next one.
 */
#include "internal/gui/parts/picture.hpp"

#include "internal/gui/parts/box.hpp"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace vantrel::gui::parts {
namespace {

using CacheKey = std::tuple<std::string, int, int, qreal, std::optional<QRgb>>;

// Touched only on the user-interface thread.
std::map<CacheKey, QPixmap>& Cache() {
  static std::map<CacheKey, QPixmap> cache;
  return cache;
}

// A PNG (the application icon) is scaled to fit and centred; anything else
// is an SVG drawing.
void Paint(const look::Resource& resource, QPainter& painter, QSize size) {
  // Wraps the bytes without copying them, so the resource must outlive this call.
  const QByteArray bytes =
      QByteArray::fromRawData(resource.Bytes.data(), static_cast<qsizetype>(resource.Bytes.size()));
  if (bytes.startsWith("\x89PNG")) {
    const QImage image = QImage::fromData(bytes, "PNG");
    // An image of 64 by 32 in a square of 16 becomes 16 by 8, then moves to the middle.
    QRect fitted(QPoint(0, 0), image.size().scaled(size, Qt::KeepAspectRatio));
    fitted.moveCenter(QRect(QPoint(0, 0), size).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fitted, image);
    return;
  }
  QSvgRenderer renderer(bytes);
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  renderer.render(&painter);
}

QImage Draw(const look::Resource& resource, QSize size, std::optional<QColor> colour) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Paint(resource, painter, size);
  if (colour) {
    // SourceIn keeps the alpha already drawn and replaces the colour, so a half-covered edge pixel
    // stays half covered.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), *colour);
  }
  return image;
}

}  // namespace

QPixmap Render(const look::Resource& resource, QSize size, std::optional<QColor> colour, qreal ratio) {
  std::optional<QRgb> rgba;
  if (colour) rgba = colour->rgba();
  // The resource enters the key by name alone, so two different drawings must not share a name.
  CacheKey key{std::string(resource.Name), size.width(), size.height(), ratio, rgba};
  auto found = Cache().find(key);
  if (found != Cache().end()) return found->second;
  // 16 by 16 at a ratio of 1.5 is drawn as 24 by 24 device pixels; setting the ratio afterwards
  // makes it measure 16 by 16 again.
  QPixmap pixmap = QPixmap::fromImage(Draw(resource, (QSizeF(size) * ratio).toSize(), colour));
  pixmap.setDevicePixelRatio(ratio);
  Cache().emplace(std::move(key), pixmap);
  return pixmap;
}

Picture::Picture(look::Resource resource, QWidget* parent)
    : QWidget(parent), resource_(resource) {}

void Picture::SetColour(std::optional<look::Role> role) {
  role_ = std::move(role);
  update();
}

// An unchanged minimum returns early and spares the containers a new layout. The new value is
// stored before they are told, since they may measure again.
void Picture::SetMinimum(QSize minimum) {
  if (minimum == minimum_) return;
  minimum_ = minimum;
  Changed(this);
  updateGeometry();
}

void Picture::paintEvent(QPaintEvent*) {
  if (size().isEmpty()) return;
  std::optional<QColor> colour;
  if (role_) colour = look::Colour(*role_);
  QPainter painter(this);
  painter.drawPixmap(0, 0, Render(resource_, size(), colour, devicePixelRatioF()));
}

}  // namespace vantrel::gui::parts
