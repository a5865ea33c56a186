/*
 * Turns DER-encoded certificate names into folded strings that can be compared without regard to
 * ASCII case or spacing. NamesOf cuts the encoded names out of a certificate, and FoldedName walks
 * a name's sets and pairs into one string; SubjectOf joins the two. Anything malformed or of an
 * unsupported type yields none, not a partial name.
 */
#include "internal/adapter/probe/names.hpp"

#include <vector>

#include "internal/base/utf8.hpp"
#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/name.hpp"

namespace vantrel::adapter::probe {
namespace {

namespace der = vantrel::tool::certfacts::der;

// The string types OpenSSL folds; any other value leaves the name unfolded.
std::optional<std::string> TextOf(const der::Element& e) {
  switch (e.tag) {
    case 0x0C:  // UTF8String
    case 0x12:  // NumericString
    case 0x13:  // PrintableString
    case 0x14:  // T61String
    case 0x16:  // IA5String
    case 0x1E:  // BMPString
      return tool::certfacts::StringValue(e);
    default:
      return std::nullopt;
  }
}

std::string FoldedValue(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (base::IsAsciiSpace(c)) {
      // A blank is written only once another character follows, so leading and trailing ones
      // vanish and runs shrink to one: "  Test  Root " becomes "test root".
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
  // Bytes left over after the sequence also reject the name. An empty sequence is valid and folds
  // to an empty string, which differs from none.
  if (!whole || whole->tag != der::kSequence || whole->whole.size() != name.size()) return std::nullopt;
  std::string folded;
  der::Reader rdns(whole->content);
  while (!rdns.Done()) {
    auto rdn = rdns.NextIf(der::kSet);
    if (!rdn) return std::nullopt;
    // Marks where each set begins, so two pairs in one set do not fold like the same pairs in two
    // sets.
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
  // Six fields reach the subject even when a version comes first.
  while (fields.size() < 6 && !in.Done()) {
    auto next = in.Next();
    if (!next) return std::nullopt;
    fields.push_back(*next);
  }
  // An explicit version comes first when the certificate is not v1.
  const std::size_t shift = !fields.empty() && fields[0].tag == der::Context(0) ? 1 : 0;
  if (fields.size() < 5 + shift) return std::nullopt;
  // Without a version the issuer is field 2 and the subject field 4; with one they are 3 and 5.
  // Both are taken with their headers, as FoldedName expects.
  return Names{fields[2 + shift].whole, fields[4 + shift].whole};
}

std::optional<std::string> SubjectOf(DerBytes certificate) {
  auto names = NamesOf(certificate);
  if (!names) return std::nullopt;
  return FoldedName(names->subject);
}

}  // namespace vantrel::adapter::probe
