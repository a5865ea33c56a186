// Safe one-line text: anything that could move the cursor, recolour the
// terminal, turn the reading direction or break a line is written as an
// escape, so text from outside can be shown without acting on the console.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::base {

// Whether Visible has anything to escape: invalid UTF-8, C0 and C1 controls,
// DEL, and the bidirectional embedding, override and isolate marks.
bool HasUnsafe(std::string_view text);

// Each byte outside a well-formed sequence becomes \xNN, each flagged code
// point \uNNNN (lower-case hex); everything else is kept. The result is valid
// UTF-8 without control characters, and Visible of it is itself.
std::string Visible(std::string_view text);

// Only repairs invalid UTF-8 (as \xNN); control characters stay.
std::string Decodable(std::string_view text);

std::vector<std::string> VisibleAll(const std::vector<std::string>& texts);

// Visible of each line, the line feeds between them kept.
std::string VisibleLines(std::string_view text);

}  // namespace vantrel::base
