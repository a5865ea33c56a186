/*
 * Runs Parse on replies put together by ReplyBuilder and on damaged variants of them. The first
 * test pins the code, truncation flag and addresses of accepted replies; the second pins the exact
 * sentence of each refusal and whether it counts as a stray reply. The last one feeds in cut and
 * altered replies and asks only that Parse answers within bounds. Many refusals quote byte counts,
 * so a change to the name or the record layout shifts the expected numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "internal/core/dnsmsg/dnsmsg.hpp"
#include "internal/core/dnsmsg/reply_builder_test_support.hpp"

namespace vantrel::core::dnsmsg {
namespace {

using testing::ReplyBuilder;
using Bytes = std::vector<std::uint8_t>;

// Refusals print it in decimal: 0x0A0B is 10 * 256 + 11 = 2571.
constexpr std::uint16_t kID = 0x0A0B;
constexpr const char* kName = "svc.example";

const Bytes kV4{192, 0, 2, 1};
const Bytes kV6{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// An IPv4 address mapped into IPv6. Its sixteen bytes must come out as IPv6 text, not as a bare
// 1.2.3.4.
const Bytes kMapped{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 1, 2, 3, 4};

TEST(dnsmsgParse, ReadsWhatAnswersTheQuestion) {
  struct Case {
    const char* what;
    Bytes reply;
    Type asked;
    const char* code;
    bool truncated;
    std::vector<std::string> addresses;
    // Defaulted so that a case can leave it out; the trailing dot case sets it to show that the
    // final dot is dropped before comparing.
    std::string name = kName;
  };
  // The bytes C0 0C are a compression pointer to offset 12, where the first question name starts
  // right after the header. As CNAME data they are stepped over by length and never decoded. Cases
  // whose records all have another type or class expect NODATA, because that code depends on the
  // addresses collected and not on the answer count. The NXDOMAIN case with an A record expects
  // both the code and the address, since neither suppresses the other.
  const std::vector<Case> cases{
      {"two A records, CNAME passed over",
       ReplyBuilder(kID).Question(kName, A).Answer(Type{5}, {0xC0, 0x0C}).Answer(A, kV4).Answer(A, {198, 51, 100, 9}).Bytes(),
       A, "NOERROR", false, {"192.0.2.1", "198.51.100.9"}},
      {"name in other letter case", ReplyBuilder(kID).Question("SVC.Example", A).Answer(A, kV4).Bytes(), A, "NOERROR",
       false, {"192.0.2.1"}},
      {"IPv6 in RFC 5952 form, mapped with a dotted tail",
       ReplyBuilder(kID).Question(kName, AAAA).Answer(AAAA, kV6).Answer(AAAA, kMapped).Bytes(), AAAA, "NOERROR", false,
       {"2001:db8::1", "::ffff:1.2.3.4"}},
      {"only a CNAME", ReplyBuilder(kID).Question(kName, A).Answer(Type{5}, {0xC0, 0x0C}).Bytes(), A, "NODATA", false, {}},
      {"another class is passed over", ReplyBuilder(kID).Question(kName, A).Answer(A, kV4, 3).Bytes(), A, "NODATA",
       false, {}},
      {"no question and no answer", ReplyBuilder(kID).Bytes(), A, "NODATA", false, {}},
      {"NXDOMAIN", ReplyBuilder(kID).Code(3).Question(kName, A).Bytes(), A, "NXDOMAIN", false, {}},
      {"NXDOMAIN with records is read as it is",
       ReplyBuilder(kID).Code(3).Question(kName, A).Answer(A, kV4).Bytes(), A, "NXDOMAIN", false, {"192.0.2.1"}},
      {"SERVFAIL", ReplyBuilder(kID).Code(2).Question(kName, A).Bytes(), A, "SERVFAIL", false, {}},
      {"unnamed code", ReplyBuilder(kID).Code(9).Question(kName, A).Bytes(), A, "RCODE9", false, {}},
      {"truncated, still read", ReplyBuilder(kID).Truncated().Question(kName, A).Answer(A, kV4).Bytes(), A, "NOERROR",
       true, {"192.0.2.1"}},
      {"trailing dot asked", ReplyBuilder(kID).Question(kName, A).Answer(A, kV4).Bytes(), A, "NOERROR", false,
       {"192.0.2.1"}, "svc.example."},
      {"a second question is skipped, not compared",
       ReplyBuilder(kID).Question(kName, A).Question("other.example", AAAA).Bytes(), A, "NODATA", false, {}},
  };
  for (const Case& c : cases) {
    auto m = Parse(c.reply, kID, c.name, c.asked);
    // An assertion, because the lines below dereference the result.
    ASSERT_TRUE(m) << c.what << ": " << m.error().Message();
    EXPECT_EQ(m->ResponseCode, c.code) << c.what;
    EXPECT_EQ(m->Truncated, c.truncated) << c.what;
    EXPECT_EQ(m->Addresses, c.addresses) << c.what;
  }
}

TEST(dnsmsgParse, RefusesWithASentence) {
  // A reply with no sections is just the 12-byte header, so dropping its last byte gives the
  // longest input that is still too short.
  const Bytes header = ReplyBuilder(kID).Bytes();
  Bytes twelve = ReplyBuilder(kID).Question(kName, A).Bytes();
  struct Case {
    const char* what;
    Bytes reply;
    Type asked;
    std::string refusal;
    bool notOurs;
  };
  // The quoted sizes can be rebuilt by hand. The name svc.example takes 13 bytes as labels
  // (1+3+1+7+1), so header and one question come to 12+13+4 = 29. Cutting the question one byte
  // short gives 28. A 2-byte owner name with 7 of the 10 record header bytes gives 38. A full A
  // record adds 2+10+4 = 16 and gives 45, where a second counted answer finds nothing left.
  // Reserved label types are the top two bits: 0x40 >> 6 is 1 and 0xBF >> 6 is 2.
  const std::vector<Case> cases{
      {"11 bytes", Bytes(header.begin(), header.end() - 1), A, "an answer of 11 bytes is shorter than a DNS header",
       false},
      {"other id", ReplyBuilder(7).Question(kName, A).Bytes(), A,
       "this answer belongs to a different question: it carries id 7 and 2571 was asked", true},
      {"a question", ReplyBuilder(kID).NotAResponse().Question(kName, A).Bytes(), A,
       "this packet is a question, not an answer", false},
      {"answers without a question", ReplyBuilder(kID).Answer(A, kV4).Bytes(), A,
       "this answer belongs to a different question: it carries 1 answer record(s) and no question, so nothing ties "
       "them to what was asked",
       true},
      {"other name", ReplyBuilder(kID).Question("svc.example.net", A).Bytes(), A,
       "this answer belongs to a different question: it answers a different name than the one that was asked", true},
      {"shorter name", ReplyBuilder(kID).Question("svc", A).Bytes(), A,
       "this answer belongs to a different question: it answers a different name than the one that was asked", true},
      {"question name is a pointer", ReplyBuilder(kID).QuestionNamed({0xC0, 0x0C}, A).Bytes(), A,
       "this answer belongs to a different question: it answers a different name than the one that was asked", true},
      {"other type", ReplyBuilder(kID).Question(kName, A).Bytes(), AAAA,
       "this answer belongs to a different question: it answers a question about A and AAAA was asked", true},
      {"AAAA of 4 bytes", ReplyBuilder(kID).Question(kName, AAAA).Answer(AAAA, kV4).Bytes(), AAAA,
       "answer 1 of 1: a AAAA record carries 4 bytes of address", false},
      {"A of 16 bytes", ReplyBuilder(kID).Question(kName, A).Answer(A, kV4).Answer(A, kV6).Bytes(), A,
       "answer 2 of 2: a A record carries 16 bytes of address", false},
      {"question name runs out", ReplyBuilder(kID).Raw({3, 's', 'v'}).Count(4, 1).Bytes(), A,
       "reading question 1 of 1: a label of 3 bytes runs past the end of a 15 byte answer", false},
      {"question name never ends", ReplyBuilder(kID).Raw({3, 's', 'v', 'c'}).Count(4, 1).Bytes(), A,
       "reading question 1 of 1: a name runs past the end of a 16 byte answer", false},
      {"reserved label type 1", ReplyBuilder(kID).Question(kName, A).QuestionNamed({0x40}, A).Bytes(), A,
       "reading question 2 of 2: a label announces the reserved type 1, so this is not a name", false},
      {"reserved label type 2", ReplyBuilder(kID).Question(kName, A).QuestionNamed({0xBF}, A).Bytes(), A,
       "reading question 2 of 2: a label announces the reserved type 2, so this is not a name", false},
      {"type and class cut", ReplyBuilder(kID).Raw(ReplyBuilder::Labels(kName)).Raw({0, 1, 0}).Count(4, 1).Bytes(),
       A, "question 1 of 1 runs past the end of a 28 byte answer", false},
      // The pointer is the last byte, so the name ends one past the end.
      {"trailing pointer", ReplyBuilder(kID).Question(kName, A).Raw({0xC0}).Count(4, 2).Bytes(), A,
       "question 2 of 2 runs past the end of a 30 byte answer", false},
      {"answer header cut", ReplyBuilder(kID).Question(kName, A).Raw({0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0}).Count(6, 1).Bytes(),
       A, "answer 1 of 1 has no room for its own header in a 38 byte packet", false},
      {"answer data cut",
       ReplyBuilder(kID).Question(kName, A).Raw({0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4, 192, 0}).Count(6, 1).Bytes(),
       A, "answer 1 of 1 claims 4 bytes of data and 2 are left", false},
      {"more answers counted than sent", ReplyBuilder(kID).Question(kName, A).Answer(A, kV4).Count(6, 2).Bytes(), A,
       "reading answer 2 of 2: a name runs past the end of a 45 byte answer", false},
  };
  for (const Case& c : cases) {
    auto m = Parse(c.reply, kID, kName, c.asked);
    ASSERT_FALSE(m) << c.what;
    EXPECT_EQ(m.error().Message(), c.refusal) << c.what;
    // Checked apart from the text because callers tell a stray reply from a damaged one by the
    // wrapped error, not by its wording.
    EXPECT_EQ(base::Is(m.error(), ErrNotOurs), c.notOurs) << c.what;
  }
}

// Every valid reply cut at every length and with each byte flipped once:
// Parse answers each without reading past the reply. Each candidate sits in
// a buffer of exactly its own size, so a sanitizer build sees any overread.
TEST(dnsmsgParse, CutAndFlippedRepliesAreAnsweredInBounds) {
  // Between them these cover a skipped record, both address lengths, a second question, a non-zero
  // code and the truncation flag.
  const std::vector<std::pair<Bytes, Type>> valid{
      {ReplyBuilder(kID).Question(kName, A).Answer(Type{5}, {0xC0, 0x0C}).Answer(A, kV4).Bytes(), A},
      {ReplyBuilder(kID).Question(kName, AAAA).Answer(AAAA, kV6).Answer(AAAA, kMapped).Bytes(), AAAA},
      {ReplyBuilder(kID).Code(3).Truncated().Question(kName, A).Question("x.example", A).Bytes(), A},
  };
  int answered = 0;
  auto parse = [&](const Bytes& candidate, Type type) {
    auto exact = std::make_unique<std::uint8_t[]>(candidate.size());
    std::copy(candidate.begin(), candidate.end(), exact.get());
    auto m = Parse(std::span<const std::uint8_t>(exact.get(), candidate.size()), kID, kName, type);
    // Either outcome is accepted, since the damage decides it: a flipped address byte still
    // parses, to another address, while a flipped id byte is refused. A refusal must carry a
    // message.
    EXPECT_TRUE(m || !m.error().Message().empty());
    ++answered;
  };
  for (const auto& [reply, type] : valid) {
    // Proves that the undamaged reply is accepted; if it were refused early, the damaged copies
    // might never reach the record reader.
    ASSERT_TRUE(Parse(reply, kID, kName, type));
    for (std::size_t n = 0; n < reply.size(); ++n) {
      // Takes the first n bytes, from the empty reply up to one byte short of the whole.
      parse(Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(n)), type);
      Bytes flipped = reply;
      // Inverts all eight bits of one byte. A label length of 3 becomes 0xFC, which reads as a
      // compression pointer, and a small count or data length becomes far larger than the reply
      // can hold.
      flipped[n] ^= 0xFF;
      parse(flipped, type);
    }
  }
  // Guards against loops that quietly do nothing. Each byte of a reply yields two candidates, and
  // the first two replies, of 59 and 85 bytes, already give 288.
  EXPECT_GT(answered, 200);
}

}  // namespace
}  // namespace vantrel::core::dnsmsg
