#include <vector>

#include "internal/base/utf8.hpp"
#include "internal/core/pac/helpers.hpp"

namespace vantrel::core::pac {
namespace {

std::u32string Runes(std::string_view s) {
  std::u32string out;
  while (!s.empty()) {
    base::Decoded d = base::DecodeRune(s);
    out += d.rune;
    s.remove_prefix(d.width);
  }
  return out;
}

// One pattern element: a literal, "?", "*" or a class [lo-hi ...].
struct Element {
  enum Kind { Literal, Any, Star, Class } kind = Literal;
  char32_t rune = 0;
  bool negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges{};

  bool Matches(char32_t c) const {
    switch (kind) {
      case Literal: return c == rune;
      case Any: return true;
      case Star: return false;
      case Class: break;
    }
    bool in = false;
    for (const auto& [lo, hi] : ranges) in = in || (lo <= c && c <= hi);
    return in != negated;
  }
};

// Reads the class that starts at p[i] == '['; false when it has no "]", so
// the "[" is a plain character.
bool ReadClass(const std::u32string& p, std::size_t& i, Element& e) {
  std::size_t j = i + 1;
  const bool negated = j < p.size() && p[j] == U'^';
  if (negated) ++j;
  const std::size_t body = j;
  std::size_t close = p.find(U']', body == p.size() ? body : body + 1);
  if (close == std::u32string::npos) return false;
  e.kind = Element::Class;
  e.negated = negated;
  for (std::size_t k = body; k < close; ++k) {
    if (k + 2 < close && p[k + 1] == U'-') {
      e.ranges.emplace_back(p[k], p[k + 2]);
      k += 2;
    } else {
      e.ranges.emplace_back(p[k], p[k]);
    }
  }
  i = close + 1;
  return true;
}

std::vector<Element> Compile(const std::u32string& p) {
  std::vector<Element> out;
  for (std::size_t i = 0; i < p.size();) {
    Element e;
    if (p[i] == U'[' && ReadClass(p, i, e)) {
      out.push_back(std::move(e));
      continue;
    }
    if (p[i] == U'*') e.kind = Element::Star;
    else if (p[i] == U'?') e.kind = Element::Any;
    else e.rune = p[i];
    out.push_back(std::move(e));
    ++i;
  }
  return out;
}

}  // namespace

Matched ShExpMatchUntil(std::string_view text_in, std::string_view pattern_in,
                        const std::function<bool()>& stop) {
  const std::u32string text = Runes(text_in);
  const std::vector<Element> pat = Compile(Runes(pattern_in));
  std::size_t t = 0, p = 0;
  std::optional<std::size_t> star;  // pattern index of the last "*" seen
  std::size_t mark = 0;             // text index where that star's run began
  for (std::uint64_t step = 1; t < text.size(); ++step) {
    if (stop && step % kStopEvery == 0 && stop()) return {false, false};
    if (p < pat.size() && pat[p].kind == Element::Star) {
      star = p++;
      mark = t;
    } else if (p < pat.size() && pat[p].Matches(text[t])) {
      ++t;
      ++p;
    } else if (star) {
      t = ++mark;
      p = *star + 1;
    } else {
      return {false, true};
    }
  }
  while (p < pat.size() && pat[p].kind == Element::Star) ++p;
  return {p == pat.size(), true};
}

}  // namespace vantrel::core::pac
