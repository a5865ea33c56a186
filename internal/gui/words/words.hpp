// Every text the window shows, looked up by key, in English only. Screens
// never hold a literal text of their own; they ask these tables, which are
// filled once on first use and only read afterwards, so any thread may read
// them without a lock.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel::gui::words {

// A message key: lower-case words joined by dots, the first naming the place
// of use ("nav.diagnose", "cat.window"). A literal converts on its own; any
// other text has to say it is a key.
class Key {
 public:
  Key(const char* key) : key_(key) {}
  explicit Key(std::string_view key) : key_(key) {}
  const std::string& String() const { return key_; }

 private:
  std::string key_;
};

// One row of a text table, in the order the tables list them.
struct Entry {
  std::string_view Key;
  std::string_view Text;
};

struct InputWords {
  std::string_view Name;     // the input's name in the tool catalogue
  std::string_view Label;
  std::string_view Hint;     // the sentence under the box
  std::string_view Example;  // the placeholder inside the empty box
};

struct ToolWords {
  std::string_view ID;
  std::string_view Title;
  std::string_view Summary;
  std::string_view Action;  // the label of the button that runs the tool
  std::string_view Ready;   // what the page says before it has an answer
  std::vector<InputWords> Inputs;  // in the catalogue's order

  // The words of the input `name`, or nullptr.
  const InputWords* Input(std::string_view name) const;
};

// The text of `key`: the window's own table first, then the gallery's; a key
// neither holds comes back between angle brackets, so it shows on screen.
std::string T(const Key& key);

// The words of a tool; an empty record (no inputs) for an unlisted one.
const ToolWords& Tool(std::string_view id);
// Display names; a word no table lists comes back unchanged.
std::string Kind(std::string_view findingKind);
std::string Reason(std::string_view reason);
std::string Category(std::string_view category);

// A copy of the toolkit's own words, message identifier to English text,
// for the toolkit to use whatever the system's language.
std::map<std::string, std::string> Toolkit();

// The sentence under a tool's box when a paste would pass its limit:
// windowBytes is the most the box takes, lineBytes the most the command line
// reads from a file for that input.
std::string InputTooLong(std::int64_t windowBytes, std::int64_t lineBytes, std::string_view tool,
                         std::string_view fileSwitch);

// One value for Fill: a text or a whole number.
class Arg {
 public:
  Arg(std::string_view text) : value_(text) {}
  Arg(const char* text) : value_(std::string_view(text)) {}
  Arg(const std::string& text) : value_(std::string_view(text)) {}
  template <std::integral N>
  Arg(N n) : value_(static_cast<std::int64_t>(n)) {}

  void AppendTo(std::string& out) const;

 private:
  std::variant<std::string_view, std::int64_t> value_;
};

// `text` with each "%s" and "%d" replaced, left to right, by the next
// argument; numbers in plain decimal whatever the process locale. Arguments
// are never read as formats. A placeholder with no argument left stays.
std::string Fill(std::string_view text, std::initializer_list<Arg> args);

// The tables in the order they are listed, for checks and the test driver.
std::span<const Entry> English();
std::span<const Entry> Catalogue();
std::span<const Entry> ToolkitTable();
std::span<const ToolWords> Tools();
std::span<const Entry> Kinds();
std::span<const Entry> Reasons();
std::span<const Entry> Categories();

}  // namespace vantrel::gui::words
