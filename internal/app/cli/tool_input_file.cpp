/*
 * Reads an input in bulk, from a named file or from standard input, and words the faults for
 * standard input that the other readers share. A file gets its limit when it is opened, whereas
 * standard input is measured by what arrives. Both return the raw bytes without checking that they
 * are text.
 */
#include "internal/app/cli/saved_named.hpp"
#include "internal/app/cli/tool_input_parts.hpp"

namespace vantrel::app::cli {

Fault StdinUnreadable(const base::Error& err) {
  return ConfigFault("standard input could not be read: {}", err);
}

Fault InterruptedReading() {
  return Fault{core::exitcode::Code::Interrupted, "interrupted - nothing was read"};
}

Fault NoStandardInput() {
  return Fault{core::exitcode::Code::Runtime, "this build has no standard input to read"};
}

std::expected<std::string, Fault> ReadInputFile(const tool::spec::Tool& tool,
                                                const tool::spec::Input& input,
                                                const std::string& by, const std::string& path,
                                                const Environment& env) {
  if (!env.openFile) {
    return std::unexpected(Fault{core::exitcode::Code::Runtime,
                                 fmt::format("this build has no way to read a file, so {} cannot "
                                             "be answered",
                                             by)});
  }
  // Prepared before opening, so a failure to open and a failure to read are reported with the same
  // words.
  const NamedFile named{by, input.Name, TooLargeWords(tool, input.Name, input.MaxBytes) + " -"};
  auto stream = env.openFile(input.MaxBytes)(path);
  if (!stream) return std::unexpected(UnreadableNamed(named, path, stream.error()));
  auto bytes = adapter::file::ReadAll(**stream);
  (void)(*stream)->Close();
  // Looked at only after the stream is closed, so a failed read does not leave the file open.
  if (!bytes) return std::unexpected(UnreadableNamed(named, path, bytes.error()));
  return *bytes;
}

std::expected<std::string, Fault> ReadBounded(adapter::file::Stream& in,
                                              const tool::spec::Tool& tool, std::string_view name,
                                              std::int64_t maxBytes) {
  // Asking for one byte more than allowed tells a full input from an oversized one: with a limit
  // of 1024, 1024 bytes pass and a 1025th proves there was more, without reading the rest.
  auto bytes = adapter::file::ReadUpTo(in, static_cast<std::size_t>(maxBytes) + 1);
  if (!bytes) return std::unexpected(StdinUnreadable(bytes.error()));
  if (bytes->size() > static_cast<std::size_t>(maxBytes)) {
    return std::unexpected(ConfigFault(
        "standard input carries more than {} KiB - the most {} tool {} reads for its {} - so it "
        "was not read",
        maxBytes / 1024, kProgram, tool.ID, name));
  }
  return *bytes;
}

}  // namespace vantrel::app::cli
