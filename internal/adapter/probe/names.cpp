#include "internal/adapter/probe/names.hpp"

#include <vector>

#include "internal/base/utf8.hpp"
#include "internal/tool/certfacts/der.hpp"

namespace vantrel::adapter::probe {
namespace {

namespace der = vantrel::tool::certfacts::der;

constexpr std::uint8_t kUTF8String = 0x0C;
constexpr std::uint8_t kNumericString = 0x12;
constexpr std::uint8_t kPrintableString = 0x13;
constexpr std::uint8_t kT61String = 0x14;
constexpr std::uint8_t kIA5String = 0x16;
constexpr std::uint8_t kBMPString = 0x1E;

void AppendUTF8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A value as text, when its type is one of the string types.
std::optional<std::string> TextOf(const der::Element& e) {
  const std::string raw(e.content.begin(), e.content.end());
  switch (e.tag) {
    case kUTF8String:
      if (!base::ValidUTF8(raw)) return std::nullopt;
      return raw;
    case kPrintableString:
    case kNumericString:
    case kIA5String:
      for (unsigned char c : raw) {
        if (c >= 0x80) return std::nullopt;
      }
      return raw;
    case kT61String:
      return raw;
    case kBMPString: {
      if (raw.size() % 2 != 0) return std::nullopt;
      std::string out;
      for (std::size_t i = 0; i < raw.size(); i += 2) {
        AppendUTF8(out, static_cast<std::uint32_t>(static_cast<unsigned char>(raw[i]) << 8 |
                                                   static_cast<unsigned char>(raw[i + 1])));
      }
      return out;
    }
    default:
      return std::nullopt;
  }
}

std::string FoldedValue(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
      gap = !out.empty();
      continue;
    }
    if (gap) out.push_back(' ');
    gap = false;
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return out;
}

std::optional<std::string> FoldedPair(const der::Element& pair) {
  if (pair.tag != der::kSequence) return std::nullopt;
  der::Reader in(pair.content);
  auto type = in.NextIf(der::kOID);
  auto value = in.Next();
  if (!type || !value || !in.Done()) return std::nullopt;
  auto oid = der::OIDText(type->content);
  auto text = TextOf(*value);
  if (!oid || !text) return std::nullopt;
  return *oid + '\0' + FoldedValue(*text) + '\0';
}

}  // namespace

std::optional<std::string> FoldedName(DerBytes name) {
  auto whole = der::Read(name);
  if (!whole || whole->tag != der::kSequence || whole->whole.size() != name.size()) return std::nullopt;
  std::string folded;
  der::Reader rdns(whole->content);
  while (!rdns.Done()) {
    auto rdn = rdns.NextIf(der::kSet);
    if (!rdn) return std::nullopt;
    folded.push_back('\x01');
    der::Reader pairs(rdn->content);
    while (!pairs.Done()) {
      auto pair = pairs.Next();
      if (!pair) return std::nullopt;
      auto part = FoldedPair(*pair);
      if (!part) return std::nullopt;
      folded += *part;
    }
  }
  return folded;
}

std::optional<Names> NamesOf(DerBytes certificate) {
  auto outer = der::Read(certificate);
  if (!outer || outer->tag != der::kSequence) return std::nullopt;
  der::Reader parts(outer->content);
  auto tbs = parts.Next();
  auto algorithm = parts.Next();
  auto signature = parts.NextIf(der::kBitString);
  if (!tbs || !algorithm || !signature) return std::nullopt;
  std::vector<der::Element> fields;
  der::Reader in(tbs->content);
  while (fields.size() < 6 && !in.Done()) {
    auto next = in.Next();
    if (!next) return std::nullopt;
    fields.push_back(*next);
  }
  // An explicit version comes first when the certificate is not v1.
  const std::size_t shift = !fields.empty() && fields[0].tag == der::Context(0) ? 1 : 0;
  if (fields.size() < 5 + shift) return std::nullopt;
  return Names{fields[2 + shift].whole, fields[4 + shift].whole};
}

std::optional<std::string> SubjectOf(DerBytes certificate) {
  auto names = NamesOf(certificate);
  if (!names) return std::nullopt;
  return FoldedName(names->subject);
}

}  // namespace vantrel::adapter::probe
