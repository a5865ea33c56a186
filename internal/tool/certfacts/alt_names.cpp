/*
 * Reads the DER value of a subject alternative name extension into lists by kind. The outer
 * SEQUENCE is opened first, then its names are taken one by one. The first name that cannot be
 * read fails the whole value, so a caller never gets part of the names.
 */
#include "internal/tool/certfacts/alt_names.hpp"

#include <fmt/format.h>

#include "internal/tool/certfacts/der.hpp"

namespace vantrel::tool::certfacts {
namespace {

// The primitive [n] IMPLICIT tags of the names this program reads.
constexpr std::uint8_t kEmail = 0x81;
constexpr std::uint8_t kDNS = 0x82;
constexpr std::uint8_t kURI = 0x86;
constexpr std::uint8_t kIP = 0x87;

base::Error UnreadableAltNames() { return base::Error::New("its subject alternative name extension cannot be read"); }

// IA5String content: seven-bit characters only.
std::optional<std::string> IA5(der::Bytes content) {
  std::string text;
  for (std::uint8_t byte : content) {
    if (byte >= 0x80) return std::nullopt;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

}  // namespace

base::Result<AltNames> AltNamesOf(std::span<const std::uint8_t> value) {
  auto sequence = der::Read(value);
  if (!sequence || sequence->tag != der::kSequence) return base::Fail(UnreadableAltNames());
  AltNames out;
  der::Reader names(sequence->content);
  while (!names.Done()) {
    auto name = names.Next();
    // The top two bits of a tag are its class, and 10 is context-specific: 0x82 passes, while a
    // plain IA5String, 0x16, is refused.
    if (!name || (name->tag & 0xC0) != 0x80) return base::Fail(UnreadableAltNames());
    if (name->tag == kIP) {
      auto ip = base::IPFromBytes(name->content);
      if (!ip) {
        return base::Fail(base::Errorf("its subject alternative name holds an IP address of {} bytes",
                                       name->content.size()));
      }
      out.IPAddresses.push_back(*ip);
      continue;
    }
    std::vector<std::string>* list = name->tag == kDNS     ? &out.DNSNames
                                     : name->tag == kEmail ? &out.EmailAddresses
                                     : name->tag == kURI   ? &out.URIs
                                                           : nullptr;
    // A well-formed name of another kind, such as a directory name with tag 0xA4, is skipped and
    // is no error.
    if (list == nullptr) continue;
    auto text = IA5(name->content);
    if (!text) return base::Fail(UnreadableAltNames());
    list->push_back(std::move(*text));
  }
  return out;
}

}  // namespace vantrel::tool::certfacts
