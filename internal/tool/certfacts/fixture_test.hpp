// Certificates, keys and requests made once per test run with the openssl
// command line, in a folder of the build tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::tool::certfacts::testing {

using Bytes = std::vector<std::uint8_t>;

class Made {
 public:
  // Made on first use; `error` says what went wrong when making failed.
  static const Made& Get();
  // Made as Get makes its own, once per test run, in a folder of the build
  // tree named `name`, by the shell `script`, which may use bg and join to
  // run commands side by side.
  static Made Make(std::string_view name, std::string_view script);

  std::string folder;
  std::string error;

  std::string Path(std::string_view file) const;
  Bytes Der(std::string_view name) const;  // the bytes of <name>.der
  // The SubjectPublicKeyInfo of a made certificate, or the bytes of a made
  // key file (named "...-spki").
  Bytes SPKIOf(std::string_view name) const;
  // Runs a shell command in the folder; its standard output, trailing line
  // feeds removed.
  std::string Run(const std::string& command) const;
};

Bytes ReadFile(const std::string& path);
// The bytes as they are, for a reader of text.
std::string AsText(const Bytes& bytes);

}  // namespace vantrel::tool::certfacts::testing
