// Word flow for console pages: words laid into lines of at most kPageWidth
// code points after a lead, with a hanging indent. A word is never split;
// one longer than its line overflows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::adapter::render {

// The width of every line of a console page, in code points.
constexpr int kPageWidth = 100;

// One word and the blanks before it. A caller that glues several words into
// one piece keeps them on one line.
struct Piece {
  std::string text;
  int gap = 0;
  bool operator==(const Piece&) const = default;
};

// Code points of UTF-8 text; each byte outside a well-formed sequence counts
// one. Not display columns: wide and combining characters count one too.
int WidthOf(std::string_view text);

// The text followed by blanks up to width; never cut.
std::string Pad(std::string_view text, int width);

// Words separated by U+0020 blanks only, each with the blanks before it.
std::vector<Piece> Prose(std::string_view text);

// One entry per piece, a comma after every entry but the last, so a list
// flows as "a, b, c" and breaks only after a comma.
std::vector<Piece> Items(const std::vector<std::string>& entries);

// Lays pieces into lines: the first limited to first_width, the rest to
// rest_width. No pieces gives one empty line.
std::vector<std::string> Lines(const std::vector<Piece>& pieces, int first_width, int rest_width);

// The lines of a sentence for a caller that writes each after indent blanks.
std::vector<std::string> Wrap(std::string_view sentence, int indent);

// Appends the line without its trailing blanks, then a line feed.
void WriteTrimmed(std::string& out, std::string_view line);

// The lead and the first line, then every further line after indent blanks.
// lead_width is the lead's code points without colour escapes.
void WriteFlow(std::string& out, std::string_view lead, int lead_width, int indent,
               const std::vector<Piece>& pieces);

// Eight blanks, the label and a blank as lead; continuation lines start under
// the first word after the label.
void WriteLabelled(std::string& out, std::string_view label, const std::vector<Piece>& pieces);

}  // namespace vantrel::adapter::render
