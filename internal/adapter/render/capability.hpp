// What the console that receives a page can show. On Linux: a terminal is a
// descriptor isatty accepts; colour needs TERM set and not "dumb" and no
// NO_COLOR; Unicode marks need a UTF-8 locale.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "internal/adapter/render/appearance.hpp"

namespace vantrel::adapter::render {

// The zero value (no colour, ASCII marks) is the plain form.
struct Capability {
  ColorMode color = ColorOff;
  GlyphMode glyph = GlyphASCII;
  bool operator==(const Capability&) const = default;
};

// Name to value; nullopt when the variable is not in the environment.
using LookupEnv = std::function<std::optional<std::string>(const std::string&)>;
// Whether the page's destination is a terminal; empty for no destination.
using TerminalCheck = std::function<bool()>;

// The isatty check of an open descriptor.
TerminalCheck TerminalAt(int fd);

bool IsTerminal(const TerminalCheck& destination);
// NO_COLOR present with a non-empty value.
bool NoColorInEnvironment(const LookupEnv& lookup_env);
// TERM set and not "dumb"; an unset TERM counts as dumb.
bool ConsoleUnderstandsSequences(const LookupEnv& lookup_env);
// The first non-empty of LC_ALL, LC_CTYPE and LANG names the UTF-8 codeset.
bool ConsoleRendersUnicode(const LookupEnv& lookup_env);

// Colour and marks for a page written to destination. An absent lookup reads
// as an empty environment. Nothing is reported: whatever cannot be
// established counts as "cannot".
Capability DetectCapability(const TerminalCheck& destination, const LookupEnv& lookup_env,
                            bool no_color_requested);

}  // namespace vantrel::adapter::render
