/*
 * Fetches one URL over a connection of its own and reads the body by the framing its head
 * announces. Get dials, adds TLS for https, writes the request and passes the stream to a
 * Response, together with any body bytes that arrived with the head. ReadBody chooses the framing,
 * then Take and Line cut from the front of pending_, which Fill tops up from the stream. Because
 * they share that buffer, their calls must follow the order of the bytes on the wire, and the body
 * has to be read before Close.
 */
#include "internal/adapter/http/get.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include <fmt/format.h>

#include "internal/adapter/dial/guard.hpp"
#include "internal/adapter/dial/socket.hpp"
#include "internal/adapter/http/tls.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::http {
namespace {

// A chunk-size line longer than this is not one.
constexpr std::size_t kMaxLine = 4096;

// Network failures are named by their step; anything else (a refusal, the
// context's end, a TLS or protocol fault) stays as it is.
base::Error AtStep(base::Error err, std::string_view op) {
  if (!base::As<dial::NetworkFailure>(err)) return err;
  // The text is copied out first, since `err` is moved into the new error as its cause.
  std::string message = err.Message();
  return base::Error::Typed(std::move(message), StepFailure{std::string(op)}, std::move(err));
}

// Unlike AtStep, this marks every error except a refusal, whether or not it is a NetworkFailure.
base::Error DialFailure(base::Error err) {
  if (base::As<dial::Refusal>(err)) return err;
  std::string message = err.Message();
  return base::Error::Typed(std::move(message), StepFailure{"dial"}, std::move(err));
}

base::Result<std::string> RequestText(const base::URL& url, std::string_view userAgent) {
  std::string target = url.EscapedPath();
  // A request target cannot be empty: a URL with no path and the query x=1 asks for "/?x=1".
  // force_query keeps a lone "?".
  if (target.empty()) target = "/";
  if (!url.raw_query.empty() || url.force_query) target += "?" + url.raw_query;
  std::string_view host = url.host;
  // A host written with an empty port, "a.test:", is sent as "a.test".
  if (host.ends_with(':')) host.remove_suffix(1);
  // The parser refuses control characters; a request is never built from
  // text that could end a line early.
  constexpr std::string_view kBreaks("\r\n\0 \t", 5);
  if (target.find_first_of(kBreaks) != std::string::npos ||
      host.find_first_of(kBreaks) != std::string_view::npos) {
    return base::Fail(base::Errorf("{} cannot be written into an HTTP request", url.String()));
  }
  // With "Connection: close" the server ends the connection after its reply, which also marks the
  // end of a body that has no stated length.
  return fmt::format("GET {} HTTP/1.1\r\nHost: {}\r\nUser-Agent: {}\r\nConnection: close\r\n\r\n",
                     target, host, userAgent);
}

// The last coding of Transfer-Encoding is chunked.
bool IsChunked(const std::vector<std::string>& codings) {
  if (codings.empty()) return false;
  // Codings are listed in the order applied, over one header or several, so "gzip, chunked" yields
  // "chunked" here.
  std::string_view last = codings.back();
  if (const std::size_t comma = last.rfind(','); comma != std::string_view::npos) {
    last.remove_prefix(comma + 1);
  }
  return base::AsciiLower(base::TrimSpace(last)) == "chunked";
}

// Repeated headers must agree: "5" and "5" give 5, while "5" and "6", a sign, a list such as "5,
// 5" or a number too large for size_t is an error.
base::Result<std::size_t> ContentLength(const std::vector<std::string>& values) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string_view text = base::TrimSpace(values[i]);
    std::size_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        (i > 0 && n != length)) {
      return base::Fail(base::Errorf("the response gives a Content-Length that is not one number"));
    }
    length = n;
  }
  return length;
}

const base::Error errShortBody =
    base::Error::New("the connection closed before the whole response body arrived");

}  // namespace

// Dropping the stream makes a second call do nothing, and the same holds for a Response that was
// moved from.
void Response::Close() {
  if (stream_) stream_->Close();
  stream_.reset();
}

base::Error Response::Fill(const base::Context& ctx) {
  if (!stream_) return base::Errorf("the response was already closed");
  std::array<char, 16384> buffer{};
  auto n = stream_->Read(ctx, buffer);
  if (!n) return AtStep(n.error(), "read");
  // A read of zero bytes is the end of the stream; the loops in Take and Line stop on this flag.
  if (*n == 0) ended_ = true;
  pending_.append(buffer.data(), *n);
  return {};
}

