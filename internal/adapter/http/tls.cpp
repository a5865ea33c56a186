/*
 * Puts client-side TLS over a connected stream and returns the result as another stream.
 * VerifiedTLS prepares a context, binds an SSL object to the raw descriptor, sets the identity the
 * certificate must match and runs the handshake; the TLSStream it returns owns both objects. When
 * OpenSSL reports that the socket is not ready, the code waits in dial::WaitReady, under the
 * caller's context, and repeats the call. The error queue and errno outlive a call, so both are
 * cleared before every connect, read or write, or an old entry could be taken for the new failure.
 */
#include "internal/adapter/http/tls.hpp"

#include <poll.h>

#include <cerrno>

#include <string>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "internal/adapter/dial/socket.hpp"
#include "internal/adapter/dial/wait.hpp"
#include "internal/adapter/file/errors.hpp"
#include "internal/base/ip.hpp"
#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::adapter::http {
namespace {

using tool::certfacts::TakeOpenSSLError;

struct SSLFree {
  void operator()(SSL* ssl) const { SSL_free(ssl); }
  void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};

// Data passes between OpenSSL and the descriptor directly; raw_ is kept to own that descriptor and
// to close it.
class TLSStream final : public dial::Stream {
 public:
  TLSStream(std::unique_ptr<dial::Stream> raw, std::unique_ptr<SSL, SSLFree> ssl, std::string host)
      : raw_(std::move(raw)), ssl_(std::move(ssl)), host_(std::move(host)) {}
  ~TLSStream() override { Close(); }

  base::Result<std::size_t> Read(const base::Context& ctx, std::span<char> buffer) override {
    while (true) {
      if (!ssl_) return base::Fail(base::Errorf("read tls {}: the connection is already closed", host_));
      ERR_clear_error();
      errno = 0;
      std::size_t n = 0;
      if (SSL_read_ex(ssl_.get(), buffer.data(), buffer.size(), &n) == 1) return n;
      // SSL_read_ex returns 0 on any failure, so that is the result SSL_get_error is given.
      const int code = SSL_get_error(ssl_.get(), 0);
      // The peer has ended the TLS session, which callers see as the usual zero-byte end of a
      // stream.
      if (code == SSL_ERROR_ZERO_RETURN) return 0;
      if (base::Error err = Retry(ctx, code, "read")) return base::Fail(err);
    }
  }

  // `data` moves on only after a success, so a retry repeats the same pointer and length, as
  // OpenSSL requires of a pending write.
  base::Error Write(const base::Context& ctx, std::string_view data) override {
    while (!data.empty()) {
      if (!ssl_) return base::Errorf("write tls {}: the connection is already closed", host_);
      ERR_clear_error();
      errno = 0;
      std::size_t n = 0;
      if (SSL_write_ex(ssl_.get(), data.data(), data.size(), &n) == 1) {
        data.remove_prefix(n);
        continue;
      }
      if (base::Error err = Retry(ctx, SSL_get_error(ssl_.get(), 0), "write")) return err;
    }
    return {};
  }

  void Close() override {
    // The SSL object goes before the descriptor it uses. The destructor calls Close again, so
    // raw_->Close() must bear being called twice.
    ssl_.reset();
    if (raw_) raw_->Close();
  }

  int Fd() const override { return raw_ ? raw_->Fd() : -1; }

 private:
  // Nothing when the call may be tried again once the socket is ready.
  base::Error Retry(const base::Context& ctx, int code, std::string_view op) {
    // The awaited direction comes from the code and not from `op`, since a TLS read may have to
    // write first and the other way round.
    if (code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE) {
      base::Error err = dial::WaitReady(ctx, Fd(), code == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT);
      if (err) return base::Wrapf(err, "{} tls {}: {}", op, host_, err);
      return {};
    }
    // Saved at once, before a later call can change it. A syscall failure with errno 0 falls
    // through to the general message.
    const int number = errno;
    if (code == SSL_ERROR_SYSCALL && number != 0) {
      ERR_clear_error();
      return dial::SocketFailure(fmt::format("{} tls {}", op, host_), number);
    }
    return base::Errorf("{} tls {}: {}", op, host_, TakeOpenSSLError());
  }

