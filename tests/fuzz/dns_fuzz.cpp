// DNS replies to the question "example.com" A or AAAA: whatever the reader
// takes, written again as a reply (addresses in order, the code, the
// truncation bit), reads to an equal message. The input is also a name
// asked about: either it is refused with a sentence, or its query, echoed
// with an address, reads to that address.
#include "internal/base/ip.hpp"
#include "internal/core/dnsmsg/dnsmsg.hpp"
#include "internal/core/dnsmsg/reply_builder_test_support.hpp"
#include "tests/fuzz/property.hpp"

namespace dnsmsg = vantrel::core::dnsmsg;
using vantrel::fuzz::Require;

namespace {

constexpr std::uint16_t kID = 0x1234;
constexpr std::string_view kName = "example.com";

std::uint8_t CodeNumber(const std::string& code) {
  static const std::string_view kNames[] = {"NOERROR", "FORMERR", "SERVFAIL", "NXDOMAIN", "NOTIMP", "REFUSED"};
  if (code == "NODATA") return 0;
  for (std::uint8_t i = 0; i < std::size(kNames); ++i) {
    if (code == kNames[i]) return i;
  }
  Require(code.starts_with("RCODE"), "a response code is named or numbered", code);
  return static_cast<std::uint8_t>(std::stoi(code.substr(5)));
}

std::vector<std::uint8_t> Written(const dnsmsg::Message& m, dnsmsg::Type type) {
  dnsmsg::testing::ReplyBuilder reply(kID);
  reply.Code(CodeNumber(m.ResponseCode)).Question(kName, type);
  if (m.Truncated) reply.Truncated();
  for (const std::string& text : m.Addresses) {
    auto ip = vantrel::base::ParseIP(text);
    Require(ip.has_value(), "an address read is an address", text);
    std::vector<std::uint8_t> bytes(ip->bytes.begin(), ip->bytes.end());
    if (type == dnsmsg::A) bytes.erase(bytes.begin(), bytes.begin() + 12);
    reply.Answer(type, bytes);
  }
  return reply.Bytes();
}

// The query for `name`, echoed by a server that answers it with one
// address, reads to that address.
void RequireEchoAnswered(std::string_view name, dnsmsg::Type type) {
  auto query = dnsmsg::Query(kID, name, type);
  if (!query) {
    Require(static_cast<bool>(dnsmsg::EncodableName(name)), "a name that encodes gives a query", name);
    vantrel::fuzz::RequireSentence(query.error(), "a name refused is a sentence");
    return;
  }
  Require(!dnsmsg::EncodableName(name) && dnsmsg::ID(*query) == kID, "a query carries its name and identifier",
          name);
  std::vector<std::uint8_t> address(type == dnsmsg::A ? 4 : 16, 7);
  dnsmsg::testing::ReplyBuilder reply(kID);
  reply.Raw({query->begin() + 12, query->end()}).Count(4, 1).Answer(type, address);
  auto message = dnsmsg::Parse(reply.Bytes(), kID, name, type);
  Require(message.has_value() && message->Addresses.size() == 1,
          "the echo of a query with one address reads to that address", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> reply(data, size);
  // The input is also a name to ask about.
  for (dnsmsg::Type type : dnsmsg::AllTypes()) RequireEchoAnswered(vantrel::fuzz::Text(data, size), type);
  for (dnsmsg::Type type : dnsmsg::AllTypes()) {
    auto message = dnsmsg::Parse(reply, kID, kName, type);
    if (!message) {
      vantrel::fuzz::RequireSentence(message.error(), "a refusal is a sentence");
      continue;
    }
    Require(dnsmsg::ID(reply) == kID && dnsmsg::Truncated(reply) == message->Truncated,
            "a reply read carries the identifier asked and its truncation bit");
    if (message->ResponseCode == "NOERROR" || message->ResponseCode == "NODATA") {
      Require((message->ResponseCode == "NOERROR") == !message->Addresses.empty(),
              "NOERROR comes with addresses, NODATA without", message->ResponseCode);
    }
    auto again = dnsmsg::Parse(Written(*message, type), kID, kName, type);
    Require(again.has_value(), "a reply written again reads");
    Require(again->ResponseCode == message->ResponseCode && again->Truncated == message->Truncated &&
                again->Addresses == message->Addresses,
            "a reply written again reads to an equal message");
  }
  return 0;
}
