// The readers behind ReadToolInputs, one file each.
#pragma once

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "internal/app/cli/byte_buffer.hpp"
#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/base/context.hpp"
#include "internal/tool/spec/catalogue.hpp"

namespace vantrel::app::cli {

// "larger than <n> KiB - the most vantrel tool <id> reads for its <input>".
std::string TooLargeWords(const tool::spec::Tool& tool, std::string_view input,
                          std::int64_t maxBytes);

// The file switch of the input called `name`: "file" for the first and for
// a name the tool does not declare, "<name>-file" for the others.
std::string FileSwitchOf(const tool::spec::Tool& tool, std::string_view name);

// The refusal of a text input that is UTF-16, holds a NUL byte or is not
// UTF-8; none for a "bytes" input.
std::optional<Fault> CheckText(const tool::spec::Input& input, std::string_view bytes);

// The file named for an input by `by` (the switch as typed, or the
// request's words), read under the input's limit.
std::expected<std::string, Fault> ReadInputFile(const tool::spec::Tool& tool,
                                                const tool::spec::Input& input,
                                                const std::string& by, const std::string& path,
                                                const Environment& env);

// Standard input whole, at most `maxBytes`, for the input called `name`.
std::expected<std::string, Fault> ReadBounded(adapter::file::Stream& in,
                                              const tool::spec::Tool& tool, std::string_view name,
                                              std::int64_t maxBytes);

// A terminal on standard input, shared by every input typed at it.
struct Typed {
  adapter::file::Stream* terminal = nullptr;
  ByteBuffer buffer{};
};

// One line typed or pasted at the terminal: key by key when `keys` offers
// a raw terminal, else in the terminal's own line mode.
std::expected<std::string, Fault> ReadPasted(const base::Context& ctx, const tool::spec::Tool& tool,
                                             const tool::spec::Input& input, Typed& typed,
                                             const Environment& env);

// The inputs given by a request document (--request).
std::expected<std::map<std::string, std::string>, Fault> ReadRequestInputs(
    const tool::spec::Tool& tool, const std::string& request, const Environment& env);

Fault StdinUnreadable(const base::Error& err);
Fault InterruptedReading();
Fault NoStandardInput();

}  // namespace vantrel::app::cli