  std::unique_ptr<dial::Stream> raw_;
  std::unique_ptr<SSL, SSLFree> ssl_;
  std::string host_;
};

base::Error SetUpFailure() {
  return base::Errorf("the TLS client could not be set up ({})", TakeOpenSSLError());
}

// The peer is held to its name, or to its address when it was reached by
// one; partial wildcards ("w*.example") are refused, as browsers do.
base::Error Expect(SSL* ssl, std::string_view host) {
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
  // "example.test." is checked as "example.test", because certificates write names without the
  // final dot.
  const std::string name(host.ends_with('.') ? host.substr(0, host.size() - 1) : host);
  if (base::ParseIP(name)) {
    // No server name is sent for an address, as SNI carries only DNS names.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str()) != 1) return SetUpFailure();
    return {};
  }
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  // Without this, verification would accept a valid chain issued for any other name.
  if (X509_VERIFY_PARAM_set1_host(param, name.c_str(), name.size()) != 1 ||
      SSL_set_tlsext_host_name(ssl, name.c_str()) != 1) {
    return SetUpFailure();
  }
  return {};
}

base::Result<std::unique_ptr<SSL_CTX, SSLFree>> NewContext() {
  tool::certfacts::StartOpenSSL();
  std::unique_ptr<SSL_CTX, SSLFree> tls(SSL_CTX_new(TLS_client_method()));
  if (!tls) return base::Fail(SetUpFailure());
  SSL_CTX* c = tls.get();
  // On a client this makes the handshake itself fail when the chain cannot be verified against the
  // default trust paths loaded below.
  SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
  // A body read to the close may end without close_notify, as many servers
  // end it; the framing of the body says whether it is whole.
  SSL_CTX_set_options(c, SSL_OP_IGNORE_UNEXPECTED_EOF);
  if (SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION) != 1 ||
      SSL_CTX_set_default_verify_paths(c) != 1) {
    return base::Fail(SetUpFailure());
  }
  return tls;
}

base::Error HandshakeFailure(SSL* ssl, std::string_view host, int code) {
  // Looked at first because it gives the precise reason. It is X509_V_OK as well when no
  // certificate arrived, so a connection cut early goes on to the cases below.
  const long verified = SSL_get_verify_result(ssl);
  if (verified != X509_V_OK) {
    ERR_clear_error();
    return base::Errorf("the certificate of {} was not accepted: {}", host,
                        X509_verify_cert_error_string(verified));
  }
  if (code == SSL_ERROR_SYSCALL) {
    const int number = errno;
    ERR_clear_error();
    if (number == 0) return base::Errorf("the TLS handshake with {} ended early", host);
    return base::Errorf("the TLS handshake with {} failed: {}", host, file::ErrnoText(number));
  }
  return base::Errorf("the TLS handshake with {} failed: {}", host, TakeOpenSSLError());
}

}  // namespace

// Takes over `raw` and closes it on every failure, so the caller has nothing to clean up. `host`
// is the bare name or address, without a port.
base::Result<std::unique_ptr<dial::Stream>> VerifiedTLS(const base::Context& ctx,
                                                        std::unique_ptr<dial::Stream> raw,
                                                        std::string_view host) {
  auto tls = NewContext();
  if (!tls) {
    raw->Close();
    return base::Fail(tls.error());
  }
  std::unique_ptr<SSL, SSLFree> ssl(SSL_new(tls->get()));
  // SSL_set_fd only borrows the descriptor: freeing the SSL object does not close it.
  if (!ssl || SSL_set_fd(ssl.get(), raw->Fd()) != 1) {
    raw->Close();
    return base::Fail(SetUpFailure());
  }
  if (base::Error err = Expect(ssl.get(), host)) {
    raw->Close();
    return base::Fail(err);
  }
  while (true) {
    ERR_clear_error();
    errno = 0;
    const int rc = SSL_connect(ssl.get());
    if (rc == 1) break;
    const int code = SSL_get_error(ssl.get(), rc);
    if (code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE) {
      // The context can end the handshake here, so a peer that stays silent cannot hold it past a
      // deadline.
      if (base::Error err = dial::WaitReady(ctx, raw->Fd(), code == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT)) {
        ERR_clear_error();
        raw->Close();
        return base::Fail(base::Wrapf(err, "the TLS handshake with {} did not finish: {}", host, err));
      }
      continue;
    }
    base::Error failure = HandshakeFailure(ssl.get(), host, code);
    raw->Close();
    return base::Fail(failure);
  }
  return std::make_unique<TLSStream>(std::move(raw), std::move(ssl), std::string(host));
}

}  // namespace vantrel::adapter::http
