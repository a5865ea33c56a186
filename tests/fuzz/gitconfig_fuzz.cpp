// git's configuration syntax: a stop names a line of the input; the entries
// read are written again in git's own syntax and read to the same entries;
// and an installation whose system file is the input is read to settings of
// that level only.
#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/git/scanner.hpp"
#include "internal/adapter/probe/git/settings.hpp"
#include "tests/fuzz/property.hpp"

namespace git = vantrel::adapter::probe::git;
using vantrel::fuzz::Require;

namespace {

// A subsection takes the byte after a backslash as it is; a value knows
// escapes for line breaks, tabs and backspaces as well.
std::string Quoted(std::string_view text, bool value) {
  std::string out = "\"";
  for (char c : text) {
    if (!value && c != '"' && c != '\\') {
      out += c;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// Each entry under a header of its own; nothing when an entry has no
// section or holds a NUL byte, which no quoting writes.
std::optional<std::string> Written(const std::vector<git::Entry>& entries) {
  std::string out;
  for (const git::Entry& e : entries) {
    const std::size_t first = e.key.find('.');
    const std::size_t last = e.key.rfind('.');
    if (first == std::string::npos) return std::nullopt;
    if (e.key.find('\0') != std::string::npos || e.value.find('\0') != std::string::npos) return std::nullopt;
    out += "[" + e.key.substr(0, first);
    if (last != first) out += " " + Quoted(e.key.substr(first + 1, last - first - 1), false);
    out += "]\n\t" + e.key.substr(last + 1);
    out += e.hasValue ? " = " + Quoted(e.value, true) + "\n" : "\n";
  }
  return out;
}

bool Same(const std::vector<git::Entry>& a, const std::vector<git::Entry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].value != b[i].value || a[i].hasValue != b[i].hasValue) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  const git::Parsed parsed = git::ParseConfig(text);
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  Require(parsed.error.empty() == (parsed.line == 0), "a stop names its line, and only a stop");
  Require(parsed.line >= 0 && parsed.line <= lines, "a stop lies inside the input");
  if (auto written = Written(parsed.entries)) {
    const git::Parsed again = git::ParseConfig(*written);
    Require(again.error.empty(), "entries written in git's syntax read", *written + "\n" + again.error);
    Require(Same(again.entries, parsed.entries), "entries written in git's syntax read the same", *written);
  }

  vantrel::adapter::probe::testing::FakeFiles files;
  files.files["/etc/gitconfig"] = std::string(text);
  git::Environment env;
  env.Platform = "linux";
  env.Home = {"/home/fuzz", true};
  const git::Settings settings = git::ReadSettings(files.Source(), "/etc/gitconfig", env);
  for (const std::string* level : {&settings.BackendLevel, &settings.CAInfoLevel, &settings.CAPathLevel,
                                   &settings.VerifyLevel, &settings.UseCAInfoLevel, &settings.CheckRevokeLevel}) {
    Require(level->empty() || *level == "system", "settings come from the only file there is", *level);
  }
  return 0;
}
