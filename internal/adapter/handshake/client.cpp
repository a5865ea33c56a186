#include "internal/adapter/handshake/client.hpp"

#include <poll.h>

#include <array>
#include <cerrno>

#include <openssl/err.h>
#include <openssl/x509.h>

#include "internal/adapter/dial/wait.hpp"
#include "internal/base/ip.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::adapter::handshake {
namespace {

using core::handshake::ErrRejected;
using core::handshake::ErrTimeout;

// What the hooks of one handshake noted; reached through the SSL's app data.
struct Flags {
  bool read = false;       // the server's certificates reached the client
  bool requested = false;  // the server asked for a client certificate
};

Flags* FlagsOf(SSL* ssl) { return ssl ? static_cast<Flags*>(SSL_get_app_data(ssl)) : nullptr; }

// Replaces chain verification: nothing is judged here.
int NoteChainArrived(X509_STORE_CTX* store, void*) {
  auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  if (Flags* flags = FlagsOf(ssl)) flags->read = true;
  return 1;
}

// 0: no certificate is sent.
int AnswerWithNone(SSL* ssl, X509**, EVP_PKEY**) {
  if (Flags* flags = FlagsOf(ssl)) flags->requested = true;
  return 0;
}

constexpr unsigned char kALPN[] = "\x02h2\x08http/1.1";

struct SSLFree {
  void operator()(SSL* ssl) const { SSL_free(ssl); }
};

// Reasons that mean the peer did not speak TLS records, or spoke them wrong.
bool RecordLayer(int reason) {
  static constexpr std::array<int, 8> reasons{
      SSL_R_WRONG_VERSION_NUMBER,  SSL_R_PACKET_LENGTH_TOO_LONG, SSL_R_ENCRYPTED_LENGTH_TOO_LONG,
      SSL_R_RECORD_LENGTH_MISMATCH, SSL_R_RECORD_TOO_SMALL,      SSL_R_DATA_LENGTH_TOO_LONG,
      SSL_R_BAD_RECORD_TYPE,       SSL_R_UNEXPECTED_RECORD};
  for (int r : reasons) {
    if (r == reason) return true;
  }
  return false;
}

// The alerts a server sends when it refuses a client without a certificate:
// certificate_required (TLS 1.3) and handshake_failure.
bool RefusedForWantOfACertificate(unsigned long code) {
  if (ERR_GET_LIB(code) != ERR_LIB_SSL) return false;
  const int reason = ERR_GET_REASON(code);
  return reason == SSL_R_TLSV13_ALERT_CERTIFICATE_REQUIRED || reason == SSL_R_SSLV3_ALERT_HANDSHAKE_FAILURE;
}

// Sorts a failed SSL_connect: the server's doing, or this client's own.
base::Error Failure(int sslError, int errorNumber, const Flags& flags) {
  if (sslError == SSL_ERROR_SYSCALL && errorNumber == ETIMEDOUT) return ErrTimeout;
  if (flags.requested && sslError == SSL_ERROR_SSL && RefusedForWantOfACertificate(ERR_peek_error())) {
    return core::handshake::ErrCertificateRequired;
  }
  if (flags.read) return ErrRejected;  // anything after the certificates
  if (sslError == SSL_ERROR_SYSCALL || sslError == SSL_ERROR_ZERO_RETURN) return ErrRejected;
  const unsigned long code = ERR_peek_error();
  if (sslError == SSL_ERROR_SSL && ERR_GET_LIB(code) == ERR_LIB_SSL) {
    const int reason = ERR_GET_REASON(code);
    if (reason >= SSL_AD_REASON_OFFSET || reason == SSL_R_UNEXPECTED_EOF_WHILE_READING || RecordLayer(reason)) {
      return ErrRejected;
    }
  }
  const char* words = code != 0 ? ERR_reason_error_string(code) : nullptr;
  return core::handshake::EndedHereError(Bounded(words ? words : "unknown"));
}

std::string VersionText(const SSL* ssl) {
  switch (SSL_version(ssl)) {
    case TLS1_2_VERSION:
      return "TLS 1.2";
    case TLS1_3_VERSION:
      return "TLS 1.3";
    default:
      return SSL_get_version(ssl);
  }
}

// A TLS 1.3 server judges the client's certificate after the handshake has
// completed on the client's side, and says so on the first read: the answer
// is read for at most kCertificateVerdictWait of the attempt's time.
bool RequiredAfterTheHandshake(const base::Context& ctx, SSL* ssl, int fd) {
  base::CancelScope scope = base::WithTimeout(ctx, kCertificateVerdictWait);
  char byte = 0;
  while (true) {
    ERR_clear_error();
    const int rc = SSL_peek(ssl, &byte, 1);
    if (rc > 0) return false;
    const int sslError = SSL_get_error(ssl, rc);
    if (sslError == SSL_ERROR_WANT_READ || sslError == SSL_ERROR_WANT_WRITE) {
      if (dial::WaitReady(scope.ctx(), fd, sslError == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT)) return false;
      continue;
    }
    const bool refused = sslError == SSL_ERROR_SSL && RefusedForWantOfACertificate(ERR_peek_error());
    ERR_clear_error();
    return refused;
  }
}

Negotiated Collect(SSL* ssl, const Flags& flags, const std::string& serverName) {
  Negotiated n;
  core::handshake::Presented& p = n.shown;
  p.Completed = true;
  p.Version = VersionText(ssl);
  if (const SSL_CIPHER* cipher = SSL_get_current_cipher(ssl)) {
    p.CipherSuite = SSL_CIPHER_get_protocol_id(cipher);
    const char* name = SSL_CIPHER_standard_name(cipher);
    p.CipherSuiteName = name ? name : "";
  }
  const unsigned char* alpn = nullptr;
  unsigned int alpnLength = 0;
  SSL_get0_alpn_selected(ssl, &alpn, &alpnLength);
  if (alpn) p.Protocol.assign(reinterpret_cast<const char*>(alpn), alpnLength);
  p.ServerName = serverName;
  p.ClientCertificateRequested = flags.requested;
  // On a client the stack holds the leaf too, in the order sent.
  STACK_OF(X509)* chain = SSL_get_peer_cert_chain(ssl);
  for (int i = 0; chain && i < sk_X509_num(chain); ++i) {
    X509* x = sk_X509_value(chain, i);
    const int length = i2d_X509(x, nullptr);
    if (length <= 0) continue;
    core::handshake::Block der(static_cast<std::size_t>(length));
    unsigned char* out = der.data();
    i2d_X509(x, &out);
    n.chain.push_back(std::move(der));
  }
  return n;
}

}  // namespace

