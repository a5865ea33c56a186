/*
 * Reads a DNS reply front to back: header, questions, then answer records, with one offset handed
 * from step to step. Parse checks the header and lets ReadQuestions tie the reply to what was
 * asked before ReadAnswers collects addresses. Every step proves that its bytes are present before
 * reading them, since Read16 does no checking of its own. Refusals come in two kinds: those built
 * by NotOurs wrap ErrNotOurs and mean a stray reply, the others mean a damaged or unusable one.
 * Bytes after the last counted answer are not looked at.
 */
#include "internal/core/dnsmsg/dnsmsg.hpp"

#include <array>
#include <string_view>

#include "internal/base/ip.hpp"
#include "internal/core/dnsmsg/labels.hpp"

namespace vantrel::core::dnsmsg {
namespace {

constexpr std::uint8_t kQR = 0x80;
constexpr std::size_t kQuestionTail = 4;  // type and class
constexpr std::size_t kRecordHeader = 10;  // type, class, time to live, data length

constexpr std::array<std::string_view, 6> kCodeNames{"NOERROR", "FORMERR",  "SERVFAIL",
                                                     "NXDOMAIN", "NOTIMP", "REFUSED"};

// NODATA stands for success without a usable address, for example a reply holding only a CNAME. A
// non-zero code keeps its own name whatever was matched, so 3 is NXDOMAIN even with records, and
// 9, beyond the table, becomes RCODE9.
std::string ResponseCode(unsigned code, std::size_t matched) {
  if (code == 0 && matched == 0) return "NODATA";
  if (code < kCodeNames.size()) return std::string(kCodeNames[code]);
  return "RCODE" + std::to_string(code);
}

base::Result<std::string> AddressOf(Type type, std::span<const std::uint8_t> data) {
  const std::size_t want = type == A ? 4 : type == AAAA ? 16 : 0;
  // The length is held against the record type first, so an A record of 16 bytes is refused and
  // not read as an IPv6 address.
  std::optional<base::IP> ip = data.size() == want ? base::IPFromBytes(data) : std::nullopt;
  if (!ip) {
    return base::Fail(base::Errorf("a {} record carries {} bytes of address", type.String(), data.size()));
  }
  // Sixteen bytes are IPv6 text even when they hold a mapped IPv4 address.
  if (type == AAAA) ip->is4 = false;
  return base::IPText(*ip);
}

base::Error NotOurs(std::string_view clause) { return base::Wrapf(ErrNotOurs, "{}: {}", ErrNotOurs, clause); }

// The offset past the questions. Only the first is compared with what was
// asked: its name, then (once its type is known to fit) its type.
base::Result<std::size_t> ReadQuestions(std::span<const std::uint8_t> msg, unsigned count,
                                        std::string_view name, Type type) {
  std::size_t off = kHeaderSize;
  for (unsigned i = 1; i <= count; ++i) {
    // SkipName runs before the comparison so that a malformed name is reported as damage; SameName
    // alone would answer false and make it look like a stray reply.
    auto next = SkipName(msg, off);
    if (!next) return base::Fail(base::Wrapf(next.error(), "reading question {} of {}: {}", i, count, next.error()));
    if (i == 1 && !SameName(msg, off, name)) {
      return base::Fail(NotOurs("it answers a different name than the one that was asked"));
    }
    off = *next;
    // The type is read only after this test, because SkipName may return an offset past the end.
    if (off + kQuestionTail > msg.size()) {
      return base::Fail(base::Errorf("question {} of {} runs past the end of a {} byte answer", i, count,
                                     msg.size()));
    }
    if (Type asked{Read16(msg, off)}; i == 1 && asked != type) {
      return base::Fail(NotOurs(
          fmt::format("it answers a question about {} and {} was asked", asked.String(), type.String())));
    }
    off += kQuestionTail;
  }
  return off;
}

// The addresses of every answer record of the asked type and class; other
// records are passed over, and owner names are not compared.
base::Result<std::vector<std::string>> ReadAnswers(std::span<const std::uint8_t> msg, std::size_t off,
                                                   unsigned count, Type type) {
  std::vector<std::string> addresses;
  for (unsigned i = 1; i <= count; ++i) {
    auto next = SkipName(msg, off);
    if (!next) return base::Fail(base::Wrapf(next.error(), "reading answer {} of {}: {}", i, count, next.error()));
    off = *next;
    if (off + kRecordHeader > msg.size()) {
      return base::Fail(base::Errorf("answer {} of {} has no room for its own header in a {} byte packet", i,
                                     count, msg.size()));
    }
    const Type rtype{Read16(msg, off)};
    const std::uint16_t rclass = Read16(msg, off + 2);
    // Bytes 4 to 7 of the record header hold the time to live, which is not used, so the data
    // length sits at 8.
    const std::size_t length = Read16(msg, off + 8);
    off += kRecordHeader;
    // The check above keeps off within the message, so the subtraction in the refusal cannot wrap
    // below zero.
    if (off + length > msg.size()) {
      return base::Fail(base::Errorf("answer {} of {} claims {} bytes of data and {} are left", i, count, length,
                                     msg.size() - off));
    }
    if (rtype == type && rclass == kClassIN) {
      auto address = AddressOf(type, msg.subspan(off, length));
      if (!address) return base::Fail(base::Wrapf(address.error(), "answer {} of {}: {}", i, count, address.error()));
      addresses.push_back(std::move(*address));
    }
    // Done for skipped records too; otherwise the next owner name would be read from the middle of
    // this record's data.
    off += length;
  }
  return addresses;
}

}  // namespace

base::Result<Message> Parse(std::span<const std::uint8_t> reply, std::uint16_t id, std::string_view name,
                            Type type) {
  // Covers each fixed header read below, the highest being the answer count in bytes 6 and 7.
  if (reply.size() < kHeaderSize) {
    return base::Fail(base::Errorf("an answer of {} bytes is shorter than a DNS header", reply.size()));
  }
  if (const std::uint16_t got = Read16(reply, 0); got != id) {
    return base::Fail(NotOurs(fmt::format("it carries id {} and {} was asked", got, id)));
  }
  if ((reply[2] & kQR) == 0) return base::Fail(base::Error::New("this packet is a question, not an answer"));
  const unsigned questions = Read16(reply, 4);
  const unsigned answers = Read16(reply, 6);
  // A reply with neither questions nor answers passes, so a server's bare error code still reaches
  // the caller; with code 0 it reads as NODATA.
  if (questions == 0 && answers != 0) {
    return base::Fail(NotOurs(fmt::format(
        "it carries {} answer record(s) and no question, so nothing ties them to what was asked", answers)));
  }
  auto end = ReadQuestions(reply, questions, name, type);
  if (!end) return base::Fail(end.error());
  auto addresses = ReadAnswers(reply, *end, answers, type);
  if (!addresses) return base::Fail(addresses.error());
  // Braced initialisers run in order, so the size is taken here before the vector is moved out
  // below. The low four bits of byte 3 are the response code.
  return Message{.ResponseCode = ResponseCode(reply[3] & 0x0F, addresses->size()),
                 .Truncated = (reply[2] & kTC) != 0,
                 .Addresses = std::move(*addresses)};
}

}  // namespace vantrel::core::dnsmsg
