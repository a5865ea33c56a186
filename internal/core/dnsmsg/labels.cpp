/*
 * Converts names between dotted text and DNS labels, where each label is a length byte followed by
 * that many bytes and a zero byte closes the name. EncodeName writes this form, SkipName finds
 * where a name ends inside a message, and SameName compares one with dotted text. SkipName accepts
 * a compression pointer as an ending, while SameName rejects it, so a name can be skippable and
 * still not match.
 */
#include "internal/core/dnsmsg/labels.hpp"

#include "internal/base/quote.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::core::dnsmsg {
namespace {

constexpr std::size_t kMaxLabel = 63;
constexpr std::size_t kMaxName = 255;
constexpr std::uint8_t kPointer = 0xC0;

std::string_view WithoutFinalDot(std::string_view name) {
  if (name.ends_with('.')) name.remove_suffix(1);
  return name;
}

// Empty labels are kept for the caller to judge: "a..b" gives "a", "" and "b", and an empty name
// gives one empty label. The views point into `name`.
std::vector<std::string_view> LabelsOf(std::string_view name) {
  std::vector<std::string_view> labels;
  for (std::size_t start = 0;;) {
    std::size_t dot = name.find('.', start);
    labels.push_back(name.substr(start, dot - start));
    if (dot == std::string_view::npos) return labels;
    start = dot + 1;
  }
}

bool EqualFold(std::span<const std::uint8_t> bytes, std::string_view label) {
  std::string_view seen(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return base::AsciiLower(seen) == base::AsciiLower(label);
}

}  // namespace

base::Result<std::vector<std::uint8_t>> EncodeName(std::string_view name) {
  std::string_view bare = WithoutFinalDot(name);
  if (bare.empty()) return base::Fail(base::Error::New("an empty name cannot be asked about"));
  std::vector<std::uint8_t> out;
  for (std::string_view label : LabelsOf(bare)) {
    if (label.empty()) {
      return base::Fail(base::Errorf("{} has an empty label, so it is not a name a resolver would accept",
                                     base::Quote(name)));
    }
    // A length above 63 would set one of the top two bits, which mark pointers and reserved types.
    if (label.size() > kMaxLabel) {
      return base::Fail(base::Errorf("{} has a label of {} bytes and 63 is the most a name may carry",
                                     base::Quote(name), label.size()));
    }
    out.push_back(static_cast<std::uint8_t>(label.size()));
    out.insert(out.end(), label.begin(), label.end());
  }
  out.push_back(0);
  // The total counts the length bytes and the closing zero, not just the text.
  if (out.size() > kMaxName) {
    return base::Fail(base::Errorf("{} encodes to {} bytes and 255 is the most a name may carry",
                                   base::Quote(name), out.size()));
  }
  return out;
}

base::Result<std::size_t> SkipName(std::span<const std::uint8_t> msg, std::size_t off) {
  for (;;) {
    if (off >= msg.size()) {
      return base::Fail(base::Errorf("a name runs past the end of a {} byte answer", msg.size()));
    }
    const std::uint8_t len = msg[off];
    if (len == 0) return off + 1;
    if (len >= kPointer) return off + 2;
    if (len > kMaxLabel) {
      return base::Fail(
          base::Errorf("a label announces the reserved type {}, so this is not a name", len >> 6));
    }
    // A label may end exactly at the end of the message; the next turn then reports the missing
    // closing zero.
    if (off + 1 + len > msg.size()) {
      return base::Fail(
          base::Errorf("a label of {} bytes runs past the end of a {} byte answer", len, msg.size()));
    }
    off += 1 + len;
  }
}

bool SameName(std::span<const std::uint8_t> msg, std::size_t off, std::string_view wanted) {
  for (std::string_view label : LabelsOf(WithoutFinalDot(wanted))) {
    if (off + 1 > msg.size()) return false;
    const std::size_t len = msg[off];
    if (len < 1 || len > kMaxLabel || off + 1 + len > msg.size()) return false;
    if (!EqualFold(msg.subspan(off + 1, len), label)) return false;
    off += 1 + len;
  }
  // Without this test "svc.example" would match the start of "svc.example.net".
  return off + 1 <= msg.size() && msg[off] == 0;
}

}  // namespace vantrel::core::dnsmsg
