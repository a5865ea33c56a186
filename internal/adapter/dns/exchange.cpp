#include "internal/adapter/dns/exchange.hpp"

#include <array>
#include <string>

#include "internal/adapter/dial/guard.hpp"
#include "internal/adapter/dns/target.hpp"
#include "internal/base/quote.hpp"
#include "internal/core/dnsmsg/dnsmsg.hpp"

namespace vantrel::adapter::dns {
namespace {

base::Error Translate(const base::Error& err) {
  if (const auto* refusal = base::As<dial::Refusal>(err)) {
    return base::Error::Typed(
        fmt::format("{}: {}", core::resolve::ErrRefused, dial::Refused(refusal->address)), *refusal,
        core::resolve::ErrRefused);
  }
  if (base::Is(err, base::DeadlineExceeded)) {
    return base::Wrapf(core::resolve::ErrTimeout, "{}: {}", core::resolve::ErrTimeout, err);
  }
  return err;
}

base::Error TimedOutPast(const base::Error& err, int strays) {
  if (strays == 0) return err;
  return base::Wrapf(err,
                     "{}, and {} datagram(s) answering a different question arrived while waiting",
                     err, strays);
}

}  // namespace

core::resolve::Exchange Exchange(dial::Dialer dialer) {
  return [dialer = std::move(dialer)](
             const base::Context& ctx, const std::string& resolver,
             std::span<const std::uint8_t> query) -> base::Result<std::vector<std::uint8_t>> {
    auto place = Target(resolver);
    if (!place) {
      return base::Fail(base::Wrapf(place.error(),
                                    "{} is not an address this program can send a query to: {}",
                                    base::Quote(resolver), place.error()));
    }
    auto conn = dialer(ctx, *place);
    if (!conn) return base::Fail(Translate(conn.error()));
    const std::unique_ptr<dial::Stream>& stream = *conn;
    if (base::Error err =
            stream->Write(ctx, {reinterpret_cast<const char*>(query.data()), query.size()})) {
      return base::Fail(Translate(err));
    }
    const std::optional<std::uint16_t> asked = core::dnsmsg::ID(query);
    std::array<char, kAnswerLimit> buffer{};
    int strays = 0;
    while (true) {
      auto n = stream->Read(ctx, buffer);
      if (!n) return base::Fail(TimedOutPast(Translate(n.error()), strays));
      std::vector<std::uint8_t> reply(buffer.begin(),
                                      buffer.begin() + static_cast<std::ptrdiff_t>(*n));
      const std::optional<std::uint16_t> id = core::dnsmsg::ID(reply);
      if (id && id != asked) {
        ++strays;
        continue;
      }
      return reply;
    }
  };
}

}  // namespace vantrel::adapter::dns
