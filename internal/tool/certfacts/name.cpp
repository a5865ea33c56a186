/*
 * Turns the DER of a distinguished name into text and picks out its common names. Name is strict:
 * it walks the sets and their attributes and fails as a whole on any structural error. CommonName
 * and CommonNameCount share a lenient walk that stops at what it cannot read and keeps what it has
 * found. Both routes decode values with StringValue, which turns the ASN.1 string types into
 * UTF-8.
 */
#include "internal/tool/certfacts/name.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/base/utf8.hpp"
#include "internal/tool/certfacts/der.hpp"

namespace vantrel::tool::certfacts {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kShortNames{{
    {"2.5.4.3", "CN"},
    {"2.5.4.5", "SERIALNUMBER"},
    {"2.5.4.6", "C"},
    {"2.5.4.7", "L"},
    {"2.5.4.8", "ST"},
    {"2.5.4.9", "STREET"},
    {"2.5.4.10", "O"},
    {"2.5.4.11", "OU"},
    {"2.5.4.17", "POSTALCODE"},
}};

// An empty result means the type has no short name, and Attribute then writes the dotted OID.
std::string_view ShortName(std::string_view oid) {
  for (const auto& [dotted, name] : kShortNames) {
    if (dotted == oid) return name;
  }
  return {};
}

std::optional<std::string> Ascii(der::Bytes content) {
  std::string text;
  for (std::uint8_t byte : content) {
    // These types are seven-bit, so one high byte makes the whole value unreadable rather than
    // partly decoded.
    if (byte >= 0x80) return std::nullopt;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

// BMPString (UTF-16, width 2) and UniversalString (UTF-32, width 4), big-endian.
std::optional<std::string> Wide(der::Bytes content, std::size_t width) {
  if (content.size() % width != 0) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < content.size(); i += width) {
    char32_t unit = 0;
    for (std::size_t k = 0; k < width; ++k) unit = (unit << 8) | content[i + k];
    // A high surrogate joins the unit after it: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // U+1F600. The bound on i + 3 keeps a high surrogate at the very end from reading past the
    // content.
    if (width == 2 && unit >= 0xD800 && unit <= 0xDBFF && i + 3 < content.size()) {
      const char32_t low = (char32_t{content[i + 2]} << 8) | content[i + 3];
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // Catches surrogates left without a partner, those written directly in the four-byte form, and
    // values above the Unicode range, none of which has a valid UTF-8 form.
    if ((unit >= 0xD800 && unit <= 0xDFFF) || unit > 0x10FFFF) return std::nullopt;
    base::AppendRune(text, unit);
  }
  return text;
}

}  // namespace

std::optional<std::string> StringValue(const der::Element& value) {
  switch (value.tag) {
    case 0x0C: {  // UTF8String
      std::string text(value.content.begin(), value.content.end());
      if (!base::ValidUTF8(text)) return std::nullopt;
      return text;
    }
    case 0x12:  // NumericString
    case 0x13:  // PrintableString
    case 0x16:  // IA5String
    case 0x1A:  // VisibleString
      return Ascii(value.content);
    case 0x14: {  // T61String, read as Latin-1 as issuers use it in practice
      std::string text;
      // Each byte is taken as the code point of the same number, so 0xE9 becomes U+00E9, two bytes
      // in UTF-8, and this case cannot fail.
      for (std::uint8_t byte : value.content) base::AppendRune(text, byte);
      return text;
    }
    case 0x1C:
      return Wide(value.content, 4);
    case 0x1E:
      return Wide(value.content, 2);
    default:
      return std::nullopt;
  }
}

namespace {

// Works byte by byte, which suits UTF-8: the bytes of a multi-byte character are all 0x80 or above
// and never equal one of these ASCII characters.
std::string Escaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    bool escape = false;
    switch (c) {
      case ',': case '+': case '"': case '\\': case '<': case '>': case ';':
        escape = true;
        break;
      case ' ':
        // Spaces need escaping only at the ends, where a reader of the text may trim them; a value
        // of one space meets both conditions but gets a single backslash.
        escape = i == 0 || i == value.size() - 1;
        break;
      case '#':
        // A leading "#" would otherwise read as the hexadecimal form that Attribute writes.
        escape = i == 0;
        break;
      default:
        break;
    }
    if (escape) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> Attribute(const der::Element& atv) {
  if (atv.tag != der::kSequence) return std::nullopt;
  der::Reader fields(atv.content);
  auto type = fields.NextIf(der::kOID);
  auto value = fields.Next();
  // Exactly two fields are allowed, so anything after the value makes the attribute invalid.
  if (!type || !value || !fields.Done()) return std::nullopt;
  auto oid = der::OIDText(type->content);
  if (!oid) return std::nullopt;
  const std::string_view name = ShortName(*oid);
  if (!name.empty()) {
    if (auto text = StringValue(*value)) return std::string(name) + "=" + Escaped(*text);
    // A known attribute with an unreadable value keeps its short name; a CN holding NULL becomes
    // "CN=#0500", with tag and length included.
    return std::string(name) + "=#" + der::Hex(value->whole);
  }
  return *oid + "=#" + der::Hex(value->whole);
}

base::Error UnreadableName() { return base::Error::New("the distinguished name is not DER"); }

}  // namespace

base::Result<std::string> Name(std::span<const std::uint8_t> der) {
  auto name = der::Read(der);
  // The size comparison refuses bytes after the sequence, which Read by itself leaves outside
  // `whole`.
  if (!name || name->tag != der::kSequence || name->whole.size() != der.size()) {
    return base::Fail(UnreadableName());
  }
  std::vector<std::string> rdns;
  der::Reader reader(name->content);
  while (!reader.Done()) {
    auto rdn = reader.NextIf(der::kSet);
    // Refusing an empty set also guarantees that each RDN text is non-empty, which the separator
    // tests below rely on.
    if (!rdn || rdn->content.empty()) return base::Fail(UnreadableName());
    std::string text;
    der::Reader values(rdn->content);
    while (!values.Done()) {
      auto atv = values.Next();
      auto attribute = atv ? Attribute(*atv) : std::nullopt;
      if (!attribute) return base::Fail(UnreadableName());
      if (!text.empty()) text += "+";
      text += *attribute;
    }
    rdns.push_back(std::move(text));
  }
  std::string out;
  // Encoded order C=US, O=X, CN=Y comes out as "CN=Y,O=X,C=US"; values within one RDN keep their
  // encoded order.
  for (auto it = rdns.rbegin(); it != rdns.rend(); ++it) {
    if (!out.empty()) out += ",";
    out += *it;
  }
  return out;
}

namespace {

// The value of every common name of a Name, in encoding order.
std::vector<der::Element> CommonNameValues(std::span<const std::uint8_t> der) {
  std::vector<der::Element> out;
  auto name = der::Read(der);
  if (!name || name->tag != der::kSequence) return out;
  der::Reader rdns(name->content);
  // The loop ends at the first element that is not a set, or at the end of the content.
  while (auto rdn = rdns.NextIf(der::kSet)) {
    der::Reader values(rdn->content);
    while (auto atv = values.NextIf(der::kSequence)) {
      der::Reader fields(atv->content);
      auto type = fields.NextIf(der::kOID);
      auto value = fields.Next();
      if (type && value && der::OIDText(type->content) == "2.5.4.3") out.push_back(*value);
    }
  }
  return out;
}

}  // namespace

std::string CommonName(std::span<const std::uint8_t> der) {
  std::string last;
  for (const der::Element& value : CommonNameValues(der)) {
    // An unreadable value leaves `last` untouched, so a readable one before it is still returned.
    if (auto text = StringValue(value)) last = *text;
  }
  return last;
}

std::size_t CommonNameCount(std::span<const std::uint8_t> der) { return CommonNameValues(der).size(); }

}  // namespace vantrel::tool::certfacts
