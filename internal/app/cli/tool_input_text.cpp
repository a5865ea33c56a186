/*
 * Decides whether an input's bytes are usable text and supplies wording shared by the readers. The
 * checks run from the most specific cause to the most general, because UTF-16 text would also fail
 * the later ones and get a less helpful message.
 */
#include <fmt/format.h>

#include "internal/app/cli/tool_input_parts.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::app::cli {
namespace {

// The 1-based position of the first byte that does not start a well-formed
// character, or 0 when every byte does.
std::size_t invalidAt(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    base::Decoded d = base::DecodeRune(bytes.substr(i));
    // The width matters: a real U+FFFD in the text also decodes to this rune but takes three
    // bytes, so only a width of 1 means a failed decode. For "ab" followed by a 0xFF byte the
    // result is 3.
    if (d.rune == base::kRuneError && d.width == 1) return i + 1;
    i += d.width;
  }
  return 0;
}

}  // namespace

std::string TooLargeWords(const tool::spec::Tool& tool, std::string_view input,
                          std::int64_t maxBytes) {
  // The division drops any remainder, so a limit that is not a multiple of 1024 is shown rounded
  // down.
  return fmt::format("larger than {} KiB - the most {} tool {} reads for its {}", maxBytes / 1024,
                     kProgram, tool.ID, input);
}

std::string FileSwitchOf(const tool::spec::Tool& tool, std::string_view name) {
  for (std::size_t i = 0; i < tool.Inputs.size(); ++i) {
    if (tool.Inputs[i].Name == name) return tool.FileSwitch(i);
  }
  return "file";
}

std::optional<Fault> CheckText(const tool::spec::Input& input, std::string_view bytes) {
  if (input.Shape == tool::spec::Shape::Bytes) return std::nullopt;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    return ConfigFault(
        "the {} is UTF-16 text, and a tool reads UTF-8. Windows PowerShell 5.1 writes UTF-16 when "
        "output is redirected with >, so save it with Out-File -Encoding utf8, or pipe it in",
        input.Name);
  }
  if (std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    // Adding 1 makes the position count from 1, as invalidAt does.
    return ConfigFault("the {} has a NUL byte at byte {}, so it is not text", input.Name, nul + 1);
  }
  if (std::size_t bad = invalidAt(bytes)) {
    return ConfigFault("the {} is not UTF-8 text (it stops being UTF-8 at byte {})", input.Name,
                       bad);
  }
  return std::nullopt;
}

}  // namespace vantrel::app::cli
