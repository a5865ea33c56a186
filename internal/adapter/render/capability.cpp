/*
 * Decides colour and mark style for a page's destination. The terminal check comes first and can
 * end the decision; only then is the environment read, through the caller's lookup. Colour and
 * marks are settled separately, so a terminal may get one without the other.
 */
#include "internal/adapter/render/capability.hpp"

#include <unistd.h>

#include <string_view>

#include "internal/base/utf8.hpp"

namespace vantrel::adapter::render {
namespace {

std::optional<std::string> Lookup(const LookupEnv& lookup_env, const std::string& name) {
  // Calling an empty std::function throws, so an absent lookup is answered here as an unset
  // variable.
  if (!lookup_env) return std::nullopt;
  return lookup_env(name);
}

// "en_US.UTF-8", "C.utf8", "de_DE.UTF-8@euro": the codeset lies between the
// dot and an optional modifier.
bool NamesUTF8(std::string_view locale) {
  std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  // Without an "@", find returns npos and substr keeps the whole codeset.
  codeset = codeset.substr(0, codeset.find('@'));
  std::string word = base::AsciiLower(codeset);
  return word == "utf-8" || word == "utf8";
}

}  // namespace

TerminalCheck TerminalAt(int fd) {
  // isatty runs when the check is called, not here, so the descriptor must still be open then.
  return [fd] { return isatty(fd) == 1; };
}

bool IsTerminal(const TerminalCheck& destination) { return destination && destination(); }

bool NoColorInEnvironment(const LookupEnv& lookup_env) {
  std::optional<std::string> value = Lookup(lookup_env, "NO_COLOR");
  return value && !value->empty();
}

bool ConsoleUnderstandsSequences(const LookupEnv& lookup_env) {
  std::optional<std::string> term = Lookup(lookup_env, "TERM");
  return term && !term->empty() && *term != "dumb";
}

bool ConsoleRendersUnicode(const LookupEnv& lookup_env) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::optional<std::string> value = Lookup(lookup_env, name);
    // The first non-empty variable decides even when the answer is no: LC_ALL=C hides
    // LANG=en_US.UTF-8.
    if (value && !value->empty()) return NamesUTF8(*value);
  }
  return false;
}

Capability DetectCapability(const TerminalCheck& destination, const LookupEnv& lookup_env,
                            bool no_color_requested) {
  if (!IsTerminal(destination)) return Capability{};
  bool wanted = !no_color_requested && !NoColorInEnvironment(lookup_env);
  Capability c;
  c.color = wanted && ConsoleUnderstandsSequences(lookup_env) ? ColorOn : ColorOff;
  c.glyph = ConsoleRendersUnicode(lookup_env) ? GlyphUnicode : GlyphASCII;
  return c;
}

}  // namespace vantrel::adapter::render
