// What every tool harness asks of a tool's answer, as the command line uses
// it: input it cannot use is a refusal; an outcome makes a tool document
// that reads back strictly and is written again byte for byte; no private
// key in the input reaches that document.
#pragma once

#include "internal/base/base64.hpp"
#include "internal/tool/certfacts/pem.hpp"
#include "internal/tool/derinput/derinput.hpp"
#include "internal/tool/spec/catalogue.hpp"
#include "internal/tool/spec/document.hpp"
#include "internal/tool/spec/outcome.hpp"
#include "tests/fuzz/property.hpp"

namespace vantrel::fuzz {

inline constexpr std::string_view kVersion = "0.0.0-fuzz";

inline void RequireNoPrivateKey(std::string_view input, std::string_view document) {
  for (std::string_view rest = input;;) {
    auto next = tool::certfacts::DecodePEM(rest);
    if (!next.block) return;
    if (tool::derinput::IsPrivateKey(next.block->Type) && next.block->Bytes.size() >= 8) {
      const std::string_view bytes(reinterpret_cast<const char*>(next.block->Bytes.data()),
                                   next.block->Bytes.size());
      Require(document.find(base::EncodeBase64(bytes)) == std::string_view::npos,
              "a private key never reaches the document");
    }
    rest = next.rest;
  }
}

inline void RequireOutcome(std::string_view tool, std::string_view input,
                           const base::Result<tool::spec::Outcome>& outcome) {
  if (!outcome) {
    Require(base::As<tool::spec::Refusal>(outcome.error()) != nullptr,
            "input a tool cannot use is refused", outcome.error().Message());
    RequireSentence(outcome.error(), "a refusal is a sentence");
    return;
  }
  auto document =
      tool::spec::NewDocument(*tool::spec::Find(tool), kVersion, "2027-01-15T08:00:00Z", *outcome);
  Require(document.has_value(), "an outcome makes a document");
  auto text = document->Marshal();
  Require(text.has_value(), "a document is written");
  auto back = tool::spec::ReadDocument(*text);
  Require(back.has_value(), "a document written reads back", back ? "" : back.error().Message());
  auto again = back->Marshal();
  Require(again.has_value() && *again == *text, "a document read back is written byte for byte");
  RequireNoPrivateKey(input, *text);
}

}  // namespace vantrel::fuzz
