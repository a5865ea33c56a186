/*
 * Lays text into console lines in three stages: Prose or Items cuts it into pieces, Lines packs
 * the pieces greedily, and the Write functions append the result to the caller's string. Widths
 * are counted by WidthOf throughout, so limits, padding and leads agree on code points.
 */
#include "internal/adapter/render/flow.hpp"

#include <algorithm>

#include "internal/base/utf8.hpp"

namespace vantrel::adapter::render {

int WidthOf(std::string_view text) { return static_cast<int>(base::RuneCount(text)); }

std::string Pad(std::string_view text, int width) {
  std::string out(text);
  int have = WidthOf(text);
  // The test also keeps a negative difference from becoming a huge size_t.
  if (have < width) out.append(static_cast<std::size_t>(width - have), ' ');
  return out;
}

std::vector<Piece> Prose(std::string_view text) {
  std::vector<Piece> pieces;
  std::size_t i = 0;
  while (true) {
    std::size_t start = text.find_first_not_of(' ', i);
    if (start == std::string_view::npos) return pieces;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    // i is the end of the previous word, so the difference is the run of blanks between: "  two
    // words " gives gaps 2 and 2, and the trailing blank yields no piece.
    pieces.push_back(Piece{std::string(text.substr(start, end - start)), static_cast<int>(start - i)});
    i = end;
  }
}

std::vector<Piece> Items(const std::vector<std::string>& entries) {
  std::vector<Piece> pieces;
  pieces.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string text = entries[i];
    // The comma belongs to the piece, so a line break cannot part it from its entry.
    if (i + 1 < entries.size()) text += ',';
    pieces.push_back(Piece{std::move(text), i == 0 ? 0 : 1});
  }
  return pieces;
}

std::vector<std::string> Lines(const std::vector<Piece>& pieces, int first_width, int rest_width) {
  std::vector<std::string> lines;
  std::string line;
  int limit = first_width;
  int used = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    int width = WidthOf(p.text);
    // The first piece is placed untested, however wide. With "aaa", a gap of 1 and "bbb", 3 + 1 +
    // 3 = 7 fits a limit of 7 and breaks at 6; the gap is dropped at a break.
    if (i > 0 && used + p.gap + width > limit) {
      lines.push_back(std::move(line));
      // A moved-from string has unspecified content, so it must be cleared before reuse.
      line.clear();
      limit = rest_width;
      line += p.text;
      used = width;
      continue;
    }
    line.append(static_cast<std::size_t>(std::max(p.gap, 0)), ' ');
    line += p.text;
    used += p.gap + width;
  }
  // This push is unconditional, so the result has at least one line, which WriteFlow needs for
  // lines.front().
  lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> Wrap(std::string_view sentence, int indent) {
  return Lines(Prose(sentence), kPageWidth - indent, kPageWidth - indent);
}

void WriteTrimmed(std::string& out, std::string_view line) {
  std::size_t end = line.find_last_not_of(' ');
  out.append(end == std::string_view::npos ? std::string_view{} : line.substr(0, end + 1));
  out += '\n';
}

void WriteFlow(std::string& out, std::string_view lead, int lead_width, int indent,
               const std::vector<Piece>& pieces) {
  std::vector<std::string> lines = Lines(pieces, kPageWidth - lead_width, kPageWidth - indent);
  std::string first(lead);
  first += lines.front();
  WriteTrimmed(out, first);
  const std::string margin(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  for (std::size_t i = 1; i < lines.size(); ++i) WriteTrimmed(out, margin + lines[i]);
}

void WriteLabelled(std::string& out, std::string_view label, const std::vector<Piece>& pieces) {
  std::string lead = "        ";
  lead += label;
  lead += ' ';
  // For "note:" the lead is 8 + 5 + 1 = 14 wide, leaving 86 code points on each line.
  int width = WidthOf(lead);
  WriteFlow(out, lead, width, width, pieces);
}

}  // namespace vantrel::adapter::render
