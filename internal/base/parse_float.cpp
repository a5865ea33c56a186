/*
 * Turns text into a double, deciding on syntax separately from converting. ParseFloat first lets
 * special pick out the infinity and nan words, then has wellFormed scan the whole text, and only
 * then hands a copy without underscores to strtod_l under a C locale. strtod_l accepts forms that
 * are refused here, such as leading spaces, so the scan has to come first.
 */
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <locale.h>

#include "internal/base/parse_float.hpp"

namespace vantrel::base {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'f'); }

// Only s is lowered, so word must be given in lower case.
std::size_t commonPrefixIgnoringCase(std::string_view s, std::string_view word) {
  std::size_t n = 0;
  while (n < s.size() && n < word.size() && lower(s[n]) == word[n]) ++n;
  return n;
}

// inf, infinity (either signed) and nan, in any case, and nothing after.
std::optional<double> special(std::string_view s) {
  double sign = 1;
  std::string_view rest = s;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    sign = rest[0] == '-' ? -1 : 1;
    rest.remove_prefix(1);
  } else if (commonPrefixIgnoringCase(rest, "nan") == 3 && rest.size() == 3) {
    return std::nan("");
  }
  // inf matches 3 characters and infinity 8; infin matches 5 and infx leaves one over, so both
  // fail. A signed nan skips the branch above and matches 0 here.
  std::size_t n = commonPrefixIgnoringCase(rest, "infinity");
  if ((n == 3 || n == 8) && n == rest.size()) return sign * HUGE_VAL;
  return std::nullopt;
}

// Underscores may only stand between digits (a base prefix counts as one).
bool underscoreOK(std::string_view s) {
  // The kind of the previous character: ^ at the start, 0 for a digit or base prefix, _ for an
  // underscore, ! for anything else.
  char saw = '^';
  std::size_t i = 0;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  bool hex = false;
  if (s.size() >= 2 && s[0] == '0' &&
      (lower(s[1]) == 'b' || lower(s[1]) == 'o' || lower(s[1]) == 'x')) {
    i = 2;
    saw = '0';
    hex = lower(s[1]) == 'x';
  }
  for (; i < s.size(); ++i) {
    if (isDigit(s[i]) || (hex && isHexDigit(s[i]))) {
      saw = '0';
    } else if (s[i] == '_') {
      if (saw != '0') return false;
      saw = '_';
    } else {
      if (saw == '_') return false;
      saw = '!';
    }
  }
  return saw != '_';
}

// Whether the whole text is a finite number in Go's float syntax.
bool wellFormed(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool hex = false;
  if (i + 2 < s.size() && s[i] == '0' && lower(s[i + 1]) == 'x') {
    hex = true;
    i += 2;
  }
  bool digits = false, dot = false, underscores = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '_') {
      underscores = true;
    } else if (c == '.') {
      if (dot) break;
      dot = true;
    } else if (hex ? isHexDigit(c) : isDigit(c)) {
      digits = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  // In hexadecimal e is a digit, so the exponent letter has to be p.
  if (i < s.size() && lower(s[i]) == (hex ? 'p' : 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= s.size() || !isDigit(s[i])) return false;
    for (; i < s.size() && (isDigit(s[i]) || s[i] == '_'); ++i) {
      if (s[i] == '_') underscores = true;
    }
  } else if (hex) {
    return false;  // a hexadecimal mantissa needs its p exponent
  }
  // Each scan stops at the first character it can't use; 1.2.3 stops at its second dot and is
  // refused here.
  if (i != s.size()) return false;
  return !underscores || underscoreOK(s);
}

locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

}  // namespace

std::expected<double, NumberFault> ParseFloat(std::string_view text) {
  if (std::optional<double> v = special(text)) return *v;
  if (!wellFormed(text)) return std::unexpected(NumberFault::Syntax);
  // strtod_l would stop at an underscore and read 1_000.5 as 1; it also needs the terminating null
  // that a string_view may lack.
  std::string digits;
  for (char c : text) {
    if (c != '_') digits.push_back(c);
  }
  // Syntax is settled above; the C locale only fixes the decimal point.
  errno = 0;
  double v = strtod_l(digits.c_str(), nullptr, cLocale());
  // ERANGE can also report a result too small for a double, so only an infinite one is refused:
  // 1e-400 passes as 0.
  if (errno == ERANGE && std::isinf(v)) return std::unexpected(NumberFault::Range);
  return v;
}

}  // namespace vantrel::base
