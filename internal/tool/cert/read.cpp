/*
 * Splits raw input into numbered entries. derinput::Read() does the general work, guided by the
 * callbacks from certificateKind(): one accepts PEM blocks by type, the other takes over input
 * that starts with "[" as an x5c array. Elements that are not base64 are tracked in a side list,
 * which read() uses to give their entries no bytes.
 */
#include <fmt/format.h>

#include <algorithm>

#include "internal/tool/cert/state.hpp"
#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/derinput/derinput.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::tool::cert {
namespace {

constexpr std::string_view kTrusted = "TRUSTED CERTIFICATE";

bool isCertificateType(std::string_view type) {
  return type == "CERTIFICATE" || type == "X509 CERTIFICATE" || type == kTrusted;
}

// OpenSSL writes a TRUSTED CERTIFICATE block as the certificate's DER and its
// trust settings after it; only the certificate is read.
derinput::Taken trusted(int number, const std::vector<std::uint8_t>& bytes) {
  auto first = certfacts::der::Read(bytes);
  // Bytes without a readable first element are passed on unchanged, so the failure is reported
  // when the certificate is parsed.
  if (!first) return {bytes, ""};
  derinput::Taken taken{{first->whole.begin(), first->whole.end()}, ""};
  // The note appears only if something was cut off: a block of 900 bytes whose first element is
  // 880 long gets one, a block of exactly 880 does not.
  if (first->whole.size() < bytes.size()) {
    taken.note = fmt::format(
        "Block {} of the input is a TRUSTED CERTIFICATE: its certificate was read, and the trust settings OpenSSL keeps after it were not.",
        number);
  }
  return taken;
}

// The elements that are not base64 come back as empty objects, and their
// positions in `absent`, since an Input holds no absent objects.
base::Result<derinput::Input> readX5C(std::string_view text, std::vector<bool>& absent) {
  auto parsed = jsontext::Parse(text);
  // all_of is true for an empty list, so emptiness needs its own test.
  const bool strings = parsed && parsed->Value.Kind == jsontext::Kind::Array &&
                       !parsed->Value.Items.empty() &&
                       std::ranges::all_of(parsed->Value.Items, [](const jsontext::Value& v) {
                         return v.Kind == jsontext::Kind::String;
                       });
  if (!strings) {
    return base::Fail(derinput::Refuse(
        "The input starts with [ but is not a JSON array of base64 certificates (an x5c), or the array is empty."));
  }
  derinput::Input in{.Form = "x5c"};
  for (const jsontext::Value& item : parsed->Value.Items) {
    auto der = derinput::DecodeBase64(item.Text);
    // Grows in step with Objects, so one index fits both.
    absent.push_back(!der.has_value());
    in.Objects.push_back(der.value_or(derinput::Bytes{}));
  }
  return in;
}

// The returned callback keeps a reference to `absent`, so the vector must outlive it.
derinput::Kind certificateKind(std::vector<bool>& absent) {
  return {
      .Thing = "certificate",
      .Header = "-----BEGIN CERTIFICATE-----",
      .Reads = [](int number, const certfacts::PEMBlock& block) -> std::optional<derinput::Taken> {
        if (!isCertificateType(block.Type)) return std::nullopt;
        if (block.Type == kTrusted) return trusted(number, block.Bytes);
        return derinput::Taken{block.Bytes, ""};
      },
      .Bare = [&absent](std::string_view text) -> std::optional<base::Result<derinput::Input>> {
        if (!text.starts_with('[')) return std::nullopt;
        return readX5C(text, absent);
      },
  };
}

}  // namespace

base::Result<input> read(std::string_view raw) {
  std::vector<bool> absent;
  auto got = derinput::Read(certificateKind(absent), raw);
  if (!got) return base::Fail(got.error());
  input in{.form = got->Form, .skipped = std::move(got->Skipped), .notes = std::move(got->Notes)};
  for (std::size_t i = 0; i < got->Objects.size(); ++i) {
    std::optional<std::vector<std::uint8_t>> der;
    // `absent` is filled only for x5c; for other forms it is empty and the size test lets every
    // object through. For two elements with the second not base64 it holds false, true, and entry
    // 2 gets no bytes.
    if (i >= absent.size() || !absent[i]) der = std::move(got->Objects[i]);
    in.entries.push_back(entryOf(static_cast<int>(i) + 1, std::move(der)));
  }
  return in;
}

}  // namespace vantrel::tool::cert
