// systemd's DefaultEnvironment=: the [Manager] settings of system.conf, then
// of its drop-ins in name order, where a drop-in in an earlier folder hides
// one of the same name in a later folder.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>

#include <fmt/format.h>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/proxyconf/places.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::proxyconf {
namespace {

constexpr std::string_view kSystemdSource = "DefaultEnvironment= of the systemd manager";
constexpr std::string_view managerFile = "/etc/systemd/system.conf";
// Order is precedence: dropIns keeps the first path it meets for a name, so moving a folder
// changes which file hides which.
constexpr std::array<std::string_view, 4> dropInFolders{
    "/etc/systemd/system.conf.d",
    "/run/systemd/system.conf.d",
    "/usr/local/lib/systemd/system.conf.d",
    "/usr/lib/systemd/system.conf.d",
};
constexpr std::string_view blanks = " \t\n\r";

std::string_view stripped(std::string_view text) {
  const std::size_t start = text.find_first_not_of(blanks);
  // Without this return, text made only of blanks would pass npos to substr, which throws.
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

// Accepts a non-empty name of ASCII letters, digits and underscores that does not start with a
// digit. The value may be empty but must be UTF-8: "A=" passes, "=x" and "1A=x" do not.
bool validAssignment(std::string_view word) {
  const std::size_t eq = word.find('=');
  if (eq == 0 || eq == std::string_view::npos) return false;
  const std::string_view name = word.substr(0, eq);
  if (name.front() >= '0' && name.front() <= '9') return false;
  const bool nameOK = std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  return nameOK && base::ValidUTF8(word.substr(eq + 1));
}

// One logical line of a manager file; false for a broken section header,
// after which systemd reads nothing more of the file.
bool applyLine(std::string_view raw, std::string& section, variables& env) {
  const std::string_view line = stripped(raw);
  // A line that is not valid UTF-8 is skipped like a comment; it does not stop the file.
  if (line.empty() || line.front() == '#' || line.front() == ';' || !base::ValidUTF8(line)) return true;
  if (line.front() == '[') {
    // A lone "[" also fails here, so the substr below has at least two characters to work on.
    if (line.back() != ']') return false;
    section = std::string(line.substr(1, line.size() - 2));
    return true;
  }
  const std::size_t eq = line.find('=');
  // The section starts out empty, so settings placed before the first header are ignored too.
  if (section != "Manager" || eq == std::string_view::npos) return true;
  if (stripped(line.substr(0, eq)) != "DefaultEnvironment") return true;
  const std::string_view value = stripped(line.substr(eq + 1));
  // An empty setting drops everything gathered so far, including values from files applied
  // earlier, because env is shared between them.
  if (value.empty()) {
    env.clear();
    return true;
  }
  for (const std::string& word : systemdWords(value)) {
    // A bad word is dropped alone: "A=1 2B=x C=3" still sets A and C.
    if (!validAssignment(word)) continue;
    // Splitting at the first equals sign keeps later ones in the value, so "A=b=c" sets A to
    // "b=c".
    const std::size_t at = word.find('=');
    env.set(word.substr(0, at), word.substr(at + 1));
  }
  return true;
}

// Tells whether the last backslash is itself unescaped, by pairing them from the left: one or
// three at the end give true, two give false.
bool endsEscaped(std::string_view line) {
  bool escaped = false;
  for (char c : line) escaped = !escaped && c == '\\';
  return escaped;
}

// The drop-ins to read, by name; nullopt with a sentence in `why` when a
// folder cannot be listed.
std::optional<std::map<std::string, std::string>> dropIns(const Ports& ports, std::string& why) {
  // The map sorts by file name whatever the folder, and systemdPlace applies the drop-ins in that
  // order.
  std::map<std::string, std::string> byName;
  for (std::string_view folder : dropInFolders) {
    if (!ports.List) {
      why = "no way to list folders was supplied, so systemd's drop-in settings could not be found";
      return std::nullopt;
    }
    const base::Result<std::vector<std::string>> files = ports.List(std::string(folder));
    if (!files) {
      // An absent folder just adds no drop-ins; another listing error ends the search, since the
      // settings there would be unknown.
      if (file::IsNotExist(files.error())) continue;
      why = fmt::format("{} could not be listed, so the default environment systemd gives services is unknown: {}",
                        folder, files.error().Message());
      return std::nullopt;
    }
    for (const std::string& path : *files) {
      const std::string name = path.substr(path.rfind('/') + 1);
      // emplace leaves an existing entry alone, which is how a file in an earlier folder hides its
      // namesake.
      if (name.ends_with(".conf")) byName.emplace(name, path);
    }
  }
  return byName;
}

// A drop-in linked to /dev/null masks its name and holds nothing.
bool masked(const base::Error& err) {
  const file::NotRegular* nr = base::As<file::NotRegular>(err);
  return nr != nullptr && S_ISCHR(nr->Mode);
}

}  // namespace

// Joins continued lines and hands each logical line to applyLine. The section is forgotten between
// files, while env carries over, so a later file can override or clear an earlier one.
void applyManagerFile(std::string_view text, variables& env) {
  // Drops a UTF-8 byte order mark, which would otherwise keep a header on the first line from
  // starting with "[".
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string section;
  std::optional<std::string> continued;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string joined;
    if (continued) {
      // Comment lines inside a continued line are left out of it.
      const std::string_view head = stripped(line);
      // The pending text stays as it was, so the line after the comment still continues it.
      if (!head.empty() && (head.front() == '#' || head.front() == ';')) continue;
      joined = *continued + std::string(line);
    } else {
      joined = std::string(line);
    }
    if (endsEscaped(joined)) {
      // The backslash becomes a space, so "A=1\" followed by "B=2" is read as "A=1 B=2", two words
      // rather than one.
      joined.back() = ' ';
      continued = std::move(joined);
      continue;
    }
    continued.reset();
    // Gives up the rest of this file only; what it has already set stays in env.
    if (!applyLine(joined, section, env)) return;
  }
  // The text ended while a line was still continued, so what was joined up to there is applied
  // now.
  if (continued) applyLine(*continued, section, env);
}

std::optional<core::proxy::Lens> systemdPlace(const Ports& ports) {
  if (!ports.Test || ports.Test("/run/systemd/system") != PathKind::Folder) return std::nullopt;
  const auto unreadable = [](std::string why) {
    return core::proxy::UnreadableLens(core::proxy::Stack::Systemd, std::string(kSystemdSource), std::move(why));
  };
  std::string why;
  const std::optional<std::map<std::string, std::string>> extra = dropIns(ports, why);
  if (!extra) return unreadable(why);
  // The main file goes first so that drop-ins, applied after it, win for the same variable.
  std::vector<std::string> files{std::string(managerFile)};
  for (const auto& [name, path] : *extra) files.push_back(path);
  variables env;
  for (const std::string& path : files) {
    const base::Result<std::optional<std::string>> text = readText(ports, path);
    // Must come before the general failure check, or a masked drop-in would make the whole place
    // unreadable.
    if (!text && masked(text.error())) continue;
    if (!text) {
      return unreadable(fmt::format(
          "{} could not be read, so the default environment systemd gives services is unknown: {}", path,
          text.error().Message()));
    }
    // A file that does not exist arrives as a successful but empty optional and is passed over.
    if (*text) applyManagerFile(**text, env);
  }
  if (!env.holdProxyVariable()) return std::nullopt;
  return variablesLens(core::proxy::Stack::Systemd, std::string(kSystemdSource), env);
}

}  // namespace vantrel::adapter::proxyconf
