/*
 * Runs the whole Shake operation against TLS servers on the loopback address and checks what it
 * reports and how it sorts failures. Certificates are issued afresh by the helpers, so the
 * expected bytes, names and fingerprints come from the same objects the server sends. The failure
 * tests use servers that answer with plain bytes, close or stay silent, a closed port, and places
 * that must not be dialled at all. A last test covers Bounded, which keeps error texts short.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "internal/adapter/dial/loopback_test.hpp"
#include "internal/adapter/handshake/client.hpp"
#include "internal/adapter/handshake/handshake.hpp"
#include "internal/adapter/handshake/tls_server_test.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"

namespace vantrel::adapter::handshake {
namespace {

using namespace std::chrono_literals;
using core::handshake::NameMatch;
using testing::Issue;
using testing::Issued;
using testing::Server;
using testing::ServerSetup;

// An empty error is the answer that lets a place through.
dial::MayReach Everything() {
  return [](std::string_view) { return base::Error(); };
}

// The limit covers dialling and the handshake together; the default of 5s keeps a hung handshake
// from blocking the test run.
base::Result<core::handshake::Presented> ShakeWith(Server& server, const std::string& name,
                                                   base::Duration limit = 5s) {
  base::CancelScope attempt = base::WithTimeout(base::Context::Background(), limit);
  return Shake(Everything())(attempt.ctx(), "127.0.0.1", server.port(), name);
}

// Members are initialised in the order declared, and an issuer must exist before what it signs:
// keep root before mid and mid before leaf.
struct Chain {
  Issued root = Issue("Bench Root", "", nullptr, true);
  Issued mid = Issue("Bench Intermediate", "", &root, true);
  Issued leaf = Issue("svc.bench.test", "DNS:svc.bench.test,DNS:*.bench.test,IP:127.0.0.1", &mid);
};

TEST(Shake, CompletesAndReportsTheChainAsSent) {
  Chain c;
  // The root is left out of what the server sends. IssuerSent is still true for the leaf, because
  // its issuer is the intermediate at index 1.
  Server server(ServerSetup{.chain = {c.leaf, c.mid}});
  auto shown = ShakeWith(server, "svc.bench.test.");
  ASSERT_TRUE(shown) << shown.error().Message();
  EXPECT_TRUE(shown->Completed);
  EXPECT_EQ(shown->Version, "TLS 1.3");
  // 0x1302 is the two-byte id of the suite named on the next line, which OpenSSL puts first in its
  // default TLS 1.3 list.
  EXPECT_EQ(shown->CipherSuite, 0x1302);
  EXPECT_EQ(shown->CipherSuiteName, "TLS_AES_256_GCM_SHA384");
  EXPECT_EQ(shown->Protocol, "h2");
  // The name is reported as the caller gave it, dot included, while the one sent to the server
  // differs.
  EXPECT_EQ(shown->ServerName, "svc.bench.test.");
  EXPECT_FALSE(shown->ClientCertificateRequested);
  EXPECT_EQ(shown->Name, NameMatch::Covered);
  ASSERT_EQ(shown->Chain.size(), 2u);
  const core::handshake::Certificate& leaf = shown->Chain[0];
  // Compares byte for byte: the client encodes the certificate again from OpenSSL's parsed form,
  // and that must give back what was sent.
  EXPECT_EQ(leaf.Raw, c.leaf.Der());
  EXPECT_EQ(leaf.FingerprintSHA256, tool::certfacts::FingerprintSHA256(c.leaf.Der()));
  EXPECT_EQ(leaf.Subject, "CN=svc.bench.test,O=Bench");
  EXPECT_EQ(leaf.Issuer, "CN=Bench Intermediate,O=Bench");
  EXPECT_EQ(leaf.DNSNames, (std::vector<std::string>{"svc.bench.test", "*.bench.test"}));
  EXPECT_EQ(leaf.IPAddresses, std::vector<std::string>{"127.0.0.1"});
  EXPECT_TRUE(leaf.IssuerSent);
  EXPECT_FALSE(leaf.SelfSigned);
  EXPECT_FALSE(leaf.IsCA);
  EXPECT_TRUE(shown->Chain[1].IsCA);
  EXPECT_EQ(shown->Chain[1].Raw, c.mid.Der());
  // One trailing dot is dropped from the name sent.
  EXPECT_EQ(server.SNI(), "svc.bench.test");
}

TEST(Shake, AnAddressGetsNoServerName) {
  Chain c;
  // With the leaf alone in the chain, Read has no later certificate to try as issuer, so
  // IssuerSent stays false. The name is covered through the leaf's IP entry.
  Server server(ServerSetup{.chain = {c.leaf}});
  auto shown = ShakeWith(server, "127.0.0.1");
  ASSERT_TRUE(shown) << shown.error().Message();
  EXPECT_EQ(shown->Name, NameMatch::Covered);
  EXPECT_FALSE(shown->Chain[0].IssuerSent);
  EXPECT_EQ(server.SNI(), "");
}

TEST(Shake, ClientCertificateRequestIsAnsweredWithNone) {
  Chain c;
  // Capped at TLS 1.2, where the server's verdict on a missing client certificate is part of the
  // handshake itself, so Negotiate skips the extra wait it makes for TLS 1.3. "other.test" has two
  // labels and the leaf's DNS names have three, hence NotCovered.
  Server server(ServerSetup{.chain = {c.leaf, c.mid}, .maxVersion = TLS1_2_VERSION, .askForClientCertificate = true});
  auto shown = ShakeWith(server, "other.test");
  ASSERT_TRUE(shown) << shown.error().Message();
  EXPECT_EQ(shown->Version, "TLS 1.2");
  EXPECT_TRUE(shown->ClientCertificateRequested);
  EXPECT_EQ(shown->Name, NameMatch::NotCovered);
}

TEST(Shake, FailuresAreSortedByWhoseDoingTheyWere) {
  // A TLS 1.0 ServerHello: a reply this client refuses itself.
  const std::string hello = std::string("\x16\x03\x01\x00\x2a\x02\x00\x00\x26\x03\x01", 11) + std::string(32, 'r') +
                            std::string("\x00\x00\x2f\x00", 4);
  // These bytes are no TLS record, so OpenSSL fails with one of the record-layer reasons, which
  // Failure counts as the server's doing.
  Server http(ServerSetup{.plain = "HTTP/1.0 400 Bad Request\r\n\r\n"});
  auto got = ShakeWith(http, "svc.bench.test");
  ASSERT_FALSE(got);
  EXPECT_TRUE(base::Is(got.error(), core::handshake::ErrRejected)) << got.error().Message();

  Server closing(ServerSetup{.close = true});
  got = ShakeWith(closing, "svc.bench.test");
  ASSERT_FALSE(got);
  EXPECT_TRUE(base::Is(got.error(), core::handshake::ErrRejected)) << got.error().Message();

  // The reply is well formed, so the error is neither an alert nor a record-layer reason, and no
  // certificate has arrived yet. Failure is then left with EndedHere, carrying OpenSSL's own
  // words.
  Server old(ServerSetup{.plain = hello});
  got = ShakeWith(old, "svc.bench.test");
  ASSERT_FALSE(got);
  const auto* ended = base::As<core::handshake::EndedHere>(got.error());
  ASSERT_NE(ended, nullptr) << got.error().Message();
  EXPECT_EQ(ended->Words, "unsupported protocol");

  // The handshake waits for a reply until the context runs out, and a context that is done turns
  // the failed wait into ErrTimeout. The bound of 2s leaves slack over the 200ms limit for a slow
  // machine.
  Server silent(ServerSetup{});
  const auto start = std::chrono::steady_clock::now();
  got = ShakeWith(silent, "svc.bench.test", 200ms);
  ASSERT_FALSE(got);
  EXPECT_TRUE(base::Is(got.error(), core::handshake::ErrTimeout)) << got.error().Message();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(Shake, SecondConnectionThatDoesNotOpen) {
  // The attempt fails while dialling, before any TLS, so the error is NotOpened with the words of
  // tcp::Classify and not one of the handshake's errors.
  dial::testing::Loopback closed(dial::testing::Loopback::kClosed);
  auto got = Shake(Everything())(base::Context::Background(), "127.0.0.1", closed.port, "svc.bench.test");
  ASSERT_FALSE(got);
  const auto* unopened = base::As<core::handshake::NotOpened>(got.error());
  ASSERT_NE(unopened, nullptr) << got.error().Message();
  EXPECT_EQ(unopened->Words, "the connection was refused");
}

TEST(Shake, RefusedPlacesAreNeverDialled) {
  Chain c;
  Server server(ServerSetup{.chain = {c.leaf}});
  const dial::MayReach refuse = [](std::string_view place) { return dial::Refused(place); };
  // Each row breaks one condition and meets the others: a check that refuses, no check, a host
  // name in place of an address, and port 0. The server is listening on the port used in the first
  // three, so a dial there would be noticed.
  for (const auto& [check, address, port] : {std::tuple{refuse, std::string("127.0.0.1"), server.port()},
                                             std::tuple{dial::MayReach{}, std::string("127.0.0.1"), server.port()},
                                             std::tuple{Everything(), std::string("localhost"), server.port()},
                                             std::tuple{Everything(), std::string("127.0.0.1"), 0}}) {
    auto got = Shake(check)(base::Context::Background(), address, port, "svc.bench.test");
    ASSERT_FALSE(got);
    EXPECT_TRUE(base::Is(got.error(), core::handshake::ErrRefusedByRule)) << got.error().Message();
  }
  // The error alone would not show that nothing was dialled; the server must have seen no
  // connection.
  EXPECT_FALSE(server.Accepted());
}

TEST(Bounded, CutsOnACharacterBoundary) {
  EXPECT_EQ(Bounded("short words"), "short words");
  EXPECT_EQ(Bounded(std::string(240, 'a')), std::string(240, 'a'));
  // The dots come on top of the 240 bytes, so the result is 243 bytes long.
  EXPECT_EQ(Bounded(std::string(241, 'a')), std::string(240, 'a') + "...");
  // "é" is two bytes; one starting at byte 239 would be split by the cut.
  EXPECT_EQ(Bounded(std::string(239, 'a') + "\xc3\xa9" + "bc"), std::string(239, 'a') + "...");
}

}  // namespace
}  // namespace vantrel::adapter::handshake
