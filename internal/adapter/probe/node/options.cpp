/*
 * Splits NODE_OPTIONS into words, picks out the CA options in one spelling, and reduces them to on
 * or off; a separate check tells which releases read NODE_USE_SYSTEM_CA. The steps run in that
 * order, each taking the result of the one before, and just the splitting can fail.
 */
#include "internal/adapter/probe/node/options.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace vantrel::adapter::probe::node {

const base::Error ErrEscapeAtTheEnd =
    base::Error::New("NODE_OPTIONS ends with a backslash inside a quoted string");
const base::Error ErrUnterminated = base::Error::New("NODE_OPTIONS ends inside a quoted string");

namespace {

constexpr std::array<std::string_view, 3> kCAFlags = {"use-system-ca", "use-openssl-ca",
                                                      "use-bundled-ca"};

// A decimal number at the front of `text`, which it then leaves behind.
std::optional<int> number(std::string_view& text) {
  int n = 0;
  // from_chars takes no leading blank or plus sign and reports overflow, so both count as no
  // number.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc{}) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return n;
}

}  // namespace

base::Result<std::vector<std::string>> SplitOptions(std::string_view options) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const char c = options[i];
    if (!quoted && c == ' ') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    if (c == '"') {
      // A quote does not start a word by itself, so "" alone yields none, while a"b c"d yields the
      // single word ab cd.
      quoted = !quoted;
      continue;
    }
    if (quoted && c == '\\') {
      // Steps onto the escaped byte, so an escaped quote does not end the string.
      if (++i == options.size()) return base::Fail(ErrEscapeAtTheEnd);
      word += options[i];
    } else {
      word += c;
    }
    inWord = true;
  }
  if (quoted) return base::Fail(ErrUnterminated);
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> Mentions(const std::vector<std::string>& words) {
  std::vector<std::string> said;
  for (const std::string& word : words) {
    if (!word.starts_with("--")) continue;
    // For --use_system_ca=x the equals sign is at 15, so 13 characters are kept: use_system_ca.
    std::string name = word.substr(
        2, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 2);
    // Must come before the test for no-, so that --no_use_system_ca is seen as negated.
    std::replace(name.begin(), name.end(), '_', '-');
    const bool negated = name.starts_with("no-");
    if (negated) name.erase(0, 3);
    if (std::find(kCAFlags.begin(), kCAFlags.end(), name) != kCAFlags.end())
      said.push_back((negated ? "--no-" : "--") + name);
  }
  return said;
}

std::map<std::string, bool> FlagsIn(const std::vector<std::string>& said) {
  std::map<std::string, bool> flags;
  for (const std::string& entry : said) {
    const bool negated = entry.starts_with("--no-");
    // Cuts five characters for --no- and two for --; assigning lets the last mention win.
    flags[entry.substr(negated ? 5 : 2)] = !negated;
  }
  return flags;
}

bool KnowsUseSystemCA(std::string_view version) {
  if (!version.starts_with('v')) return false;
  version.remove_prefix(1);
  const std::optional<int> major = number(version);
  if (!major || !version.starts_with('.')) return false;
  version.remove_prefix(1);
  const std::optional<int> minor = number(version);
  if (!minor) return false;
  // v23 matches neither line and falls below 25, so v23.11.0 gives false.
  if (*major == 22) return *minor >= 19;
  if (*major == 24) return *minor >= 6;
  return *major >= 25;
}

}  // namespace vantrel::adapter::probe::node
