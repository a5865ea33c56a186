// The console form of a report and of a tool page: lines of at most
// kPageWidth code points, status marks, and colour where the console takes it.
#pragma once

#include <string>

#include "internal/adapter/render/appearance.hpp"
#include "internal/adapter/render/capability.hpp"
#include "internal/adapter/render/renderer.hpp"

namespace vantrel::adapter::render {

struct ToolPage;

// Both modes zero is the plain form, the one every file gets.
class Terminal : public Renderer {
 public:
  Terminal() = default;
  Terminal(ColorMode color, GlyphMode glyph) : color(color), glyph(glyph) {}
  explicit Terminal(Capability c) : color(c.color), glyph(c.glyph) {}

  base::Error Render(const Writer& writer, const core::report::Report& report) const override;
  base::Error RenderTool(const Writer& writer, const ToolPage& page) const;

  // The status's mark in this form's mark mode, painted in its colour mode.
  std::string Badge(const core::status::Status& s) const;
  int MarkerWidth(const core::status::Status& s) const;
  // The widest mark among the four statuses.
  int MarkerWidth() const;
  // A status padded to width, painted together with its trailing blanks.
  std::string PaddedStatus(const core::status::Status& s, int width) const;

  ColorMode color = ColorOff;
  GlyphMode glyph = GlyphASCII;
};

}  // namespace vantrel::adapter::render
