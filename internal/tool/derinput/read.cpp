#include <algorithm>

#include <fmt/format.h>
#include <openssl/crypto.h>

#include "internal/base/utf8.hpp"
#include "internal/tool/derinput/derinput.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::derinput {
namespace {

constexpr std::string_view kBegin = "-----BEGIN ";

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// "1 block that starts", "2 blocks that start".
std::string BlocksThatStart(std::size_t broken) {
  return fmt::format("{} that start{}", prose::Plural(static_cast<std::int64_t>(broken), "block"),
                     broken == 1 ? "s" : "");
}

void add(const Kind& kind, int number, const certfacts::PEMBlock& block, Input& in) {
  const bool key = IsPrivateKey(block.Type);
  std::optional<Taken> taken;
  if (!key && kind.Reads) taken = kind.Reads(number, block);
  if (taken) {
    in.Objects.push_back(std::move(taken->der));
    if (!taken->note.empty()) in.Notes.push_back(std::move(taken->note));
    return;
  }
  in.Skipped.push_back({number, block.Type});
  std::string tail;
  if (key) {
    tail = " and is not shown";
  } else if (std::string_view tool = ReadBy(block.Type); !tool.empty()) {
    tail = fmt::format(" - vantrel tool {} reads it", tool);
  }
  in.Notes.push_back(fmt::format("Block {} of the input, {}, was not read{}.", number, KindOf(block.Type), tail));
}

base::Error nothingToRead(const Kind& kind, const Input& in, std::size_t broken) {
  if (in.Skipped.empty()) {
    return Refuse(fmt::format(
        "The input has {} like PEM, and none could be read: an END line is missing or the base64 inside is broken.",
        BlocksThatStart(broken)));
  }
  std::vector<std::string> kinds;
  std::vector<std::string_view> tools;
  std::string pointers;
  for (const Skipped& s : in.Skipped) {
    kinds.push_back(KindOf(s.Type));
    const std::string_view tool = ReadBy(s.Type);
    if (tool.empty() || std::ranges::find(tools, tool) != tools.end()) continue;
    tools.push_back(tool);
    pointers += fmt::format(" vantrel tool {} reads {}.", tool, KindOf(s.Type));
  }
  return Refuse(fmt::format("The input holds no {} - its PEM {} {}.{}", kind.Thing,
                            in.Skipped.size() == 1 ? "block is" : "blocks are", prose::List(kinds),
                            pointers));
}

base::Result<Input> readBlocks(const Kind& kind, std::string_view raw) {
  Input in{.Form = "pem"};
  bool outside = false;
  int number = 0;
  std::string_view rest = raw;
  for (certfacts::PEMNext next = certfacts::DecodePEM(rest); next.block; next = certfacts::DecodePEM(rest)) {
    certfacts::PEMBlock& block = *next.block;
    // A private key is decoded only to learn that its block is whole.
    if (IsPrivateKey(block.Type)) {
      OPENSSL_cleanse(block.Bytes.data(), block.Bytes.size());
      block.Bytes.clear();
    }
    const std::string_view consumed = rest.substr(0, rest.size() - next.rest.size());
    rest = next.rest;
    if (!outside) {
      const std::size_t at = consumed.find(fmt::format("{}{}-----", kBegin, block.Type));
      outside = at != std::string_view::npos && !base::TrimSpace(consumed.substr(0, at)).empty();
    }
    add(kind, ++number, block, in);
  }
  const std::size_t begins = Count(raw, kBegin);
  const std::size_t broken = begins > static_cast<std::size_t>(number) ? begins - number : 0;
  if (broken == 0 && !base::TrimSpace(rest).empty()) outside = true;
  if (outside) in.Notes.push_back("Text outside the PEM blocks was not read.");
  if (broken > 0) {
    in.Notes.push_back(fmt::format(
        "{} like PEM could not be read: an END line is missing or the base64 inside is broken.",
        prose::Upper(BlocksThatStart(broken))));
  }
  if (in.Objects.empty()) return base::Fail(nothingToRead(kind, in, broken));
  return in;
}

// Text pasted through a JSON string or a shell often carries its line
// breaks as backslash and n.
base::Result<Input> readPEM(const Kind& kind, std::string_view raw) {
  base::Result<Input> first = readBlocks(kind, raw);
  if (first || raw.find("\\n") == std::string_view::npos) return first;
  std::string unescaped;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
      unescaped.push_back('\n');
      ++i;
    } else {
      unescaped.push_back(raw[i]);
    }
  }
  base::Result<Input> second = readBlocks(kind, unescaped);
  OPENSSL_cleanse(unescaped.data(), unescaped.size());
  if (!second) return first;
  second->Notes.insert(second->Notes.begin(), "Read each \\n written in the text as a line break.");
  return second;
}

base::Result<Input> readBare(const Kind& kind, std::string_view raw, std::string_view text) {
  if (IsBase64(text)) {
    auto bytes = DecodeBase64(text);
    if (!bytes) {
      return base::Fail(Refuse(fmt::format("The input has no PEM block ({}) and does not decode as base64.", kind.Header)));
    }
    return Input{.Form = "base64", .Objects = {std::move(*bytes)}};
  }
  if (static_cast<std::uint8_t>(raw.front()) == 0x30) {
    return Input{.Form = "der", .Objects = {Bytes(raw.begin(), raw.end())}};
  }
  return base::Fail(Refuse(fmt::format(
      "The input is not a {}: it has no PEM block ({}), it is not base64 and it is not DER.", kind.Thing,
      kind.Header)));
}

}  // namespace

base::Result<Input> Read(const Kind& kind, std::string_view raw) {
  if (raw.find(kBegin) != std::string_view::npos) return readPEM(kind, raw);
  const Unquoted unquoted = Unquote(base::TrimSpace(raw));
  if (unquoted.text.empty()) {
    return base::Fail(Refuse(fmt::format("The input is empty - give it a {} in PEM, base64 or DER.", kind.Thing)));
  }
  std::optional<base::Result<Input>> handled;
  if (kind.Bare) handled = kind.Bare(unquoted.text);
  base::Result<Input> result = handled ? std::move(*handled) : readBare(kind, raw, unquoted.text);
  if (result && !unquoted.note.empty()) result->Notes.insert(result->Notes.begin(), unquoted.note);
  return result;
}

}  // namespace vantrel::tool::derinput
