// A switch reader with the syntax and sentences of Go's flag package, which
// the command line's messages and the windowed program's arguments follow:
// one or two dashes, a value after "=" or as the next argument, boolean
// switches taking a value only after "=".
#pragma once

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel::app::cli {

// Go's strconv.ParseBool: 1, 0, t, f, T, F, true, false, TRUE, FALSE, True,
// False.
std::optional<bool> ParseBool(std::string_view text);

class SwitchReader {
 public:
  // Each registers a switch that writes into `field`, which must outlive
  // the reader.
  void Bool(std::string name, bool* field);
  void Text(std::string name, std::string* field);
  void Number(std::string name, double* field);

  bool Knows(std::string_view name) const;
  // Every switch but a boolean one takes a value.
  bool TakesValue(std::string_view name) const;

  // Reads the switch arguments and gives the arguments left, or the
  // parser's own sentence. Reading stops at the first argument that is not
  // a switch (a lone "-" is not one) or after "--", which is not left.
  std::expected<std::vector<std::string>, std::string> Read(const std::vector<std::string>& args);

  // The names set by Read, in the order they were first set.
  const std::vector<std::string>& Set() const { return set_; }

 private:
  using Field = std::variant<bool*, std::string*, double*>;
  std::optional<std::string> store(const std::string& name, const Field& field, bool hasValue,
                                   const std::string& value);

  std::map<std::string, Field, std::less<>> switches_;
  std::vector<std::string> set_;
};

}  // namespace vantrel::app::cli
