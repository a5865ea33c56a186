// What a user pasted or named as a file when a tool expects a certificate or
// a certificate request: PEM (one block or many), bare base64 or raw DER,
// with the usual copying mishaps (quotes around it, line breaks written as
// \n, text around the blocks) tolerated and told in notes. Input it cannot
// read is refused in one sentence. Private-key blocks are never kept.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/tool/certfacts/pem.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::derinput {

using Bytes = std::vector<std::uint8_t>;

// One PEM block the tool did not read: its number (from 1, counting the
// blocks that decoded) and its type.
struct Skipped {
  int Block = 0;
  std::string Type;
  bool operator==(const Skipped&) const = default;
};

struct Input {
  std::string Form{};  // "pem", "base64", "der", or a Bare hook's own word
  std::vector<Bytes> Objects{};  // the DER objects read, in input order
  std::vector<derinput::Skipped> Skipped{};
  std::vector<std::string> Notes{};
};

// A block a tool takes: its DER and a note to add (empty for none).
struct Taken {
  Bytes der{};
  std::string note{};
};

struct Kind {
  std::string Thing{};   // "certificate request", as refusals quote it
  std::string Header{};  // "-----BEGIN CERTIFICATE REQUEST-----"
  // Whether the tool reads a block (its number, the block); nothing skips
  // it. Never called for a private-key block.
  std::function<std::optional<Taken>(int, const certfacts::PEMBlock&)> Reads{};
  // Optional first look at input without a PEM marker; an answer means it
  // was handled, and that answer is the result.
  std::function<std::optional<base::Result<Input>>(std::string_view)> Bare{};
};

// The input read as the kind's tool reads it; the error is a
// spec::Refusal unless a Bare hook gave another.
base::Result<Input> Read(const Kind& kind, std::string_view raw);

struct Unquoted {
  std::string_view text;
  std::string note;  // empty when nothing was taken off
};

// One pair of double quotes around the text taken off, and white space
// inside them trimmed.
Unquoted Unquote(std::string_view text);

// Blanks, tabs and line breaks dropped, then the first of standard padded,
// standard unpadded, URL-safe padded and URL-safe unpadded base64 (all
// strict) that decodes; nothing when none does.
std::optional<Bytes> DecodeBase64(std::string_view text);

// Every byte is a letter, a digit, one of "+/-_=", or a line break.
bool IsBase64(std::string_view text);

// The type ends in "PRIVATE KEY".
bool IsPrivateKey(std::string_view type);

// A PEM type in words: "a private key", "a certificate", ..., or "a block
// of a kind this tool does not read".
std::string KindOf(std::string_view type);

// The identifier of the tool that reads a PEM type ("cert", "csr"), or
// empty when no tool does.
std::string_view ReadBy(std::string_view type);

// The "private_key" WARN naming the skipped private-key blocks; nothing
// when none of them is one.
std::optional<spec::Check> PrivateKeyCheck(const std::vector<Skipped>& skipped);

// A spec::Refusal with this sentence as its reason.
base::Error Refuse(std::string sentence);

}  // namespace vantrel::tool::derinput
