#include "internal/gui/words/words.hpp"

#include <fmt/format.h>

#include <unordered_map>

namespace vantrel::gui::words {
namespace {

using Index = std::unordered_map<std::string_view, std::string_view>;

Index IndexOf(std::span<const Entry> table) {
  Index index;
  for (const Entry& e : table) index.emplace(e.Key, e.Text);
  return index;
}

// The text of `key` in `table`, or the key itself.
std::string Lookup(const Index& table, std::string_view key) {
  const auto it = table.find(key);
  return std::string(it == table.end() ? key : it->second);
}

const Index& EnglishIndex() {
  static const Index index = IndexOf(English());
  return index;
}

const Index& CatalogueIndex() {
  static const Index index = IndexOf(Catalogue());
  return index;
}

constexpr std::int64_t KiB(std::int64_t bytes) { return bytes >> 10; }

}  // namespace

const InputWords* ToolWords::Input(std::string_view name) const {
  for (const InputWords& in : Inputs) {
    if (in.Name == name) return &in;
  }
  return nullptr;
}

std::string T(const Key& key) {
  for (const Index* table : {&EnglishIndex(), &CatalogueIndex()}) {
    if (const auto it = table->find(key.String()); it != table->end()) {
      return std::string(it->second);
    }
  }
  return "<" + key.String() + ">";
}

const ToolWords& Tool(std::string_view id) {
  static const ToolWords none{};
  for (const ToolWords& t : Tools()) {
    if (t.ID == id) return t;
  }
  return none;
}

std::string Kind(std::string_view findingKind) {
  static const Index index = IndexOf(Kinds());
  return Lookup(index, findingKind);
}

std::string Reason(std::string_view reason) {
  static const Index index = IndexOf(Reasons());
  return Lookup(index, reason);
}

std::string Category(std::string_view category) {
  static const Index index = IndexOf(Categories());
  return Lookup(index, category);
}

std::map<std::string, std::string> Toolkit() {
  std::map<std::string, std::string> copy;
  for (const Entry& e : ToolkitTable()) copy.emplace(e.Key, e.Text);
  return copy;
}

std::string InputTooLong(std::int64_t windowBytes, std::int64_t lineBytes, std::string_view tool,
                         std::string_view fileSwitch) {
  if (windowBytes < lineBytes) {
    return Fill(T("tool.input.toolong"), {KiB(windowBytes), KiB(lineBytes), tool, fileSwitch});
  }
  return Fill(T("tool.input.full"), {KiB(windowBytes)});
}

void Arg::AppendTo(std::string& out) const {
  if (const auto* text = std::get_if<std::string_view>(&value_)) {
    out += *text;
  } else {
    out += fmt::format_int(std::get<std::int64_t>(value_)).str();
  }
}

std::string Fill(std::string_view text, std::initializer_list<Arg> args) {
  std::string out;
  const Arg* next = args.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool placeholder =
        text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd');
    if (placeholder && next != args.end()) {
      (next++)->AppendTo(out);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace vantrel::gui::words
