/*
 * Turns the two typed texts into one cleaned path or one sentence of refusal. The checks run in a
 * fixed order and the first that fails gives the sentence, so a blank folder is reported before a
 * blank name. The disk is not consulted here.
 */
#include "internal/gui/flow/save_target.hpp"

#include <array>

#include "internal/base/path.hpp"
#include "internal/base/utf8.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::flow {

namespace {

using words::T;

// Characters below U+0020 are single bytes in UTF-8, so bytes tell them.
bool forbidden(std::string_view name) {
  constexpr std::string_view kept = "<>:\"/\\|?*";
  for (const char c : name) {
    // Without the cast, a platform with signed char would see the bytes of é as negative and
    // refuse them as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || kept.find(c) != std::string_view::npos) return true;
  }
  return false;
}

// What follows the last dot, the dot included; empty without a dot.
std::string_view extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// Takes what follows COM or LPT. The superscripts are two bytes each in UTF-8, so they are
// compared as whole strings.
bool portDigit(std::string_view rest) {
  static constexpr std::array<std::string_view, 3> superscripts = {"\u00b9", "\u00b2", "\u00b3"};
  if (rest.size() == 1) return rest[0] >= '1' && rest[0] <= '9';
  for (const std::string_view s : superscripts) {
    if (rest == s) return true;
  }
  return false;
}

}  // namespace

bool keptForADevice(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string upper = base::ToUpper(stem);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  const std::string_view head = std::string_view(upper).substr(0, 3);
  // The test of head comes first: it proves there are at least three bytes, and substr(3) throws
  // on fewer.
  return (head == "COM" || head == "LPT") && portDigit(std::string_view(upper).substr(3));
}

Target target(std::string_view folderText, std::string_view nameText, std::string_view ending) {
  const std::string_view folder = base::TrimSpace(folderText);
  const std::string_view typed = base::TrimSpace(nameText);
  if (folder.empty()) return {.Said = T("save.nofolder")};
  if (!folder.starts_with('/')) return {.Said = T("save.notwhole")};
  if (typed.empty()) return {.Said = T("save.noname")};
  if (forbidden(typed)) return {.Said = T("save.forbidden")};
  std::string name(typed);
  if (!base::EqualFold(extension(name), ending)) name += ending;
  // Tested with the ending added, since an ending does not free a device name: con becomes
  // con.html and is still refused.
  if (keptForADevice(name)) return {.Said = words::Fill(T("save.device"), {name})};
  return {.Path = base::JoinPath(folder, name)};
}

}  // namespace vantrel::gui::flow
