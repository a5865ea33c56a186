/*
 * Asks each proxy a URL would go through whether it demands credentials, and regrades the URL's
 * result by what came back. Challenge walks the endpoints already listed in that result. For each
 * one, askProxy gets an answer from the caller's callback or makes an unasked one with a reason,
 * and challengeFinding turns it into a row of the report. The counts of refused, challenged and
 * silent proxies then choose the new status, and a result with none of these keeps the grade it
 * came with.
 */
#include <fmt/format.h>

#include "internal/base/peer_text.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/proxy/layer_parts.hpp"

namespace vantrel::core::proxy {
namespace {

constexpr std::int64_t proxyAuthenticationRequired = 407;

ChallengeAnswer notAsked(std::string detail, Unreached unreached = {}) {
  return ChallengeAnswer{.Asked = false, .Detail = std::move(detail), .Unreached = std::move(unreached)};
}

// The answer returned has either Asked set and a non-zero Status, or Asked unset and a Detail that
// is not empty; the summary and the caveats are built on that.
ChallengeAnswer askProxy(const base::Context& ctx, const Input& in, const Endpoint& e) {
  // The endpoint's own reason for being passed over is tested before the callback, so it is
  // reported even in a run that has no callback.
  if (!e.Skip.empty()) return notAsked(e.Skip);
  if (!in.Challenge) {
    return notAsked(
        "this run was given no way to ask a proxy whether it wants credentials, which is a gap in vantrel rather "
        "than anything about this machine");
  }
  ChallengeAnswer a = in.Challenge(ctx, ChallengeRequest{e.Address, e.Query, e.Authority});
  // Going through notAsked keeps just the detail and the kind of failure; a status or schemes set
  // on an unasked answer are dropped.
  if (!a.Asked) {
    return notAsked(a.Detail.empty() ? "vantrel did not ask this proxy and did not record why, which is a gap here "
                                       "rather than anything about this machine"
                                     : a.Detail,
                    a.Unreached);
  }
  if (a.Status == 0) {
    return notAsked(
        "vantrel asked this proxy and did not record what it answered, which is a gap here rather than anything "
        "about this machine");
  }
  return a;
}

std::vector<std::string> caveatsOfAnswer(const Endpoint& e, const ChallengeAnswer& a) {
  std::vector<std::string> caveats;
  if (!a.Asked) return caveats;
  // A 200, for example, gets this one caveat and returns, because the two below make sense only
  // for a demand.
  if (a.Status != proxyAuthenticationRequired) {
    caveats.emplace_back(
        "only a 407 answers whether a proxy wants credentials, and this code says something else - so what it means "
        "for this URL is outside what this run established");
    return caveats;
  }
  if (e.CarriedCredentials) {
    caveats.emplace_back(
        "the configuration naming this proxy carries a credential, which vantrel cut off where it read it and did "
        "not send - so this proxy may well accept the one this machine holds");
  }
  if (a.Schemes.empty()) {
    caveats.emplace_back(
        "this proxy demanded credentials without naming a single way of supplying them, so there is nothing here to "
        "say which kind it wants");
  }
  return caveats;
}

std::string summaryOfChallenge(const ChallengeAnswer& a, const Target& t) {
  if (!a.Asked) {
    return fmt::format("a proxy this machine would use for {} was not asked whether it wants credentials - {}",
                       describe(t), a.Detail);
  }
  if (a.Status == proxyAuthenticationRequired) {
    return fmt::format("a proxy {} goes through demands credentials before it will pass a request", describe(t));
  }
  return fmt::format("a proxy {} goes through answered {} when asked whether it wants credentials", describe(t),
                     a.Status);
}

// The schemes and realms are the proxy's to choose; together they are one
// field of the finding and are kept to what one field may hold, in order,
// with the ending on the last realm kept.
std::vector<report::ProxyAuthScheme> keptSchemes(const std::vector<report::ProxyAuthScheme>& offered) {
  std::vector<report::ProxyAuthScheme> kept;
  // left counts the bytes still free and dropped those cut away. With a limit of 4096, Basic and a
  // 3000-byte realm followed by Digest use 3011 bytes, so a second 3000-byte realm keeps 1085 and
  // drops 1915; a Negotiate after it adds 9 more.
  std::size_t left = base::kPeerTextLimit, dropped = 0;
  const auto take = [&left, &dropped](const std::string& text) {
    // After the first cut nothing more is taken, even if that cut ended short of left, so no kept
    // text can follow a gap.
    const std::string_view k = dropped > 0 ? std::string_view{} : base::CutAt(text, left);
    left -= k.size();
    dropped += text.size() - k.size();
    return std::string(k);
  };
  for (const report::ProxyAuthScheme& s : offered) {
    if (left == 0 || dropped > 0) {
      dropped += s.Scheme.size() + s.Realm.size();
      continue;
    }
    std::string scheme = take(s.Scheme);
    kept.push_back({std::move(scheme), take(s.Realm)});
  }
  // The first scheme is pushed before anything can be dropped, so back() has an element here. The
  // ending comes on top of the limit and is not counted in it.
  if (dropped > 0) kept.back().Realm += base::PeerTextEnding(dropped);
  return kept;
}

report::Finding challengeFinding(const Endpoint& e, const ChallengeAnswer& a, const Target& t) {
  report::ProxyChallenge body{.Endpoint = e.Address,
                              .NamedBy = e.NamedBy,
                              .Asked = a.Asked,
                              .Detail = a.Detail,
                              .CarriedCredentials = e.CarriedCredentials,
                              .Caveats = caveatsOfAnswer(e, a)};
  // A row for a proxy that was not asked leaves query, status and schemes unset, so it cannot be
  // taken for an answer.
  if (a.Asked) {
    body.Query = e.Query.String();
    body.Status = a.Status;
    body.Schemes = keptSchemes(a.Schemes);
  }
  report::Finding f{
      .Kind = report::FindingKind::ProxyChallenge, .Summary = summaryOfChallenge(a, t), .Source = report::Source::Detected};
  f.ProxyChallenge = std::move(body);
  return f;
}

std::string unreachedDetail(std::size_t count, std::string_view clause, std::string_view consequence) {
  if (count == 1) {
    return fmt::format("the proxy this URL goes through {}, {} - the row below says what happened", clause,
                       consequence);
  }
  return fmt::format("{} of the proxies this URL goes through {}, {} - the rows below say what happened", count,
                     clause, consequence);
}

std::string demandDetail(std::size_t challenged, bool carried) {
  std::string detail =
      challenged == 1
          ? "the proxy this URL goes through demands credentials before it will pass a request, and this run offered "
            "none - so whether this URL can be reached through it was not established"
          : fmt::format("{} of the proxies this URL goes through demands credentials before it will pass a request, "
                        "and this run offered none - so whether this URL can be reached through it was not established",
                        challenged);
  if (carried) {
    detail +=
        ", and the configuration naming it carries a credential vantrel cut off where it read it, so this machine "
        "may not be missing anything";
  }
  return detail;
}

}  // namespace

Result Challenge(const base::Context& ctx, const Input& in, Result asked) {
  if (asked.Endpoints.empty()) return asked;
  std::size_t refused = 0, silent = 0, challenged = 0;
  bool carried = false;
  if (!asked.Findings) asked.Findings.emplace();
  for (const Endpoint& e : asked.Endpoints) {
    const ChallengeAnswer a = askProxy(ctx, in, e);
    asked.Findings->push_back(challengeFinding(e, a, in.Target));
    if (a.Asked && a.Status == proxyAuthenticationRequired) {
      ++challenged;
      // A credential matters only at a proxy that demanded one; one carried for a proxy that
      // answered 200 does not change the detail.
      carried = carried || e.CarriedCredentials;
    } else if (a.Unreached == Unreached::Refused) {
      ++refused;
    } else if (a.Unreached == Unreached::Silent) {
      ++silent;
    }
  }
  // The order of these branches settles mixed results: one refused proxy outweighs a 407, and a
  // 407 outweighs a silent proxy. What lost out still shows in its own row.
  if (refused > 0) {
    asked.Status = status::Status::Fail;
    // Clears a reason left by the earlier grade, which would otherwise stand beside the new Fail.
    asked.Reason = {};
    asked.Detail = unreachedDetail(refused, "could not be connected to",
                                   "so a program set to use that proxy does not reach this URL through it");
  } else if (challenged > 0) {
    asked.Status = status::Status::Unknown;
    asked.Reason = status::Reason::CredentialsRequired;
    asked.Detail = demandDetail(challenged, carried);
  } else if (silent > 0) {
    asked.Status = status::Status::Unknown;
    asked.Reason = status::Reason::Timeout;
    asked.Detail = unreachedDetail(silent, "did not answer in the time this run allows",
                                   "so whether this URL can be reached through that proxy was not established");
  }
  return asked;
}

}  // namespace vantrel::core::proxy
