#include "internal/gui/flow/save_name.hpp"

#include <fmt/format.h>

#include "internal/base/url.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::gui::flow {

namespace {

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of("-.");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of("-.") - first + 1);
}

}  // namespace

std::string nameOf(std::string_view target) {
  const auto url = base::ParseURL(target);
  if (!url) return "";
  const std::string host = url->Hostname();
  std::string kept;
  bool other = false;
  for (std::string_view rest = host; !rest.empty();) {
    const base::Decoded d = base::DecodeRune(rest);
    // An invalid byte decodes as U+FFFD, which is neither letter nor digit.
    if (d.rune == '.' || base::IsLetter(d.rune) || base::IsDecimalDigit(d.rune)) {
      if (other) kept += '-';
      other = false;
      kept += rest.substr(0, d.width);
    } else {
      other = true;
    }
    rest.remove_prefix(d.width);
  }
  if (other) kept += '-';
  // The inner trim keeps leading marks from using up the limit; the outer one removes a mark the
  // cut leaves at the end. 119 letters and ".b" are cut after the dot at 120 bytes and end as 119
  // letters.
  return std::string(trimmed(base::CutAt(trimmed(kept), maxHost)));
}

std::string SuggestedName(std::string_view target, std::string_view ending, base::Instant began) {
  const base::Instant::Civil t = began.UTC().Fields();
  std::string name = "vantrel";
  if (const std::string host = nameOf(target); !host.empty()) name += "-" + host;
  name += fmt::format("-{:04}{:02}{:02}T{:02}{:02}{:02}Z", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
  name += ending;
  return name;
}

}  // namespace vantrel::gui::flow
