/*
 * Fetches a proxy script over HTTP and hands its text to an evaluator, turning each failure on the
 * way into a sentence a person can read. Fetch builds a function that, per call, checks the URL,
 * dials under the permission rule, sends one GET and reads the body. Resolver joins such a
 * function to an evaluator and a fixed target, so its caller supplies just a context and a script
 * URL.
 */
#include "internal/adapter/pac/fetch.hpp"

#include <fmt/format.h>

#include "internal/adapter/dial/by_name.hpp"
#include "internal/adapter/http/get.hpp"
#include "internal/base/url.hpp"

namespace vantrel::adapter::pac {

const base::Error ErrRedirectRefused = base::Error::New(
    "the server answered with a redirect, and vantrel does not follow one to fetch an automatic configuration script");

namespace {

constexpr std::string_view kUserAgent = "vantrel";

// The context first: a step that failed because the run ended says so.
base::Error failedFetch(const base::Context& ctx, const base::Error& err) {
  // Both context checks come before the error's own type, since a step cut short by the deadline
  // also looks like a failed step.
  if (base::Is(ctx.Err(), base::DeadlineExceeded)) {
    return base::Error::Wrap("fetching the automatic configuration script ran past the time this run allows", err);
  }
  if (base::Is(ctx.Err(), base::Canceled)) {
    return base::Error::Wrap("fetching the automatic configuration script stopped when the run did", err);
  }
  if (const auto* step = base::As<http::StepFailure>(err)) {
    return base::Error::Wrap(
        fmt::format("the automatic configuration script could not be fetched: the {} failed", step->op), err);
  }
  return base::Error::Wrap("the automatic configuration script could not be fetched", err);
}

bool IsRedirect(const http::ResponseHead& head) {
  switch (head.Status) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
      // A redirect status without a Location is not counted here, so a bare 302 falls through to
      // the "answered 302 rather than 200" sentence.
      return !head.Values("Location").empty();
    default:
      return false;
  }
}

base::Result<std::string> FetchOnce(const base::Context& ctx, const dial::Dialer& dial,
                                    const std::string& rawURL, std::size_t limit) {
  auto place = Target(rawURL);
  if (!place) return base::Fail(place.error());
  auto url = base::ParseURL(rawURL);
  if (!url) {
    return base::Fail(base::Wrapf(url.error(), "an automatic configuration script could not be asked for: {}", url.error()));
  }
  auto response = http::Get(ctx, dial, *place, *url, kUserAgent);
  if (!response) return base::Fail(failedFetch(ctx, response.error()));
  const int status = response->Head().Status;
  if (IsRedirect(response->Head())) return base::Fail(ErrRedirectRefused);
  if (status != 200) {
    return base::Fail(base::Errorf("the server answered {} rather than 200, so there was no script to read", status));
  }
  // A body over the limit is still a success here: with a limit of 10, a 64-byte body comes back
  // as 11 bytes, and refusing it is left to the evaluator.
  auto body = response->ReadBody(ctx, limit + 1);
  if (!body) return base::Fail(failedFetch(ctx, body.error()));
  return body;
}

}  // namespace

Fetcher Fetch(dial::MayReach mayReach, std::size_t limit) {
  return [mayReach, limit](const base::Context& ctx, const std::string& url) -> base::Result<std::string> {
    // Checked on every call rather than when the function is built, so a missing rule surfaces as
    // an ordinary fetch error before anything is dialed.
    if (!mayReach) {
      return base::Fail(base::Error::New("no permission rule was supplied, so no automatic configuration script could be fetched"));
    }
    return FetchOnce(ctx, dial::ByName(mayReach), url, limit);
  };
}

core::proxy::Evaluate Resolver(Fetcher fetch, std::shared_ptr<const Evaluator> evaluator,
                               std::string targetURL, std::string targetHost) {
  // The closure owns its copies and a share of the evaluator, so it may outlive the caller's
  // arguments. The evaluator must not be null; a missing fetcher is handled below.
  return [fetch = std::move(fetch), evaluator = std::move(evaluator), targetURL = std::move(targetURL),
          targetHost = std::move(targetHost)](const base::Context& ctx, const std::string& scriptURL) {
    core::proxy::ScriptAnswer answer;
    if (!fetch) {
      answer.Detail =
          "this build has no way to fetch an automatic configuration script, which is a gap in vantrel rather than anything about this machine";
      return answer;
    }
    auto script = fetch(ctx, scriptURL);
    if (!script) {
      answer.Detail = script.error().Message();
      return answer;
    }
    // Set once the text is in hand, so a false value tells a fetch problem, explained in Detail,
    // from an evaluation that went badly.
    answer.Fetched = true;
    answer.Result = evaluator->Evaluate(ctx, *script, targetURL, targetHost);
    return answer;
  };
}

}  // namespace vantrel::adapter::pac
