/*
 * Scans text for PEM blocks, decodes them, and writes blocks back out. DecodePEM tries one BEGIN
 * marker at a time, and when the lines, the END marker or the base64 do not fit, it searches on
 * from the point it has reached. It returns a sound block with the text after it, or no block with
 * the text it was given. CertificateBlocks feeds that remaining text back in until no block is
 * left.
 */
#include "internal/tool/certfacts/pem.hpp"

#include <openssl/crypto.h>

#include "internal/base/base64.hpp"

namespace vantrel::tool::certfacts {
namespace {

// Both markers begin with a line feed so that find matches them at a line start. Where no line
// feed is left in front, at the start of the text or of a remainder, the code compares with
// substr(1) instead.
constexpr std::string_view kBegin = "\n-----BEGIN ";
constexpr std::string_view kEnd = "\n-----END ";
constexpr std::string_view kDashes = "-----";

struct Line {
  std::string_view text;  // without its line break and trailing blanks
  std::string_view rest;
};

Line GetLine(std::string_view data) {
  std::size_t end = data.find('\n');
  std::size_t next = end;
  if (end == std::string_view::npos) {
    end = next = data.size();
  } else {
    ++next;
    if (end > 0 && data[end - 1] == '\r') --end;
  }
  std::string_view line = data.substr(0, end);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return {line, data.substr(next)};
}

// Line breaks are kept and go on to the base64 decoder.
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\t') out.push_back(c);
  }
  return out;
}

// After the END marker: the same type, five dashes, and nothing but blanks
// to the end of the line.
bool EndLineCloses(std::string_view trailer, std::string_view type) {
  if (trailer.size() < type.size() + kDashes.size()) return false;
  if (!trailer.starts_with(type) || trailer.substr(type.size(), kDashes.size()) != kDashes) {
    return false;
  }
  return GetLine(trailer.substr(type.size() + kDashes.size())).text.empty();
}

}  // namespace

PEMNext DecodePEM(std::string_view text) {
  std::string_view rest = text;
  for (;;) {
    if (rest.starts_with(kBegin.substr(1))) {
      rest.remove_prefix(kBegin.size() - 1);
    } else if (std::size_t at = rest.find(kBegin); at != std::string_view::npos) {
      rest.remove_prefix(at + kBegin.size());
    } else {
      return {std::nullopt, text};
    }
    Line typeLine = GetLine(rest);
    rest = typeLine.rest;
    // The BEGIN line is already consumed, so the next pass moves forward.
    if (!typeLine.text.ends_with(kDashes)) continue;
    std::string_view type = typeLine.text.substr(0, typeLine.text.size() - kDashes.size());

    // Header lines ("Key: value") are read over; nothing here uses them.
    bool headers = false;
    for (;;) {
      if (rest.empty()) return {std::nullopt, text};
      Line line = GetLine(rest);
      // Base64 has no colon, so a line without one is the blank line after the headers or the body
      // itself. It stays in rest.
      if (line.text.find(':') == std::string_view::npos) break;
      headers = true;
      rest = line.rest;
    }

    // endAt is the length of the body and trailerAt the place where the type after END starts.
    // With an empty body they are 0 and 9; otherwise trailerAt is endAt + 10.
    std::size_t endAt = 0, trailerAt = 0;
    // Directly after BEGIN, GetLine has taken the line feed that kEnd needs. After headers the
    // blank line still supplies one, so the search below finds the END marker.
    if (!headers && rest.starts_with(kEnd.substr(1))) {
      trailerAt = kEnd.size() - 1;
    } else {
      endAt = rest.find(kEnd);
      if (endAt == std::string_view::npos) continue;
      trailerAt = endAt + kEnd.size();
    }
    // rest still starts at the body, so a BEGIN ahead of the END that did not fit is tried next.
    if (!EndLineCloses(rest.substr(trailerAt), type)) continue;
    std::string body = WithoutBlanks(rest.substr(0, endAt));
    auto bytes = base::DecodeBase64(body, base::Base64Form{.strict = false});
    // The block may be a private key: no copy of it outlives this call.
    OPENSSL_cleanse(body.data(), body.size());
    if (!bytes) continue;
    PEMBlock block{std::string(type), std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
    OPENSSL_cleanse(bytes->data(), bytes->size());
    // An empty body has its END line right after BEGIN, with no line feed.
    return {std::move(block), GetLine(rest.substr(endAt + kEnd.size() - 1)).rest};
  }
}

std::vector<std::vector<std::uint8_t>> CertificateBlocks(std::string_view text) {
  std::vector<std::vector<std::uint8_t>> out;
  for (PEMNext next = DecodePEM(text); next.block; next = DecodePEM(next.rest)) {
    if (next.block->Type == "CERTIFICATE") out.push_back(std::move(next.block->Bytes));
  }
  return out;
}

std::string EncodePEM(std::string_view type, const std::vector<std::uint8_t>& bytes) {
  const std::string b64 = base::EncodeBase64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::string out = "-----BEGIN " + std::string(type) + "-----\n";
  // 100 bytes become 136 characters, in lines of 64, 64 and 8. No bytes give no line, and END
  // follows BEGIN directly, a form DecodePEM reads.
  for (std::size_t at = 0; at < b64.size(); at += 64) out += b64.substr(at, 64) + "\n";
  return out + "-----END " + std::string(type) + "-----\n";
}

}  // namespace vantrel::tool::certfacts
