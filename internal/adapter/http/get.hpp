// One HTTP/1.1 GET over a dialler of our own, for fetching a small file:
// keep-alive off, no proxy, no compression, no credentials, redirects left
// to the caller (the head says where one points). https is spoken through
// VerifiedTLS.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "internal/adapter/dial/stream.hpp"
#include "internal/adapter/http/response_head.hpp"
#include "internal/base/context.hpp"
#include "internal/base/error.hpp"
#include "internal/base/url.hpp"

namespace vantrel::adapter::http {

// The network step that failed ("dial", "read", "write"), for a caller that
// names it; found with base::As. A refused dial, a TLS failure and a reply
// that is not HTTP carry none.
struct StepFailure {
  std::string op;
};

class Response {
 public:
  Response(ResponseHead head, std::unique_ptr<dial::Stream> stream, std::string rest)
      : head_(std::move(head)), stream_(std::move(stream)), pending_(std::move(rest)) {}
  ~Response() { Close(); }
  Response(Response&&) = default;
  Response& operator=(Response&&) = default;

  const ResponseHead& Head() const { return head_; }
  // The body as the head frames it (chunked, Content-Length or up to the
  // close), stopping once `most` bytes have arrived. Read once.
  base::Result<std::string> ReadBody(const base::Context& ctx, std::size_t most);
  void Close();

 private:
  base::Error Fill(const base::Context& ctx);
  base::Result<std::string> Take(const base::Context& ctx, std::size_t count, bool toClose);
  base::Result<std::string> Chunked(const base::Context& ctx, std::size_t most);
  base::Result<std::string> Line(const base::Context& ctx);

  ResponseHead head_;
  std::unique_ptr<dial::Stream> stream_;
  std::string pending_;  // read from the stream and not yet handed out
  bool ended_ = false;   // the stream said it has no more
};

// Connects to `address` ("host:port", as the dialler's guard will see it),
// sends a GET for `url` and reads the response head. The request names the
// URL's path and query, never its user information or fragment.
base::Result<Response> Get(const base::Context& ctx, const dial::Dialer& dial,
                           std::string_view address, const base::URL& url,
                           std::string_view userAgent);

}  // namespace vantrel::adapter::http
