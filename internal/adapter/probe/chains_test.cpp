/*
 * Builds small families of certificates in memory, hands some of them to EveryChain as roots and
 * intermediates, and compares the chains that come back, written as common names joined by ">".
 * The comparison includes the order of the chains, which follows the order in which roots and
 * intermediates were added. Certificates sharing one name and key give a leaf several possible
 * issuers, which is what makes the search branch or loop.
 */
#include "internal/adapter/probe/chains.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/probe/cert_factory_test.hpp"

namespace vantrel::adapter::probe {
namespace {

using testing::AuthorityExtensions;
using testing::Issued;
using testing::Make;
using testing::ServerExtensions;

// Takes a reference of its own, since both the Issued and the returned pointer release the
// certificate when they go.
X509Ptr Held(const Issued& c) {
  X509_up_ref(c.cert.get());
  return X509Ptr(c.cert.get());
}

// Each chain as the common names along it.
std::vector<std::string> Paths(const std::vector<std::vector<Der>>& chains) {
  std::vector<std::string> out;
  for (const auto& chain : chains) {
    std::string path;
    for (const Der& der : chain) {
      auto cert = Parse(der);
      char cn[64] = "";
      X509_NAME_get_text_by_NID(X509_get_subject_name(cert->get()), NID_commonName, cn, sizeof cn);
      path += (path.empty() ? "" : ">") + std::string(cn);
    }
    out.push_back(path);
  }
  return out;
}

TEST(EveryChain, FindsEachPathToAnAnchor) {
  const Issued root = Make({.cn = "Root", .extensions = AuthorityExtensions(true)});
  const Issued other = Make({.cn = "Other", .extensions = AuthorityExtensions(true)});
  const Issued inter = Make({.cn = "Inter", .issuer = &root, .extensions = AuthorityExtensions(false)});
  // Has the name and key of `inter` but another issuer, so the leaf's signature verifies against
  // either and the search can branch.
  const Issued cross = Make({.cn = "Inter", .issuer = &other, .extensions = AuthorityExtensions(false), .sameKey = &inter});
  const Issued leaf = Make({.cn = "leaf", .issuer = &inter, .extensions = ServerExtensions()});
  // Signed by the right key and named right, but valid only before the
  // judging time: the verifier cannot build through it.
  Issued stale = Make({.cn = "Inter", .issuer = &other, .extensions = AuthorityExtensions(false), .sameKey = &inter});
  // The validity now ends one minute after kNotBefore, months before kInside. Changing the date
  // breaks the signature, so the certificate is signed again; otherwise the path would fail for
  // that reason and not for its date.
  ASN1_TIME_set(X509_getm_notAfter(stale.cert.get()), static_cast<time_t>(testing::kNotBefore.Unix() + 60));
  X509_sign(stale.cert.get(), other.key.get(), EVP_sha256());

  std::vector<X509Ptr> roots, intermediates;
  roots.push_back(Held(root));
  roots.push_back(Held(other));
  intermediates.push_back(Held(inter));
  intermediates.push_back(Held(cross));
  // No root issued the leaf directly, so both chains come from the intermediates, in the order
  // they were added: `inter` leads to Root, `cross` to Other.
  EXPECT_EQ(Paths(EveryChain(leaf.cert.get(), roots, intermediates, testing::kInside)),
            (std::vector<std::string>{"leaf>Inter>Root", "leaf>Inter>Other"}));

  // A held intermediate ends one chain and still leads to the root.
  std::vector<X509Ptr> withInter;
  // `inter` is both a root and an intermediate here. Walk tries the roots first, so the short
  // chain precedes the one that continues to Root. `cross` leads nowhere, as Other is not held.
  withInter.push_back(Held(root));
  withInter.push_back(Held(inter));
  EXPECT_EQ(Paths(EveryChain(leaf.cert.get(), withInter, intermediates, testing::kInside)),
            (std::vector<std::string>{"leaf>Inter", "leaf>Inter>Root"}));

  std::vector<X509Ptr> staleOnly;
  staleOnly.push_back(Held(stale));
  std::vector<X509Ptr> otherOnly;
  otherOnly.push_back(Held(other));
  // Extends looks at names and signatures but not at dates, so the path leaf, stale, Other is
  // walked to its end and only the verification in Keep rejects it.
  EXPECT_TRUE(EveryChain(leaf.cert.get(), otherOnly, staleOnly, testing::kInside).empty());

  // A held leaf is its own only chain, whatever else could be built.
  std::vector<X509Ptr> leafHeld;
  leafHeld.push_back(Held(leaf));
  leafHeld.push_back(Held(root));
  // The leaf equals one of the roots, so EveryChain skips Walk; leaf>Inter>Root, which could be
  // built from these sets, must not appear.
  EXPECT_EQ(Paths(EveryChain(leaf.cert.get(), leafHeld, intermediates, testing::kInside)),
            (std::vector<std::string>{"leaf"}));
}

TEST(EveryChain, NeverWalksInCircles) {
  // A and B sign each other, and nothing leads to the anchor.
  const Issued a0 = Make({.cn = "A", .extensions = AuthorityExtensions(true)});
  const Issued b = Make({.cn = "B", .issuer = &a0, .extensions = AuthorityExtensions(false)});
  // Shares name and key with `a0`, so it passes as issuer of both the leaf and `b`. The search
  // goes leaf, a1, b and stops there, because a1 is already on the path.
  const Issued a1 = Make({.cn = "A", .issuer = &b, .extensions = AuthorityExtensions(false), .sameKey = &a0});
  const Issued leaf = Make({.cn = "leaf", .issuer = &a0, .extensions = ServerExtensions()});
  const Issued root = Make({.cn = "Root", .extensions = AuthorityExtensions(true)});
  std::vector<X509Ptr> roots, intermediates;
  roots.push_back(Held(root));
  intermediates.push_back(Held(a1));
  intermediates.push_back(Held(b));
  EXPECT_TRUE(EveryChain(leaf.cert.get(), roots, intermediates, testing::kInside).empty());
}

}  // namespace
}  // namespace vantrel::adapter::probe
