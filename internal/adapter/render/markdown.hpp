// The Markdown form of a report: one document for a ticket, a chat or a wiki
// page. No colour, no marks, no wrapping; every free text is escaped so that
// it reads as itself in any common viewer.
#pragma once

#include <string>
#include <string_view>

#include "internal/adapter/render/renderer.hpp"

namespace vantrel::adapter::render {

class Markdown : public Renderer {
 public:
  base::Error Render(const Writer& writer, const core::report::Report& report) const override;
};

// Visible, then a backslash before each of \ ` * [ ] < > | (one pass).
std::string MdText(std::string_view text);

// Visible text as an inline code span, fenced by one backtick more than its
// longest run of backticks; bars are escaped so a table row stays whole.
std::string MdCode(std::string_view text);

// Visible text as a fenced code block of at least three backticks, ending in
// a line feed.
std::string FencedBlock(std::string_view text);

}  // namespace vantrel::adapter::render
