// Test helpers: certificates made in memory with OpenSSL, and a loopback
// server on a thread of its own that answers one connection as told (a TLS
// server, plain bytes, silence).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vantrel::adapter::handshake::testing {

using Bytes = std::vector<std::uint8_t>;

// The key and certificate are reference-counted, so copying an Issued into a chain shares them and
// leaves the original usable as an issuer.
struct Issued {
  std::shared_ptr<EVP_PKEY> key;
  std::shared_ptr<X509> cert;

  // The first i2d_X509 call, given no buffer, only returns the length; the second writes the bytes
  // and moves its pointer past them, which is why it works on the copy `p`.
  Bytes Der() const {
    const int n = i2d_X509(cert.get(), nullptr);
    Bytes out(static_cast<std::size_t>(n));
    unsigned char* p = out.data();
    i2d_X509(cert.get(), &p);
    return out;
  }
};

// A certificate for `cn` (none when empty) with the subjectAltName entries
// of `san` ("DNS:a.test,IP:192.0.2.1"; none when empty), signed by `issuer`
// or by itself.
inline Issued Issue(const std::string& cn, const std::string& san, const Issued* issuer = nullptr,
                    bool ca = false) {
  Issued out;
  out.key.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
  out.cert.reset(X509_new(), X509_free);
  X509* x = out.cert.get();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(x, 2);
  // Shared by all callers, so that no two certificates of one issuer carry the same serial; atomic
  // because tests may issue from several threads.
  static std::atomic<long> serial{1};
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400);
  X509_set_pubkey(x, out.key.get());
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Bench"), -1, -1, 0);
  if (!cn.empty()) {
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1,
                               -1, 0);
  }
  // A self-signed certificate takes its own subject as issuer, so the subject must be complete by
  // now. Chain building matches this name against the issuer's subject.
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer->cert.get()) : name);
  X509V3_CTX v3;
  X509V3_set_ctx(&v3, issuer ? issuer->cert.get() : x, x, nullptr, nullptr, 0);
  auto add = [&](int nid, const std::string& value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value.c_str());
    // X509_add_ext stores a copy, so the extension made here is still ours to free.
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
  };
  if (ca) add(NID_basic_constraints, "critical,CA:TRUE");
  if (!san.empty()) add(NID_subject_alt_name, san);
  // The signature covers every field set above, so it has to come last: a later change would
  // invalidate it.
  X509_sign(x, issuer ? issuer->key.get() : out.key.get(), EVP_sha256());
  return out;
}

// How the server answers its one connection.
struct ServerSetup {
  std::vector<Issued> chain{};  // leaf first; empty: no TLS, see `plain`
  std::string plain{};          // bytes written before closing; empty: silence
  bool close = false;         // close at once, without a word
  // 0 leaves the library's own maximum; otherwise a constant such as TLS1_2_VERSION.
  int maxVersion = 0;
  bool askForClientCertificate = false;
};

class Server {
 public:
  explicit Server(ServerSetup setup) : setup_(std::move(setup)) {
    signal(SIGPIPE, SIG_IGN);
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    // The port stays 0, so the kernel picks a free one and getsockname reads it back below.
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in);
    ::listen(fd_, 4);
    socklen_t len = sizeof in;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&in), &len);
    port_ = ntohs(in.sin_port);
    // Started last, once the socket listens and the port is known, so a client may connect as soon
    // as the constructor returns.
    thread_ = std::jthread([this] { Serve(); });
  }
  // Shutting the listening socket down wakes an accept that no client ever answered, so the join
  // can end. A connection already accepted is not affected: the join then waits for Serve to
  // finish with it.
  ~Server() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }

  int port() const { return port_; }
  // The name the client sent in SNI; waits for the server to finish, so
  // call it after the client has let go of the connection.
  std::string SNI() {
    // The join also orders the thread's write of sni_ before this read, so the string needs no
    // lock.
    if (thread_.joinable()) thread_.join();
    return sni_;
  }
  bool Accepted() const { return accepted_; }

 private:
  void Serve() {
    const int conn = ::accept(fd_, nullptr, nullptr);
    if (conn < 0) return;
    accepted_ = true;
    if (!setup_.chain.empty()) {
      Shake(conn);
    } else if (!setup_.close) {
      // The request is read before the reply goes out, because closing a socket with unread input
      // can reset the connection and lose the reply.
      if (!setup_.plain.empty()) {
        char buffer[4096];
        (void)::recv(conn, buffer, sizeof buffer, 0);
        (void)::send(conn, setup_.plain.data(), setup_.plain.size(), MSG_NOSIGNAL);
      } else {
        char buffer[4096];
        while (::recv(conn, buffer, sizeof buffer, 0) > 0) {
        }
      }
    }
    ::close(conn);
  }

  static int SelectH2(SSL*, const unsigned char** out, unsigned char* outlen, const unsigned char* in,
                      unsigned int inlen, void*) {
    // ALPN lists put a length byte before each name: 2, 'h', '2' makes the 3 bytes passed below.
    // It is static because `selected` may point into it after the return.
    static const unsigned char h2[] = "\x02h2";
    unsigned char* selected = nullptr;
    if (SSL_select_next_proto(&selected, outlen, h2, 3, in, inlen) != OPENSSL_NPN_NEGOTIATED) {
      return SSL_TLSEXT_ERR_NOACK;
    }
    *out = selected;
    return SSL_TLSEXT_ERR_OK;
  }

  void Shake(int conn) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, setup_.chain.front().cert.get());
    SSL_CTX_use_PrivateKey(ctx, setup_.chain.front().key.get());
    for (std::size_t i = 1; i < setup_.chain.size(); ++i) {
      // SSL_CTX_add_extra_chain_cert takes over the caller's reference, so one is added first;
      // otherwise the context and the shared_ptr would both free the certificate.
      X509_up_ref(setup_.chain[i].cert.get());
      SSL_CTX_add_extra_chain_cert(ctx, setup_.chain[i].cert.get());
    }
    if (setup_.maxVersion) SSL_CTX_set_max_proto_version(ctx, setup_.maxVersion);
    SSL_CTX_set_alpn_select_cb(ctx, SelectH2, nullptr);
    if (setup_.askForClientCertificate) {
      // The callback accepts whatever certificate comes, and without
      // SSL_VERIFY_FAIL_IF_NO_PEER_CERT a client that sends none gets through as well.
      SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, [](int, X509_STORE_CTX*) { return 1; });
    }
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, conn);
    if (SSL_accept(ssl) == 1) {
      const char* name = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
      // The name belongs to `ssl`, so it is copied before SSL_free; a client without SNI leaves an
      // empty string.
      sni_ = name ? name : "";
      char buffer[256];
      while (SSL_read(ssl, buffer, sizeof buffer) > 0) {
      }
    }
    SSL_free(ssl);
    SSL_CTX_free(ctx);
  }

  ServerSetup setup_;
  int fd_ = -1;
  int port_ = 0;
  std::string sni_;
  std::atomic<bool> accepted_{false};
  std::jthread thread_;
};

}  // namespace vantrel::adapter::handshake::testing
