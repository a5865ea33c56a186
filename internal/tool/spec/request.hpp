// The tool request, schema "1.0": how a program hands a tool all of its
// inputs at once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/tool/spec/catalogue.hpp"

namespace vantrel::tool::spec {

inline constexpr std::string_view kRequestSchema = "1.0";

// Exactly one of the three is set.
struct RequestInput {
  std::optional<std::string> Text{};   // the input is its UTF-8 bytes
  std::optional<std::string> Bytes{};  // decoded from base64
  std::optional<std::string> Path{};   // a file to read the input from; not empty
};

struct Request {
  std::map<std::string, RequestInput> Inputs{};  // one entry per input of the tool
};

// Reads and checks a request for `tool`. Every error text begins
// "the request"; input limits and the reading of paths are the caller's.
base::Result<Request> ReadRequest(std::string_view data, const Tool& tool);

}  // namespace vantrel::tool::spec
