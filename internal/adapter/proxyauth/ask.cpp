/*
 * Asks a proxy whether it wants credentials and reports the status and the schemes it offers. Ask
 * returns a callable that first checks the permission rule, the request and the endpoint, in that
 * order, and only then lets question dial, send one request and read the response head. Every
 * failure comes back as an answer with a sentence, not as an error, and Unreached is filled in
 * only where the proxy refused or stayed silent.
 */
#include <fmt/format.h>

#include <cerrno>

#include "internal/adapter/dial/by_name.hpp"
#include "internal/adapter/dial/socket.hpp"
#include "internal/adapter/http/response_head.hpp"
#include "internal/adapter/proxyauth/proxyauth.hpp"

namespace vantrel::adapter::proxyauth {
namespace {

using core::proxy::ChallengeAnswer;
using core::proxy::ChallengeRequest;
using core::proxy::Unreached;

bool timedOut(const base::Error& err) {
  // A time-out can come from the context's deadline or from the operating system as ETIMEDOUT, and
  // both count as silence.
  if (base::Is(err, base::DeadlineExceeded)) return true;
  const auto* failure = base::As<dial::NetworkFailure>(err);
  return failure != nullptr && failure->error_number == ETIMEDOUT;
}

ChallengeAnswer notAsked(std::string detail, Unreached unreached = {}) {
  return ChallengeAnswer{.Detail = std::move(detail), .Unreached = std::move(unreached)};
}

// Once the run itself was stopped, a proxy that did not answer is neither
// refused nor silent: it was never given its time. A deadline of the run's
// that came before ours is still a time-out.
bool stopped(const base::Context& run) { return base::Is(run.Err(), base::Canceled); }

ChallengeAnswer question(const base::Context& run, const dial::Dialer& dial,
                         const ChallengeRequest& request, base::Duration perProxy) {
  // One limit covers dialling, writing and reading together: with 5 seconds, a dial that takes 4
  // leaves 1 for the rest. The scope has to outlive every use of ctx.
  base::CancelScope scope = base::WithTimeout(run, perProxy);
  const base::Context& ctx = scope.ctx();
  auto stream = dial(ctx, request.Endpoint);
  if (!stream) {
    Unreached unreached = timedOut(stream.error()) ? Unreached::Silent : Unreached::Refused;
    return notAsked("this proxy could not be reached: the dial failed",
                    stopped(run) ? Unreached{} : unreached);
  }
  const auto close = [&stream] { (*stream)->Close(); };
  // Write returns an error, so a true value means that sending failed.
  if ((*stream)->Write(ctx, requestLine(request.Query, request.Authority))) {
    close();
    return notAsked(
        "the question could not be put to this proxy: the connection opened and the request could not be sent");
  }
  auto head = http::ReadResponseHead(ctx, **stream);
  // Only the head is wanted, so the connection is closed before the result is looked at, on
  // success and failure alike. A tunnel that CONNECT opened is dropped unused.
  close();
  if (!head) {
    if (!timedOut(head.error())) {
      return notAsked("this proxy answered with something vantrel could not read as an HTTP response");
    }
    return notAsked(
        "this proxy accepted the connection and did not answer within the time this run allows",
        stopped(run) ? Unreached{} : Unreached::Silent);
  }
  return ChallengeAnswer{.Asked = true,
                         .Status = head->Status,
                         .Schemes = schemesOf(head->Values("Proxy-Authenticate"))};
}

}  // namespace

std::string requestLine(const core::proxy::Query& query, std::string_view authority) {
  // For the authority "example.com:443" this gives "CONNECT example.com:443 HTTP/1.1" with the
  // same value as Host. The other form names the target as an absolute URL, as a proxy expects.
  if (query == core::proxy::Query::Connect)
    return fmt::format("CONNECT {0} HTTP/1.1\r\nHost: {0}\r\n\r\n", authority);
  return fmt::format("HEAD http://{0}/ HTTP/1.1\r\nHost: {0}\r\nConnection: close\r\n\r\n",
                     authority);
}

core::proxy::ChallengeAsk Ask(dial::MayReach mayReach, base::Duration perProxy) {
  return [mayReach, perProxy, dial = dial::ByName(mayReach)](
             const base::Context& ctx, const ChallengeRequest& request) -> ChallengeAnswer {
    // This has to come before the rule is called further down, since an empty one cannot be asked.
    if (!mayReach) {
      return notAsked(
          "no permission rule was supplied, so no proxy was asked whether it wants credentials, which is a gap in vantrel rather than anything about this machine");
    }
    if (request.Endpoint.empty() || request.Authority.empty()) {
      return notAsked(
          "this run did not work out both which proxy to ask and which host and port to ask it about, which is a gap in vantrel rather than anything about this machine");
    }
    // The rule answers with an error when the endpoint is not allowed, so a true value means do
    // not ask.
    if (mayReach(request.Endpoint)) {
      return notAsked(
          "vantrel did not ask this proxy, because its address is not one of the places this run derived from the question it was asked");
    }
    return question(ctx, dial, request, perProxy);
  };
}

}  // namespace vantrel::adapter::proxyauth
