/*
 * Collects bytes from a stream until a blank line, then turns them into a status and a list of
 * headers. ReadResponseHead does the buffering and finds the blank line with headEnd;
 * ParseResponseHead sees only the bytes up to there, and what follows goes to the caller. The
 * parser walks a shrinking view line by line and fails at the first malformed one. It stores names
 * in lower case, which Values depends on for its comparison.
 */
#include "internal/adapter/http/response_head.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "internal/base/quote.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::http {
namespace {

// Bytes a header name never holds.
constexpr std::string_view kNotInNames = " \t\r";

// A carriage return inside a line is no line end: it becomes a blank, as
// HTTP asks of a recipient, so no kept value carries one.
std::string withoutBareCR(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "HTTP/x.y NNN" with an optional reason after a blank.
base::Result<int> statusOf(std::string_view line) {
  // The length test comes first because it guards the indexing after it. "HTTP/1.1 200" is exactly
  // 12 characters and passes without a reason; "HTTP/1.1 2000 OK" fails, since its character 12 is
  // '0' and not a blank.
  const bool shaped = line.size() >= 12 && line.starts_with("HTTP/") && isDigit(line[5]) &&
                      line[6] == '.' && isDigit(line[7]) && line[8] == ' ' && isDigit(line[9]) &&
                      isDigit(line[10]) && isDigit(line[11]) &&
                      (line.size() == 12 || line[12] == ' ');
  if (!shaped) return base::Fail(base::Errorf("malformed HTTP status line {}", base::Quote(line)));
  return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

// The end of the blank line that closes a head, or npos.
std::size_t headEnd(std::string_view bytes) {
  // In "A\r\n\r\nB" the first newline is at 2, CR and LF follow at 3 and 4, and the result is 5,
  // the index of 'B'.
  for (std::size_t at = bytes.find('\n'); at != std::string_view::npos;
       at = bytes.find('\n', at + 1)) {
    const std::size_t next = at + 1;
    if (next < bytes.size() && bytes[next] == '\n') return next + 1;
    if (next + 1 < bytes.size() && bytes[next] == '\r' && bytes[next + 1] == '\n') return next + 2;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> ResponseHead::Values(std::string_view name) const {
  const std::string want = base::AsciiLower(name);
  std::vector<std::string> values;
  for (const auto& [key, value] : Headers) {
    if (key == want) values.push_back(value);
  }
  return values;
}

base::Result<ResponseHead> ParseResponseHead(std::string_view head) {
  ResponseHead parsed;
  bool first = true;
  while (!head.empty()) {
    const std::size_t newline = head.find('\n');
    std::string_view line = head.substr(0, newline);
    // A last line without a newline uses up the rest, so the loop always ends.
    head.remove_prefix(newline == std::string_view::npos ? head.size() : newline + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (first) {
      auto status = statusOf(line);
      if (!status) return base::Fail(status.error());
      parsed.Status = *status;
      first = false;
      continue;
    }
    if (line.empty()) break;
    // Tested before the search for a colon, because a continuation may hold one and would then
    // pass for a header of its own.
    if (line.front() == ' ' || line.front() == '\t') {
      if (parsed.Headers.empty()) {
        return base::Fail(base::Errorf(
            "malformed HTTP header: a continuation line {} continues nothing", base::Quote(line)));
      }
      std::string& value = parsed.Headers.back().second;
      // An empty value takes the continuation without a blank in front.
      if (!value.empty()) value += ' ';
      value += withoutBareCR(base::TrimSpace(line));
      continue;
    }
    const std::size_t colon = line.find(':');
    const std::string_view name =
        colon == std::string_view::npos ? std::string_view{} : line.substr(0, colon);
    // A line without a colon has an empty name here and fails too, as does a blank between name
    // and colon.
    if (name.empty() || name.find_first_of(kNotInNames) != std::string_view::npos) {
      return base::Fail(base::Errorf("malformed HTTP header line {}", base::Quote(line)));
    }
    parsed.Headers.emplace_back(base::AsciiLower(name),
                                withoutBareCR(base::TrimSpace(line.substr(colon + 1))));
  }
  if (first) return base::Fail(base::Errorf("the HTTP response has no status line"));
  return parsed;
}

base::Result<ResponseHead> ReadResponseHead(const base::Context& ctx, dial::Stream& stream,
                                            std::size_t limit) {
  std::string dropped;
  return ReadResponseHead(ctx, stream, limit, dropped);
}

base::Result<ResponseHead> ReadResponseHead(const base::Context& ctx, dial::Stream& stream,
                                            std::size_t limit, std::string& rest) {
  std::string bytes;
  std::array<char, kReadBuffer> buffer{};
  while (bytes.size() < limit) {
    // Never asks for more than the limit has left, so no more than `limit` bytes are taken off the
    // stream.
    const std::size_t want = std::min(buffer.size(), limit - bytes.size());
    auto n = stream.Read(ctx, std::span(buffer.data(), want));
    if (!n) return base::Fail(n.error());
    if (*n == 0)
      return base::Fail(base::Errorf("the connection closed before the HTTP response head ended"));
    // A blank line may straddle two reads, so look back three bytes.
    const std::size_t from = bytes.size() < 3 ? 0 : bytes.size() - 3;
    bytes.append(buffer.data(), *n);
    if (const std::size_t end = headEnd(std::string_view(bytes).substr(from));
        end != std::string_view::npos) {
      // headEnd counts from the tail it was given, so `from` is added back. `rest` is set even if
      // the parse then fails, but stays untouched when no blank line is found.
      rest = bytes.substr(from + end);
      return ParseResponseHead(std::string_view(bytes).substr(0, from + end));
    }
  }
  return base::Fail(base::Errorf("the HTTP response head is longer than {} bytes", limit));
}

}  // namespace vantrel::adapter::http
