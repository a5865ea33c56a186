/*
 * Sends one query as a datagram and waits for the reply that belongs to it. Exchange resolves the
 * resolver text to a place, dials, writes, and then reads until an identifier fits. A truncated
 * reply leads to OverTCP, which dials the same place and frames the messages by length. Translate
 * maps dial and deadline errors of the datagram leg onto the resolve package's errors. One context
 * bounds all of these steps.
 */
#include "internal/adapter/dns/exchange.hpp"

#include <array>
#include <string>

#include "internal/adapter/dial/guard.hpp"
#include "internal/adapter/dial/tcp.hpp"
#include "internal/adapter/dns/socket.hpp"
#include "internal/adapter/dns/target.hpp"
#include "internal/base/quote.hpp"
#include "internal/core/dnsmsg/dnsmsg.hpp"

namespace vantrel::adapter::dns {
namespace {

base::Error Translate(const base::Error& err) {
  if (const auto* refusal = base::As<dial::Refusal>(err)) {
    // The new error carries the Refusal as its typed value and ErrRefused as its cause, so callers
    // can find either one.
    return base::Error::Typed(
        fmt::format("{}: {}", core::resolve::ErrRefused, dial::Refused(refusal->address)), *refusal,
        core::resolve::ErrRefused);
  }
  if (base::Is(err, base::DeadlineExceeded)) {
    return base::Wrapf(core::resolve::ErrTimeout, "{}: {}", core::resolve::ErrTimeout, err);
  }
  // Other errors pass unchanged, which keeps a NetworkFailure and its errno within reach of the
  // caller.
  return err;
}

base::Error TimedOutPast(const base::Error& err, int strays) {
  // The count tells a silent resolver from one whose datagrams came but did not match.
  if (strays == 0) return err;
  return base::Wrapf(err,
                     "{}, and {} datagram(s) answering a different question arrived while waiting",
                     err, strays);
}

// Exactly `size` bytes of the stream, or an error; an early end is one.
base::Result<std::vector<std::uint8_t>> ReadExactly(const base::Context& ctx, dial::Stream& stream,
                                                    std::size_t size) {
  std::vector<std::uint8_t> out(size);
  std::size_t got = 0;
  // A stream may hand over fewer bytes than asked for, so reads continue where the last one
  // stopped. A size of 0 returns at once without reading.
  while (got < size) {
    auto n = stream.Read(ctx, {reinterpret_cast<char*>(out.data() + got), size - got});
    if (!n) return base::Fail(n.error());
    if (*n == 0) {
      return base::Fail(base::Errorf("the resolver closed the connection after {} of {} bytes", got, size));
    }
    got += *n;
  }
  return out;
}

// The query again over TCP, each message behind its two-byte length.
base::Result<std::vector<std::uint8_t>> OverTCP(const base::Context& ctx, const dial::Dialer& streams,
                                                const std::string& place, std::span<const std::uint8_t> query) {
  if (!streams) return base::Fail(base::Error::New("no way to ask over TCP was supplied"));
  auto conn = streams(ctx, place);
  if (!conn) return base::Fail(conn.error());
  dial::Stream& stream = **conn;
  // The length goes high byte first: a query of 300 bytes is preceded by 1 and 44, as 1 * 256 + 44
  // = 300.
  std::string framed{static_cast<char>(query.size() >> 8), static_cast<char>(query.size() & 0xFF)};
  framed.append(reinterpret_cast<const char*>(query.data()), query.size());
  if (base::Error err = stream.Write(ctx, framed)) return base::Fail(err);
  auto head = ReadExactly(ctx, stream, 2);
  if (!head) return head;
  auto reply = ReadExactly(ctx, stream, static_cast<std::size_t>((*head)[0] << 8 | (*head)[1]));
  // A new connection should carry just this answer, so a different identifier is an error here,
  // not a stray to skip.
  if (reply && core::dnsmsg::ID(*reply) != core::dnsmsg::ID(query)) {
    return base::Fail(base::Error::New("the reply over TCP carries another query's identifier"));
  }
  return reply;
}

}  // namespace

core::resolve::Exchange Exchange(dial::Dialer datagrams, dial::Dialer streams) {
  return [dialer = std::move(datagrams), streams = std::move(streams)](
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
    // Read from the query itself, so the caller's choice of identifier is the one matched.
    const std::optional<std::uint16_t> asked = core::dnsmsg::ID(query);
    std::array<char, kAnswerLimit> buffer{};
    int strays = 0;
    while (true) {
      auto n = stream->Read(ctx, buffer);
      // Strays do not extend the wait, since every read uses the same context; its deadline is
      // what ends a flood of them.
      if (!n) return base::Fail(TimedOutPast(Translate(n.error()), strays));
      std::vector<std::uint8_t> reply(buffer.begin(),
                                      buffer.begin() + static_cast<std::ptrdiff_t>(*n));
      const std::optional<std::uint16_t> id = core::dnsmsg::ID(reply);
      // A datagram too short to yield an identifier is not counted as a stray; it goes on to the
      // truncation check.
      if (id && id != asked) {
        ++strays;
        continue;
      }
      if (!core::dnsmsg::Truncated(reply)) return reply;
      stream->Close();
      auto whole = OverTCP(ctx, streams, *place, query);
      // An error from the TCP attempt is dropped here, so the caller learns of it only by finding
      // the reply still marked truncated.
      return whole ? std::move(*whole) : reply;
    }
  };
}

core::resolve::Exchange GuardedExchange(std::shared_ptr<const core::allowed::Targets> allowed) {
  // Both dialers share one set, so a place permitted for datagrams is permitted for the TCP repeat
  // as well.
  return Exchange(dial::Guarded(Socket, allowed), dial::Guarded(dial::DialTCP, allowed));
}

}  // namespace vantrel::adapter::dns
