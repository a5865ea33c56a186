/*
 * Finds the Python interpreter behind a command on PATH by reading files rather than running them.
 * LeadsTo drives the rest: on Windows an alias file is tried first, then a command named like
 * python is its own target, and otherwise the launcher or script is read. Those readers get their
 * bytes through Head, up to a fixed limit, and an empty optional means no answer. A path found
 * this way still has to be absolute and readable before LeadsTo returns it.
 */
#include "internal/adapter/probe/python/targets.hpp"

#include <algorithm>
#include <cctype>

#include "internal/adapter/file/stream.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::probe::python {
namespace {

constexpr std::size_t kScriptHead = 4096;
constexpr std::size_t kLauncherHead = 4 << 20;

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The text of a line up to its line feed, one carriage return dropped.
std::string_view Line(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// Goes from the highest byte down, so 04 00 00 00 gives 4. The caller makes sure that four bytes
// exist from `at` on.
std::uint32_t Little32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

std::optional<std::string> Found(std::string target) {
  if (target.empty()) return std::nullopt;
  return target;
}

}  // namespace

bool Absolute(std::string_view path, std::string_view platform) {
  if (platform != "windows") return path.starts_with('/');
  // C:\x and C:/x qualify, but C:x does not, being relative to the drive's current directory. The
  // size test guards the indexing, and the cast keeps isalpha defined for bytes above 127.
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                     (path[2] == '\\' || path[2] == '/');
  return drive || path.starts_with("\\\\") || path.starts_with("//");
}

std::string CommandOf(const Hit& hit) {
  std::string_view name = hit.Name;
  if (name.ends_with(".exe")) name.remove_suffix(4);
  return std::string(name);
}

std::string FirstWord(std::string_view text) {
  // With no closing quote, find gives npos, and npos - 1 is still longer than the text, so substr
  // takes the rest.
  if (text.starts_with('"')) return std::string(text.substr(1, text.find('"', 1) - 1));
  std::string_view word = text.substr(0, text.find(' '));
  return std::string(word.substr(0, word.find('\t')));
}

std::optional<std::string> Head(const file::Source& source, const std::string& path, std::size_t limit) {
  auto opened = source(path);
  if (!opened) return std::nullopt;
  auto bytes = file::ReadUpTo(**opened, limit);
  (void)(*opened)->Close();
  if (!bytes) return std::nullopt;
  return *bytes;
}

std::optional<std::string> AliasTarget(const file::Source& source, const std::string& path) {
  auto text = Head(source, path + ".__target__", kScriptHead);
  if (!text) return std::nullopt;
  return std::string(base::TrimSpace(*text));
}

std::optional<std::string> LauncherTarget(const file::Source& source, const std::string& path) {
  auto bytes = Head(source, path, kLauncherHead);
  if (!bytes) return std::nullopt;
  const std::size_t record = bytes->rfind(std::string_view("PK\x05\x06", 4));
  // The two fields read next end 20 bytes into the end record; a shorter tail would be indexed out
  // of range.
  if (record == std::string::npos || bytes->size() - record < 20) return std::nullopt;
  // The record holds the central directory's size and its offset from the archive's start, so
  // stepping back by both lands on that start: a record at 46 with size 4 and offset 8 puts the
  // archive at 34. Signed arithmetic makes oversized fields show as a negative number.
  const std::int64_t archive = static_cast<std::int64_t>(record) - Little32(*bytes, record + 12) - Little32(*bytes, record + 16);
  if (archive < 0) return std::nullopt;
  const std::string_view before = std::string_view(*bytes).substr(0, static_cast<std::size_t>(archive));
  const std::size_t bang = before.rfind("#!");
  if (bang == std::string_view::npos) return std::nullopt;
  return Found(FirstWord(base::TrimSpace(Line(before.substr(bang + 2)))));
}

std::optional<std::string> ScriptTarget(const file::Source& source, const std::vector<std::string>& pathDirs,
                                        const std::string& path) {
  auto head = Head(source, path, kScriptHead);
  if (!head || !head->starts_with("#!")) return std::nullopt;
  const std::string_view first = base::TrimSpace(Line(std::string_view(*head).substr(2)));
  const std::string command = FirstWord(first);
  std::string target = command;
  if (command == "/bin/sh") {
    const std::size_t feed = head->find('\n');
    const std::string_view second = feed == std::string::npos ? std::string_view() : Line(std::string_view(*head).substr(feed + 1));
    // In this form sh executes the interpreter named on line two, while Python reads the same
    // characters as the start of a string.
    constexpr std::string_view kExec = "'''exec' ";
    if (!second.starts_with(kExec)) return std::nullopt;
    target = FirstWord(base::TrimSpace(second.substr(kExec.size())));
  } else if (BaseName(command) == "env") {
    // A quoted command takes its quotes too, the closing one only when it is there.
    const std::size_t taken = std::min(first.size(), command.size() + (first.starts_with('"') ? 2 : 0));
    // An unclosed quote would otherwise put the cut past the end and make substr throw:
    // "/usr/bin/env has 13 characters and the command 12, so 12 + 2 is held to 13 and the name
    // comes out empty.
    const std::string name = FirstWord(base::TrimSpace(first.substr(taken)));
    const std::vector<Hit> hits = name.empty() ? std::vector<Hit>{} : OnPath(source, pathDirs, {name});
    if (hits.empty()) return std::nullopt;
    target = hits.front().Path;
  }
  if (!BaseName(target).starts_with("python")) return std::nullopt;
  return Found(target);
}

std::optional<std::string> LeadsTo(const file::Source& source, const std::vector<std::string>& pathDirs,
                                   std::string_view platform, const Hit& hit) {
  std::optional<std::string> target;
  // An alias file that can be read settles the matter even when its text is empty or relative: the
  // fallbacks are skipped and the last test rejects it.
  if (platform == "windows") target = AliasTarget(source, hit.Path);
  if (!target) {
    if (CommandOf(hit).starts_with("python")) {
      target = hit.Path;
    } else {
      target = platform == "windows" ? LauncherTarget(source, hit.Path) : ScriptTarget(source, pathDirs, hit.Path);
    }
  }
  // Absolute is asked first, so a bare name such as python3 is not looked up in the working
  // directory.
  if (!target || !Absolute(*target, platform) || !Readable(source, *target)) return std::nullopt;
  return target;
}

}  // namespace vantrel::adapter::probe::python