// With 4 bytes left before the end and a `count` of 10, `toClose` returns the 4, and without it
// the result is errShortBody.
base::Result<std::string> Response::Take(const base::Context& ctx, std::size_t count, bool toClose) {
  while (pending_.size() < count && !ended_) {
    if (base::Error err = Fill(ctx)) return base::Fail(err);
  }
  if (pending_.size() < count && !toClose) return base::Fail(errShortBody);
  count = std::min(count, pending_.size());
  std::string taken = pending_.substr(0, count);
  pending_.erase(0, count);
  return taken;
}

base::Result<std::string> Response::Line(const base::Context& ctx) {
  std::size_t newline = pending_.find('\n');
  // Gives up once more than kMaxLine bytes are held with no newline among them, so a peer cannot
  // make the buffer grow forever.
  while (newline == std::string::npos && !ended_ && pending_.size() <= kMaxLine) {
    if (base::Error err = Fill(ctx)) return base::Fail(err);
    newline = pending_.find('\n');
  }
  if (newline == std::string::npos) {
    return base::Fail(ended_ ? errShortBody : base::Errorf("a chunk of the response body is malformed"));
  }
  std::string line = pending_.substr(0, newline);
  pending_.erase(0, newline + 1);
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

// "5;x=1\r\nhello\r\n0\r\n\r\n" gives "hello": the extension after ';' is ignored, sizes are
// hexadecimal, and size 0 ends the body. Trailers stay unread, as the connection is not used
// again.
base::Result<std::string> Response::Chunked(const base::Context& ctx, std::size_t most) {
  std::string body;
  while (body.size() < most) {
    auto line = Line(ctx);
    if (!line) return base::Fail(line.error());
    const std::string_view digits = base::TrimSpace(std::string_view(*line).substr(0, line->find(';')));
    std::size_t size = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
      return base::Fail(base::Errorf("a chunk of the response body is malformed"));
    }
    if (size == 0) break;
    // Capped by the room left, not by the size the peer claims: with `most` 10, 8 bytes held and a
    // chunk of 100, only 2 are taken and the loop ends.
    auto data = Take(ctx, std::min(size, most - body.size()), false);
    if (!data) return base::Fail(data.error());
    body += *data;
    if (body.size() == most) break;
    auto ending = Line(ctx);
    if (!ending) return base::Fail(ending.error());
    if (!ending->empty()) return base::Fail(base::Errorf("a chunk of the response body is malformed"));
  }
  return body;
}

base::Result<std::string> Response::ReadBody(const base::Context& ctx, std::size_t most) {
  const auto codings = head_.Values("Transfer-Encoding");
  // Transfer-Encoding outranks Content-Length. A coding other than chunked gives no length, so
  // such a body runs to the close.
  if (IsChunked(codings)) return Chunked(ctx, most);
  const auto lengths = head_.Values("Content-Length");
  if (!codings.empty() || lengths.empty()) return Take(ctx, most, true);
  auto length = ContentLength(lengths);
  if (!length) return base::Fail(length.error());
  if (*length > most) return Take(ctx, most, false);
  return Take(ctx, *length, false);
}

base::Result<Response> Get(const base::Context& ctx, const dial::Dialer& dial,
                           std::string_view address, const base::URL& url,
                           std::string_view userAgent) {
  auto request = RequestText(url, userAgent);
  if (!request) return base::Fail(request.error());
  auto stream = dial(ctx, address);
  if (!stream) return base::Fail(DialFailure(stream.error()));
  if (url.scheme == "https") {
    // VerifiedTLS takes the raw stream over and closes it when it fails, so there is nothing left
    // to close here.
    stream = VerifiedTLS(ctx, std::move(*stream), url.Hostname());
    if (!stream) return base::Fail(stream.error());
  }
  if (base::Error err = (*stream)->Write(ctx, *request)) {
    (*stream)->Close();
    return base::Fail(AtStep(err, "write"));
  }
  std::string rest;
  auto head = ReadResponseHead(ctx, **stream, kMaxHead, rest);
  if (!head) {
    (*stream)->Close();
    return base::Fail(AtStep(head.error(), "read"));
  }
  return Response(std::move(*head), std::move(*stream), std::move(rest));
}

}  // namespace vantrel::adapter::http
