/*
 * Judges small made-up chains against PEM stores and checks the row of the trust matrix that
 * results. Most tests issue certificates, call Verify or one of its variants on a fresh
 * TrustStore, and compare the verdict, which Outcome folds into one string, and the counts beside
 * it. Two helpers damage a certificate's DER and wrap it as PEM, to make store entries that
 * OpenSSL refuses while their names stay legible. The later tests cover self-signed-only anchors,
 * keys the library refuses outright, the sharing of decoded certificates in Parse, and the key
 * rules that differ by the runtime named in the row.
 */
#include "internal/adapter/probe/verify.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/row_outcome_test.hpp"
#include "internal/adapter/probe/verifier.hpp"
#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"

namespace vantrel::adapter::probe {
namespace {

using core::report::TrustFailure;
using core::report::TrustStore;
using testing::Chain3;
using testing::Der;
using testing::Issue;
using testing::Outcome;

// A CERTIFICATE block whose bytes are no certificate.
const std::string kUnreadable = "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n";

// Each case pairs a store with a presented chain and an instant. Sending a root does not make it
// an anchor: with only the other root in the store, a chain that carries its own root is still
// refused for want of an authority.
TEST(Verify, JudgesWithTheStoreAsTheOnlyAnchors) {
  const Chain3 made;
  const auto other = Issue("Other Root", nullptr, {.ca = true});
  const auto selfSigned = Issue("self.test", nullptr);
  // The signature on this leaf is SHA-1 while its issuer is the ordinary intermediate, so the path
  // itself is complete and only the strength of the signature can refuse it.
  const auto weak = Issue("weak.test", &made.intermediate, {.digest = EVP_sha1()});
  const Der leaf = made.leaf.der(), inter = made.intermediate.der();
  // One instant falls before the made certificates begin and one after they end; testing::kInside
  // lies between them.
  const base::Instant before = base::Instant::FromCivil(2025, 12, 31, 0, 0, 0);
  const base::Instant after = base::Instant::FromCivil(2027, 1, 2, 0, 0, 0);
  struct Case {
    std::string name, anchors;
    core::trust::Chain chain;
    base::Instant at;
    std::string want;
    std::int64_t anchorsCounted;
  };
  // Where several things are wrong, the missing authority wins: a chain judged after its end date
  // against a foreign root is unknown_authority, not expired. In the broken intermediate case the
  // five presented bytes are passed over and the path is built through the store's own
  // intermediate, so both store certificates count and the number is 2. A row that is not assessed
  // counts 0 anchors, even when the store holds a good root but no chain was presented.
  const Case cases[] = {
      {"root in the store", made.root.pem(), {leaf, inter}, testing::kInside, "trusted", 1},
      {"an intermediate ends the chain", made.intermediate.pem(), {leaf, inter}, testing::kInside, "trusted", 1},
      {"intermediate withheld", made.root.pem(), {leaf}, testing::kInside, "refused: unknown_authority", 1},
      {"another root, and a block cut short", other.pem() + made.root.pem().substr(0, 40), {leaf, inter}, testing::kInside,
       "refused: unknown_authority", 1},
      {"root sent but not held", other.pem(), {leaf, inter, made.root.der()}, testing::kInside,
       "refused: unknown_authority", 1},
      {"self-signed leaf not held", other.pem(), {selfSigned.der()}, testing::kInside,
       "refused: unknown_authority", 1},
      {"before notBefore", made.root.pem(), {leaf, inter}, before, "refused: not_yet_valid", 1},
      {"after notAfter", made.root.pem(), {leaf, inter}, after, "refused: expired", 1},
      {"expired and unsigned: the authority is what is missing", other.pem(), {leaf, inter}, after,
       "refused: unknown_authority", 1},
      {"SHA-1 below the authentication level", made.root.pem(), {weak.der(), inter}, testing::kInside,
       "refused: other", 1},
      {"a broken intermediate is not offered", made.root.pem() + made.intermediate.pem(),
       {leaf, Der{0x30, 0x03, 0x02, 0x01, 0x01}}, testing::kInside, "trusted", 2},
      {"only other block types",
       "-----BEGIN TRUSTED CERTIFICATE-----\nYQ==\n-----END TRUSTED CERTIFICATE-----\n" + kUnreadable,
       {leaf}, testing::kInside, "not assessed: the store holds no certificate this program could read", 0},
      {"no chain", made.root.pem(), {}, testing::kInside,
       "not assessed: no chain was presented, so this store had nothing to judge", 0},
  };
  for (const Case& c : cases) {
    TrustStore row;
    row.Runtime = "curl";  // OpenSSL at Debian's level 2
    Verify(row, c.anchors, c.chain, c.at);
    EXPECT_EQ(Outcome(row), c.want) << c.name;
    EXPECT_EQ(row.TrustAnchorCount, c.anchorsCounted) << c.name;
    // The block cut short has no END line, so it is not counted as an unreadable certificate. The
    // store made only of other blocks does hold an undecodable CERTIFICATE, yet its count is 0
    // too, as the row is not assessed.
    EXPECT_EQ(row.UnreadableCount, 0) << c.name;
  }
}

// The leaf is a SEQUENCE header that announces one byte of content and then ends. Without a leaf
// there is nothing to judge, so the good root in the store is not counted either.
TEST(Verify, UnreadableLeafIsNotJudged) {
  const Chain3 made;
  TrustStore row;
  Verify(row, made.root.pem(), {Der{0x30, 0x01}}, testing::kInside);
  EXPECT_FALSE(row.TrustsPresentedChain);
  EXPECT_TRUE(row.NotAssessed.starts_with("the presented leaf could not be parsed: ")) << row.NotAssessed;
  // The sentence must go on past its fixed prefix, so that the parser's own reason reaches the
  // reader.
  EXPECT_GT(row.NotAssessed.size(), std::string("the presented leaf could not be parsed: ").size());
  EXPECT_EQ(row.TrustAnchorCount, 0);
}

// An undecodable block ahead of the root must not stop the reading: the root between two such
// blocks is still found, giving 1 anchor and 2 unreadable.
TEST(Verify, UnreadableAnchorsCountOnlyBesideTrust) {
  const Chain3 made;
  const core::trust::Chain chain{made.leaf.der(), made.intermediate.der()};
  TrustStore trusted;
  Verify(trusted, kUnreadable + made.root.pem() + kUnreadable, chain, testing::kInside);
  EXPECT_EQ(Outcome(trusted), "trusted");
  EXPECT_EQ(trusted.TrustAnchorCount, 1);
  EXPECT_EQ(trusted.UnreadableCount, 2);

}

// The DER with its serial number's tag changed: OpenSSL refuses it, while
// its names can still be read.
Der Unparsable(Der der) {
  // The results of Read are used unchecked, so the argument must be a well-formed certificate.
  auto outer = tool::certfacts::der::Read(der);
  auto tbs = tool::certfacts::der::Read(outer->content);
  // The subtraction gives an offset only because Read's content is a view into der's own bytes,
  // not a copy.
  const std::size_t versionAt = static_cast<std::size_t>(tbs->content.data() - der.data());
  // The first element inside the signed part is the version and the serial number follows it. With
  // a version of A0 03 02 01 02, whole.size() is 5, so the byte five places on is the serial's
  // tag, turned from INTEGER to OCTET STRING. No length changes, so the fields after it stay where
  // a reader expects them. A certificate without an explicit version would have a different
  // element hit.
  der[versionAt + tool::certfacts::der::Read(tbs->content)->whole.size()] = 0x04;
  return der;
}

std::string PEMOf(const Der& der) {
  // Base64 takes 4 characters for every 3 bytes begun, and EVP_EncodeBlock also writes a
  // terminating NUL, hence the extra 1. For 5 bytes the buffer is 9 long, the call returns 8, and
  // the resize drops the NUL.
  std::string b64(4 * ((der.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), der.data(), static_cast<int>(der.size()));
  b64.resize(static_cast<std::size_t>(n));
  return "-----BEGIN CERTIFICATE-----\n" + b64 + "\n-----END CERTIFICATE-----\n";
}

// An unread store certificate can turn a refusal into no verdict, but only if it might be the
// missing end of the path. A subject that matches the needed issuer might be, and so might one
// that cannot be read at all; a subject foreign to the chain cannot.
TEST(Verify, AnUnreadableAnchorThatMayCloseTheChainLeavesItOpen) {
  const Chain3 made;
  const auto other = Issue("Other Root", nullptr, {.ca = true});
  const core::trust::Chain chain{made.leaf.der(), made.intermediate.der()};
  const Der brokenRoot = Unparsable(made.root.der());
  // The cases below depend on OpenSSL failing to parse this root. If it still parsed, it would
  // count as self-signed and close the chain.
  ASSERT_FALSE(SelfSigned(brokenRoot));
  struct Case {
    std::string name, anchors, want;
  };
  const Case cases[] = {
      {"unrelated subject: the refusal stands", other.pem() + PEMOf(Unparsable(other.der())), "refused: unknown_authority"},
      {"the issuer's subject",  other.pem() + PEMOf(brokenRoot),
       "not assessed: this store holds 1 certificate(s) the OpenSSL could not read (the first: wrong tag), which the program judged here may read and end the chain at, so whether it accepts this chain cannot be told"},
      {"a subject that cannot be read", other.pem() + kUnreadable,
       "not assessed: this store holds 1 certificate(s) the OpenSSL could not read (the first: too long), which the program judged here may read and end the chain at, so whether it accepts this chain cannot be told"},
      {"the root beside it: trusted", made.root.pem() + PEMOf(brokenRoot), "trusted"},
  };
  for (const Case& c : cases) {
    TrustStore row;
    Verify(row, c.anchors, chain, testing::kInside);
    EXPECT_EQ(Outcome(row), c.want) << c.name;
    // The unread certificate is reported only in the last case, where the readable root gives
    // trust and the broken copy beside it changes nothing.
    EXPECT_EQ(row.UnreadableCount, c.want == "trusted" ? 1 : 0) << c.name;
    if (!row.TrustsPresentedChain) {
      EXPECT_EQ(row.TrustAnchorCount, 0) << c.name;
    }
  }
}

// The same intermediate plays two parts. Alone in the store it cannot end the chain, so there is
// no anchor to judge with; beside the root it fills the gap left by a server that sent only its
// leaf.
TEST(Verify, SelfSignedAnchorsOnly) {
  const Chain3 made;
  const core::trust::Chain leafOnly{made.leaf.der()};
  TrustStore row;
  VerifySelfSignedAnchors(row, made.intermediate.pem(), leafOnly, testing::kInside);
  EXPECT_EQ(Outcome(row),
            "not assessed: the store holds no self-signed certificate this program could read, and only one of those ends a chain for this runtime");
  // The intermediate in the store still serves as one.
  row = {};
  VerifySelfSignedAnchors(row, made.intermediate.pem() + made.root.pem(), leafOnly, testing::kInside);
  EXPECT_EQ(Outcome(row), "trusted");
  // The store holds two certificates, but only the root is self-signed, so one anchor is counted.
  EXPECT_EQ(row.TrustAnchorCount, 1);

  EXPECT_TRUE(SelfSigned(made.root.der()));
  EXPECT_FALSE(SelfSigned(made.intermediate.der()));
  // A root's signature on itself may be SHA-1 and the root still counts as self-signed.
  EXPECT_TRUE(SelfSigned(Issue("Old Root", nullptr, {.ca = true, .digest = EVP_sha1()}).der()));
}

// The root's key is put on the refused list. A refusal for a weak signature may then not carry
// over to a program without that list, so the row is left open; a refusal because the intermediate
// is absent does not depend on any key and stands.
TEST(Verify, AKeyTheLibraryRefusesLeavesOtherRefusalsOpen) {
  const Chain3 made;
  const auto weak = Issue("weak.test", &made.intermediate, {.digest = EVP_sha1()});
  auto spki = [](const testing::Issued& c) {
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509_PUBKEY allocates the buffer itself and returns its length.
    // The digest has to be taken before OPENSSL_free releases it.
    const int n = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(c.cert.get()), &der);
    std::string digest = tool::certfacts::FingerprintSHA256(std::span<const std::uint8_t>(der, static_cast<std::size_t>(n)));
    OPENSSL_free(der);
    return digest;
  };
  const RefusedKeys refused{{spki(made.root)}, "(from 9.9, advisory TEST-1)"};
  TrustStore row;
  // The runtime is set so that the SHA-1 leaf is refused. The reset before the second half clears
  // it again, as a missing issuer needs no runtime rule.
  row.Runtime = "curl";
  VerifyWith(row, {made.root.der()}, {weak.der(), made.intermediate.der()}, testing::kInside, false, refused);
  EXPECT_EQ(row.NotAssessed,
            "the chain or this store holds a certificate whose key the OpenSSL refuses in every chain (from 9.9, advisory TEST-1), which the program judged here may not, so whether it accepts this chain cannot be told");
  // A refusal for want of a signer stays one.
  row = {};
  VerifyWith(row, {made.root.der()}, {made.leaf.der()}, testing::kInside, false, refused);
  EXPECT_EQ(Outcome(row), "refused: unknown_authority");
}

// The stores of one run hold the same roots again and again: each DER is
// decoded once and shared, and a block that does not decode says why each
// time.
TEST(Parse, EachCertificateDecodedOncePerRun) {
  const Chain3 made;
  auto first = Parse(made.root.der());
  auto again = Parse(made.root.der());
  ASSERT_TRUE(first && again);
  // Equal pointers prove that the second call handed out the same decoded object, not merely an
  // equal one.
  EXPECT_EQ(first->get(), again->get());
  EXPECT_NE(first->get(), Parse(made.intermediate.der())->get());
  // This is sound DER, a SEQUENCE holding the INTEGER 1, but not a certificate, so the failure
  // comes from the structure and not from a bad length.
  const Der broken{0x30, 0x03, 0x02, 0x01, 0x01};
  auto bad = Parse(broken);
  ASSERT_FALSE(bad);
  EXPECT_EQ(Parse(broken).error().Message(), bad.error().Message());
  EXPECT_NE(bad.error().Message(), "");
}

// The path is judged alone, then each runtime's library applies its own
// rules, as the real runtimes do on the bench's servers.
TEST(Verify, EachRuntimeItsOwnKeyRules) {
  // The common root has a 2048-bit RSA key, just enough for the strictest RSA limit expected
  // below, so each refusal comes from the leaf or the intermediate under test.
  const testing::Issued root = Issue("Weak Root", nullptr, {.ca = true, .rsaBits = 2048});
  const testing::Issued r1024 = Issue("rsa1024.test", &root, {.rsaBits = 1024});
  const testing::Issued sha1Inter = Issue("SHA-1 Intermediate", &root, {.ca = true, .digest = EVP_sha1(), .rsaBits = 2048});
  const testing::Issued sha1Leaf = Issue("sha1.test", &sha1Inter);
  const testing::Issued p192Inter = Issue("P-192 Intermediate", &root, {.ca = true, .curve = "P-192"});
  const testing::Issued p192Leaf = Issue("p192.test", &p192Inter);
  struct Case {
    std::string runtime;
    core::trust::Chain chain;
    std::string want;  // "trusted", or the refusal's detail
  };
  const std::string tooWeak =
      "EE certificate key too weak (OpenSSL): the server's RSA key of 1024 bits is under the 2048 this runtime requires";
  // One chain meets several runtimes and the answers differ: the 1024-bit leaf fails for curl and
  // python but passes for node, java and git, while the SHA-1 intermediate fails for node and git
  // but passes for java.
  const Case cases[] = {
      {"curl", {r1024.der()}, tooWeak},
      {"python", {r1024.der()}, tooWeak},
      {"node", {r1024.der()}, "trusted"},
      {"java", {r1024.der()}, "trusted"},
      {"git", {r1024.der()}, "trusted"},
      {"system-store", {sha1Leaf.der(), sha1Inter.der()},
       "CA signature digest algorithm too weak (OpenSSL): CN=SHA-1 Intermediate is signed with SHA1, which this runtime refuses"},
      {"node", {sha1Leaf.der(), sha1Inter.der()},
       "CA signature digest algorithm too weak (OpenSSL): CN=SHA-1 Intermediate is signed with SHA1, which this runtime refuses"},
      {"java", {sha1Leaf.der(), sha1Inter.der()}, "trusted"},
      {"git", {sha1Leaf.der(), sha1Inter.der()},
       "The certificate chain uses insecure algorithm (GnuTLS): CN=SHA-1 Intermediate is signed with SHA1, which this runtime refuses"},
      {"pip", {p192Leaf.der(), p192Inter.der()},
       "CA certificate key too weak (OpenSSL): the EC key of 192 bits of CN=P-192 Intermediate is under the 224 this runtime requires"},
      {"node", {p192Leaf.der(), p192Inter.der()}, "trusted"},
      {"java", {p192Leaf.der(), p192Inter.der()},
       "Algorithm constraints check failed on keysize limits (the JDK): the EC key of 192 bits of CN=P-192 Intermediate is under the 224 this runtime requires"},
      {"git", {p192Leaf.der(), p192Inter.der()}, "trusted"},
  };
  for (const Case& c : cases) {
    TrustStore row;
    row.Runtime = c.runtime;
    Verify(row, root.pem(), c.chain, testing::kInside);
    // A refusal is compared with its detail attached, as "refused: other " followed by the
    // sentence in the case, so both the class and the wording are checked. The chain length in the
    // failure message tells the lone RSA leaf, 1, from the two-certificate chains.
    const std::string got = Outcome(row) == "trusted" ? "trusted" : Outcome(row) + " " + row.RefusalDetail;
    EXPECT_EQ(got, c.want == "trusted" ? c.want : "refused: other " + c.want) << c.runtime << " " << c.chain.size();
  }
}

}  // namespace
}  // namespace vantrel::adapter::probe
