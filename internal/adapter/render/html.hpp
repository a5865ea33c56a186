// The HTML form of a report: one self-contained page (style sheet inline, no
// script, nothing fetched from anywhere) to attach to a ticket or mail, in a
// light or dark scheme as the reader's browser prefers.
#pragma once

#include <string>
#include <string_view>

#include "internal/adapter/render/renderer.hpp"
#include "internal/core/layer/layer.hpp"
#include "internal/core/status/status.hpp"

namespace vantrel::adapter::render {

class HTML : public Renderer {
 public:
  base::Error Render(const Writer& writer, const core::report::Report& report) const override;
};

// Visible, then & ' < > " as entities (one pass).
std::string HtmlText(std::string_view text);

// "st-" and the status's colour word; "st-" alone outside the four statuses.
std::string StatusClass(const core::status::Status& s);

// The id of a layer's findings section and the target of its link.
std::string AnchorFor(const core::layer::ID& id);

}  // namespace vantrel::adapter::render
