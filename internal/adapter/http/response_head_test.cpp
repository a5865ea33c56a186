/*
 * Tests the head parser on complete strings and the reader on a scripted stream. The table tests
 * state for each input either the expected result or that it must fail. Trickle stands in for the
 * network: it controls how the bytes are split over reads and records how much was asked for and
 * taken, so the reader's limits can be checked as well as its result.
 */
#include "internal/adapter/http/response_head.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantrel::adapter::http {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

TEST(ParseResponseHead, ReadsStatusAndHeaders) {
  struct Case {
    std::string head;
    int status;  // 0: malformed
    Headers headers;
  };
  // The third head fails because its first header line starts with blanks and so continues
  // nothing; "HTTP/11 200 OK" fails because character 6 is not a dot.
  const std::vector<Case> cases = {
      {"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n\r\n",
       407,
       {{"proxy-authenticate", "Basic realm=\"x\""}}},
      {"HTTP/1.0 200\r\n\r\n", 200, {}},
      {"HTTP/1.1 200 OK\n  Server:  tiny \nX-A: 1\n\n", 0, {}},
      {"HTTP/1.1 200 OK\nServer:  tiny \nX-A:\n\n", 200, {{"server", "tiny"}, {"x-a", ""}}},
      {"HTTP/1.1 407 x\r\nPROXY-Authenticate: Negotiate\r\n\tabc=\r\nproxy-authenticate: Basic\r\n\r\n",
       407,
       {{"proxy-authenticate", "Negotiate abc="}, {"proxy-authenticate", "Basic"}}},
      {"HTTP/1.1 20 OK\r\n\r\n", 0, {}},
      {"HTTP/1.1 2000 OK\r\n\r\n", 0, {}},
      {"HTTP/11 200 OK\r\n\r\n", 0, {}},
      {"SSH-2.0-OpenSSH_9.2\r\n\r\n", 0, {}},
      {"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", 0, {}},
      {"HTTP/1.1 200 OK\r\nBad Name: x\r\n\r\n", 0, {}},
  };
  for (const Case& c : cases) {
    auto head = ParseResponseHead(c.head);
    // Stops the test on a mismatch, as reading the value of a failed result would be invalid.
    ASSERT_EQ(head.has_value(), c.status != 0) << c.head;
    if (!head) continue;
    EXPECT_EQ(head->Status, c.status) << c.head;
    EXPECT_EQ(head->Headers, c.headers) << c.head;
  }
}

// Found by the fuzzer: a carriage return that ends no line stayed in a
// value, which a report then carried as a line break.
TEST(ParseResponseHead, ACarriageReturnInsideALineIsABlank) {
  // The CR after "Negotiate" becomes a blank next to the one already there, hence two blanks in
  // the expected value; the continuation is joined with one.
  auto head = ParseResponseHead(
      "HTTP/1.1 407 x\r\nProxy-Authenticate: Negotiate\r rP\r\n\tmore\rtoo\r\n\r\n");
  ASSERT_TRUE(head.has_value()) << head.error().Message();
  EXPECT_EQ(head->Headers, (Headers{{"proxy-authenticate", "Negotiate  rP more too"}}));
  // In a name the CR is refused and not replaced.
  EXPECT_FALSE(ParseResponseHead("HTTP/1.1 200 OK\r\nX\rY: 1\r\n\r\n").has_value());
}

TEST(ResponseHead, ValuesIgnoreCaseAndKeepOrder) {
  auto head = ParseResponseHead(
      "HTTP/1.1 407 x\r\nProxy-Authenticate: A\r\nVia: p\r\nPROXY-AUTHENTICATE: B\r\n\r\n");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->Values("Proxy-Authenticate"), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(head->Values("Server").empty());
}

// Hands out its bytes a few at a time, then the end of the stream.
class Trickle final : public dial::Stream {
 public:
  Trickle(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  // Gives the smallest of the step, the buffer and what remains; once all is handed out that is 0,
  // which readers take as the end.
  base::Result<std::size_t> Read(const base::Context&, std::span<char> buffer) override {
    largest = std::max(largest, buffer.size());
    const std::size_t n = std::min({step_, buffer.size(), bytes_.size() - at_});
    std::copy_n(bytes_.data() + at_, n, buffer.data());
    at_ += n;
    consumed += n;
    return n;
  }
  base::Error Write(const base::Context&, std::string_view) override { return {}; }
  void Close() override {}
  int Fd() const override { return -1; }

  std::size_t largest = 0;
  std::size_t consumed = 0;

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t at_ = 0;
};

TEST(ReadResponseHead, StopsAtTheBlankLineOrTheLimit) {
  const std::string head = "HTTP/1.1 200 OK\r\nX-A: 1\r\n\r\n";
  // The padding alone is kMaxHead long, so the limit is reached before this line ends.
  const std::string filler = "X-Pad: " + std::string(kMaxHead, 'p') + "\r\n";
  struct Case {
    std::string bytes;
    std::size_t step;
    bool ok;
  };
  const std::vector<Case> cases = {
      {head + "body that is never read", 1, true},  // the blank line split over reads
      {head, 2, true},
      {head, kMaxHead, true},
      {"HTTP/1.1 200 OK\r\n" + filler + "\r\n", kMaxHead * 2, false},
      {"HTTP/1.1 200 OK\r\nX-A: 1\r\n", 5, false},  // ends before the blank line
      {"", 5, false},
  };
  for (const Case& c : cases) {
    // A step of kMaxHead * 2 leaves the reader's buffer as the only bound: 4096 bytes a read, so
    // 16 reads reach the limit of 65536.
    Trickle stream(c.bytes, c.step);
    auto got = ReadResponseHead(base::Context::Background(), stream);
    // The input is cut to 40 characters to keep the padded head out of a failure message.
    EXPECT_EQ(got.has_value(), c.ok) << c.bytes.substr(0, 40) << " step " << c.step;
    EXPECT_LE(stream.largest, kReadBuffer);
    // Holds for the oversized head too: the reader must stop at the limit, not one buffer past it.
    EXPECT_LE(stream.consumed, kMaxHead);
    if (got) {
      EXPECT_EQ(got->Values("x-a"), std::vector<std::string>{"1"});
    }
  }
}

}  // namespace
}  // namespace vantrel::adapter::http
