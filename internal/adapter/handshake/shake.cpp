/*
 * Builds the operation that dials one address, runs a TLS handshake over the connection and
 * returns what the server presented. A call goes through fixed stages: the address check,
 * dialling, Negotiate, then Read on the chain that came back; the first stage to fail decides the
 * error. OpenSSL is started before the TLS context is made, and all calls of one operation share
 * that context.
 */
#include "internal/adapter/dial/tcp.hpp"
#include "internal/adapter/handshake/chain.hpp"
#include "internal/adapter/handshake/client.hpp"
#include "internal/adapter/handshake/handshake.hpp"
#include "internal/adapter/tcp/tcp.hpp"
#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::adapter::handshake {

core::handshake::Shake Shake(dial::MayReach mayReach) {
  tool::certfacts::StartOpenSSL();
  base::Result<ClientContext> tls = NewClientContext();
  // A failed setup is not reported at this point: the Result is captured as it is, and a call that
  // passes the address check gets its error as EndedHere.
  return [mayReach = std::move(mayReach), tls = std::move(tls)](
             const base::Context& ctx, const std::string& address, int port,
             const std::string& serverName) -> base::Result<core::handshake::Presented> {
    if (!mayReach) return base::Fail(core::handshake::ErrRefusedByRule);
    auto place = tcp::Target(address, port);
    // mayReach refuses by returning an error, so a true value here means no.
    if (!place || mayReach(*place)) return base::Fail(core::handshake::ErrRefusedByRule);
    if (!tls) return base::Fail(core::handshake::EndedHereError(Bounded(tls.error().Message())));

    // The stream closes when it goes out of scope, whatever happened.
    auto stream = dial::DialTCP(ctx, *place);
    if (!stream) return base::Fail(core::handshake::NotOpenedError(tcp::Classify(stream.error()).Message()));
    // The descriptor still belongs to the stream, which has to stay open until Negotiate returns.
    auto negotiated = Negotiate(ctx, tls->get(), (*stream)->Fd(), serverName);
    if (!negotiated) return base::Fail(negotiated.error());
    auto chain = Read(negotiated->chain, serverName);
    if (!chain) return base::Fail(core::handshake::EndedHereError(Bounded(chain.error().Message())));
    core::handshake::Presented shown = std::move(negotiated->shown);
    shown.Chain = std::move(chain->certificates);
    shown.Name = chain->name;
    return shown;
  };
}

}  // namespace vantrel::adapter::handshake