base::Result<ClientContext> NewClientContext() {
  ClientContext tls(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
  if (!tls) {
    return base::Fail(base::Errorf("the TLS client could not be set up ({})", tool::certfacts::TakeOpenSSLError()));
  }
  SSL_CTX* c = tls.get();
  // Level 0: this layer describes what the server offers (small DH groups,
  // SHA-1 signatures); refusing it here would blame the server for our own
  // policy. Trust is judged by the next layer.
  SSL_CTX_set_security_level(c, 0);
  SSL_CTX_set_session_cache_mode(c, SSL_SESS_CACHE_OFF);
  SSL_CTX_set_verify(c, SSL_VERIFY_NONE, nullptr);
  SSL_CTX_set_cert_verify_callback(c, NoteChainArrived, nullptr);
  SSL_CTX_set_client_cert_cb(c, AnswerWithNone);
  if (SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION) != 1 ||
      SSL_CTX_set_alpn_protos(c, kALPN, sizeof kALPN - 1) != 0) {
    return base::Fail(base::Errorf("the TLS client could not be set up ({})", tool::certfacts::TakeOpenSSLError()));
  }
  return tls;
}

base::Result<Negotiated> Negotiate(const base::Context& ctx, SSL_CTX* tls, int fd, const std::string& serverName) {
  std::unique_ptr<SSL, SSLFree> ssl(SSL_new(tls));
  Flags flags;
  if (!ssl || SSL_set_fd(ssl.get(), fd) != 1) {
    return base::Fail(core::handshake::EndedHereError(Bounded(tool::certfacts::TakeOpenSSLError())));
  }
  SSL_set_app_data(ssl.get(), &flags);
  std::string_view sni = serverName;
  if (sni.ends_with('.')) sni.remove_suffix(1);
  if (!sni.empty() && !base::ParseIP(sni) &&
      SSL_set_tlsext_host_name(ssl.get(), std::string(sni).c_str()) != 1) {
    return base::Fail(core::handshake::EndedHereError(Bounded(tool::certfacts::TakeOpenSSLError())));
  }
  while (true) {
    ERR_clear_error();
    errno = 0;
    const int rc = SSL_connect(ssl.get());
    if (rc == 1) break;
    const int sslError = SSL_get_error(ssl.get(), rc);
    const int errorNumber = errno;
    if (sslError == SSL_ERROR_WANT_READ || sslError == SSL_ERROR_WANT_WRITE) {
      const short events = sslError == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
      if (base::Error err = dial::WaitReady(ctx, fd, events)) {
        ERR_clear_error();
        if (ctx.Done()) return base::Fail(ErrTimeout);
        return base::Fail(core::handshake::EndedHereError(Bounded(err.Message())));
      }
      continue;
    }
    base::Error failure = Failure(sslError, errorNumber, flags);
    ERR_clear_error();
    return base::Fail(failure);
  }
  Negotiated n = Collect(ssl.get(), flags, serverName);
  n.shown.ClientCertificateRequired =
      flags.requested && SSL_version(ssl.get()) == TLS1_3_VERSION && RequiredAfterTheHandshake(ctx, ssl.get(), fd);
  return n;
}

std::string Bounded(std::string text) {
  constexpr std::size_t kMost = 240;
  if (text.size() <= kMost) return text;
  text.resize(base::CutAt(text, kMost).size());
  return text + "...";
}

}  // namespace vantrel::adapter::handshake
