// Where a command found on PATH leads: a Python interpreter is its own
// target; a pip launcher or script names the interpreter it runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/probe/walk.hpp"

namespace vantrel::adapter::probe::python {

// The interpreter a plain file found on PATH leads to: an absolute path to
// a file that opens and yields a byte, or none.
std::optional<std::string> LeadsTo(const file::Source& source, const std::vector<std::string>& pathDirs,
                                   std::string_view platform, const Hit& hit);

// A double-quoted start up to the closing quote (or the end); otherwise up
// to the first space, and of that up to the first tab.
std::string FirstWord(std::string_view text);

// At most the first `limit` bytes of a file; none when it cannot be read.
std::optional<std::string> Head(const file::Source& source, const std::string& path, std::size_t limit);

// Windows: the trimmed text of the file named like the command with
// ".__target__" appended.
std::optional<std::string> AliasTarget(const file::Source& source, const std::string& path);

// Windows: the interpreter a launcher stub names in the "#!" line before
// the ZIP archive it carries.
std::optional<std::string> LauncherTarget(const file::Source& source, const std::string& path);

// Elsewhere: the interpreter a script's "#!" line runs, directly, through
// env and PATH, or through /bin/sh and a "'''exec'" line. Only a target
// whose base name begins with "python" counts: a version manager's shim
// runs bash, which is no Python to ask.
std::optional<std::string> ScriptTarget(const file::Source& source, const std::vector<std::string>& pathDirs,
                                        const std::string& path);

// An absolute path by the platform's rules: "/..." here; a drive or a
// share on "windows".
bool Absolute(std::string_view path, std::string_view platform);

// The command a hit stands for: its name less a final ".exe".
std::string CommandOf(const Hit& hit);

}  // namespace vantrel::adapter::probe::python
