/*
 * Reads the time claims iat, nbf and exp and judges them against the current time. ReadTimes keeps
 * a Moment for each claim that is present, with `ok` telling whether NumericDate could make a time
 * of it. TimeChecks later runs the single checks over that list and gathers those that have
 * something to say. All of them use d.now, so they agree on one moment.
 */
#include <fmt/format.h>

#include <cmath>

#include "internal/base/parse_float.hpp"
#include "internal/tool/jwt/token.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::jwt {
namespace {

using core::status::Status;

// Both ends are allowed. Whole numbers of this size are exact in a double, so comparing with them
// loses nothing.
constexpr double kFirstSecond = -62135596800;  // 0001-01-01T00:00:00Z
constexpr double kLastSecond = 253402300799;   // 9999-12-31T23:59:59Z
constexpr std::int64_t kNano = 1'000'000'000;

// Also returns a claim that is present but unreadable, which lets expiryCheck tell that case from
// a missing one. The pointer leads into `times` and lasts only while that vector is unchanged.
const Moment* find(const std::vector<Moment>& times, std::string_view claim) {
  for (const Moment& m : times) {
    if (m.claim == claim) return &m;
  }
  return nullptr;
}

// Treats an unreadable claim like a missing one, for the checks that have nothing to say about
// either.
const Moment* time(const std::vector<Moment>& times, std::string_view claim) {
  const Moment* m = find(times, claim);
  return m != nullptr && m->ok ? m : nullptr;
}

std::optional<spec::Check> expiryCheck(const Decoded& d) {
  const Moment* exp = find(d.times, "exp");
  if (exp == nullptr) {
    return spec::Check{"expiry", Status::Warn,
                       "The token has no expiry (exp), so nothing in it stops it being accepted for ever."};
  }
  if (!exp->ok) return std::nullopt;  // the times check speaks for it
  // A token whose exp equals now is already expired: with exp at 100 it passes at 99 and fails at
  // 100.
  if (d.now.Before(exp->at)) {
    return spec::Check{"expiry", Status::Pass,
                       fmt::format("Valid for {} more, until {}.", prose::Span(d.now, exp->at),
                                   prose::Clock(exp->at))};
  }
  return spec::Check{"expiry", Status::Fail,
                     fmt::format("Expired {} ago, at {} - from that moment on it must not be accepted (RFC 7519 section 4.1.4).",
                                 prose::Span(d.now, exp->at), prose::Clock(exp->at))};
}

std::optional<spec::Check> notBeforeCheck(const Decoded& d) {
  const Moment* nbf = time(d.times, "nbf");
  if (nbf == nullptr) return std::nullopt;
  // The start is inclusive, so at the very moment of nbf the token counts as valid.
  if (d.now.Before(nbf->at)) {
    return spec::Check{
        "not_before", Status::Fail,
        fmt::format("Not valid yet - for {} more, until {} (RFC 7519 section 4.1.5).",
                    prose::Span(d.now, nbf->at), prose::Clock(nbf->at))};
  }
  return spec::Check{"not_before", Status::Pass,
                     fmt::format("Valid since {}.", prose::Clock(nbf->at))};
}

std::optional<spec::Check> issuedCheck(const Decoded& d) {
  const Moment* iat = time(d.times, "iat");
  // Only a time after now is reported; an iat equal to now or in the past gives no check.
  if (iat == nullptr || !iat->at.After(d.now)) return std::nullopt;
  return spec::Check{"issued_at", Status::Warn,
                     fmt::format("Issued {} from now, at {} - the clock of whoever issued it, or of this machine, is wrong.",
                                 prose::Span(d.now, iat->at), prose::Clock(iat->at))};
}

std::optional<spec::Check> orderCheck(const Decoded& d) {
  const Moment* exp = time(d.times, "exp");
  if (exp == nullptr) return std::nullopt;
  const Moment* earlier = nullptr;
  for (std::string_view claim : {"nbf", "iat"}) {
    const Moment* m = time(d.times, claim);
    // Equality counts too: exp 100 with nbf 100 leaves no moment between them. nbf is tried first,
    // and only the first claim that clashes is named.
    if (m != nullptr && !exp->at.After(m->at)) {
      earlier = m;
      break;
    }
  }
  if (earlier == nullptr) return std::nullopt;
  return spec::Check{"time_order", Status::Warn,
                     fmt::format("It expires ({}) no later than its {} ({}), so there was never a moment it could be accepted.",
                                 prose::Clock(exp->at), earlier->claim, prose::Clock(earlier->at))};
}

std::optional<spec::Check> notATimeCheck(const Decoded& d) {
  std::vector<std::string> names;
  for (const Moment& m : d.times) {
    if (!m.ok) names.push_back(m.claim);
  }
  if (names.empty()) return std::nullopt;
  return spec::Check{"times", Status::Warn,
                     fmt::format("{}: not a number of seconds since 1970 between the years 1 and 9999 (RFC 7519 section 2), so not read as a time.",
                                 prose::List(names))};
}

}  // namespace

std::optional<base::Instant> NumericDate(std::string_view text) {
  auto v = base::ParseFloat(text);
  // Written as a negated range so that NaN, which fails every comparison, is refused as well. It
  // also has to come before the cast, since converting a double outside the range of int64 is
  // undefined.
  if (!v || !(*v >= kFirstSecond && *v <= kLastSecond)) return std::nullopt;
  std::int64_t seconds = static_cast<std::int64_t>(std::trunc(*v));
  // trunc cuts towards zero, so the fraction has the sign of the value. Rounding can reach a full
  // second: 0.9999999999 becomes 1000000000 nanoseconds.
  std::int64_t nanos = std::llround((*v - std::trunc(*v)) * 1e9);
  // A fraction that rounds to a whole second carries; a negative one borrows.
  seconds += nanos / kNano;
  nanos %= kNano;
  // Nanoseconds must end up from 0 to 999999999. For -1.25 the steps give -1 and -250000000, which
  // become -2 and 750000000, the same time.
  if (nanos < 0) {
    seconds -= 1;
    nanos += kNano;
  }
  return base::Instant::FromUnix(seconds, static_cast<std::int32_t>(nanos));
}

// The order of kClaims is the order of the result. A claim of the wrong kind or out of range is
// kept with ok false, so that notATimeCheck can name it.
std::vector<Moment> ReadTimes(const jsontext::Value& claims) {
  static const std::pair<const char*, const char*> kClaims[] = {
      {"iat", "Issued"}, {"nbf", "Not before"}, {"exp", "Expires"}};
  std::vector<Moment> times;
  for (const auto& [claim, label] : kClaims) {
    const jsontext::Value* v = claims.Get(claim);
    if (v == nullptr) continue;
    Moment m{.claim = claim, .label = label, .kind = v->Kind};
    if (v->Kind == jsontext::Kind::Number) {
      if (auto at = NumericDate(v->Text)) {
        m.at = *at;
        m.ok = true;
      }
    }
    times.push_back(std::move(m));
  }
  return times;
}

std::vector<spec::Check> TimeChecks(const Decoded& d) {
  std::vector<spec::Check> checks;
  // Claims that were never read, as in an encrypted, nested or detached payload, must not be
  // reported as lacking an expiry.
  if (!d.payload.isClaims) return checks;
  // Elements of an initializer list are const, so `check` is a copy, which can then be moved from.
  for (auto check :
       {expiryCheck(d), notBeforeCheck(d), issuedCheck(d), orderCheck(d), notATimeCheck(d)}) {
    if (check) checks.push_back(std::move(*check));
  }
  return checks;
}

}  // namespace vantrel::tool::jwt
