/*
 * Pins down the strict model in two ways over one table of fixtures. Shapes makes the certificates
 * once, Fixtures combines them into anchors, a presented chain and the exact outcome text, and the
 * first test compares the row with that text. The second test puts the same inputs to the openssl
 * command through Oracle and checks that both reach the same verdict wherever the model gives one.
 * A new fixture therefore has to satisfy the table and, under the default flags, the openssl
 * command as well.
 */
#include "internal/adapter/probe/strict.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "internal/adapter/probe/cert_factory_test.hpp"
#include "internal/adapter/probe/row_outcome_test.hpp"
#include "internal/adapter/probe/verifier.hpp"

namespace vantrel::adapter::probe {
namespace {

using core::report::TrustStore;
using testing::AuthorityExtensions;
using testing::Conf;
using testing::Issued;
using testing::Make;
using testing::Raw;
using testing::ServerExtensions;

constexpr std::uint64_t kPython313 = 0x88020;  // strict, trusted first, partial chains

// An authority key identifier naming some key, for issuers that carry no
// subject key identifier for OpenSSL to copy.
testing::Ext SomeKeyID() {
  // A SEQUENCE of 22 bytes holding a context tag 0 element of 20 bytes; the resize to 24 adds
  // those 20 after the four header bytes. KeyIDIn looks only for the tag, so the filler value does
  // not matter to the model.
  Der value{0x30, 0x16, 0x80, 0x14};
  value.resize(24, 0x5a);
  return Raw("2.5.29.35", false, value);
}

// A refusal reads with its detail where the row gives one.
std::string OutcomeWithDetail(const TrustStore& row) {
  // The comparison with false leaves out an unset verdict, so an undetermined row falls through to
  // the shared wording even if it carries text of its own.
  if (row.TrustsPresentedChain == false && !row.RefusalDetail.empty()) return "refused: " + row.RefusalDetail;
  return testing::Outcome(row);
}

// The shapes every fixture draws on, made once.
struct Shapes {
  // Members are initialised in the order they are declared, and each issuer is passed by address,
  // so an issuer has to stand above everything it signs. Moving one below its leaf would sign with
  // a certificate that does not exist yet.
  Issued root = Make({.cn = "Root", .extensions = AuthorityExtensions(true)});
  Issued inter = Make({.cn = "Inter", .issuer = &root, .extensions = AuthorityExtensions(false)});
  // With inter and root this is the conforming chain, the baseline that the odd shapes below
  // depart from.
  Issued leaf = Make({.cn = "leaf.test", .issuer = &inter, .extensions = ServerExtensions()});
  // An intermediate whose basic constraints are not critical, and its leaf.
  Issued loose = Make({.cn = "Loose", .issuer = &root, .extensions = AuthorityExtensions(false, "CA:TRUE")});
  Issued looseLeaf = Make({.cn = "leaf.test", .issuer = &loose, .extensions = ServerExtensions()});
  // The same intermediate signed by a second root whose constraints are
  // loose: OpenSSL may build either chain.
  Issued looseRoot = Make({.cn = "Loose Root", .extensions = AuthorityExtensions(true, "CA:TRUE")});
  // Has the same name and key as inter, so leaf verifies under either one and two chains can be
  // built from a single presentation.
  Issued crossInter = Make({.cn = "Inter", .issuer = &looseRoot, .extensions = AuthorityExtensions(false), .sameKey = &inter});
  // Version 1 with no extensions: subject equals issuer, so the view marks it as a version 1 root
  // and AuthorityRule stops there.
  Issued v1Root = Make({.cn = "Old Root", .version = 1});
  // The key identifier is added by hand because a version 3 certificate below the anchor must name
  // its signer's key. Being critical or not plays no part in that rule.
  Issued underV1 = Make({.cn = "leaf.test", .issuer = &v1Root, .extensions = {Conf(NID_subject_alt_name, "DNS:leaf.test"), SomeKeyID()}});
  // Carries an extension in spite of its version, which is what FirstBreach refuses when the chain
  // has more than one certificate.
  Issued v1Inter = Make({.cn = "Old Inter", .issuer = &root, .version = 1, .extensions = {Conf(NID_basic_constraints, "critical,CA:TRUE")}});
  Issued underV1Inter = Make({.cn = "leaf.test", .issuer = &v1Inter, .extensions = {Conf(NID_subject_alt_name, "DNS:leaf.test"), SomeKeyID()}});
  // Constraints are critical and key usage allows signing, so the missing subject key identifier
  // is the first rule it breaks.
  Issued noSKIDRoot = Make({.cn = "No Key Id Root", .extensions = {Conf(NID_basic_constraints, "critical,CA:TRUE"), Conf(NID_key_usage, "keyCertSign")}});
  Issued underNoSKID = Make({.cn = "leaf.test", .issuer = &noSKIDRoot, .extensions = {Conf(NID_subject_alt_name, "DNS:leaf.test"), SomeKeyID()}});
  // Has neither basic constraints nor key usage, since either would have AuthorityRule answer
  // before it reaches the Netscape type.
  Issued nsRoot = Make({.cn = "Netscape Root", .extensions = {Conf(NID_netscape_cert_type, "sslCA"), Conf(NID_subject_key_identifier, "hash")}});
  Issued underNS = Make({.cn = "leaf.test", .issuer = &nsRoot, .extensions = ServerExtensions()});
  // Everything but key usage is in order, so AuthorityRule accepts it on its basic constraints and
  // StrictRule objects to the missing usage.
  Issued noKUInter = Make({.cn = "No Usage", .issuer = &root, .extensions = {Conf(NID_basic_constraints, "critical,CA:TRUE"), Conf(NID_subject_key_identifier, "hash"), Conf(NID_authority_key_identifier, "keyid:always")}});
  Issued underNoKU = Make({.cn = "leaf.test", .issuer = &noKUInter, .extensions = ServerExtensions()});
  // The breach shows up one step lower: the leaf under this root has an empty issuer name, and the
  // leaf is read before the anchor.
  Issued nameless = Make({.cn = "", .extensions = AuthorityExtensions(true), .emptyIssuer = true});
  Issued underNameless = Make({.cn = "leaf.test", .issuer = &nameless, .extensions = ServerExtensions()});
  // Server certificates of odd shapes under the conforming intermediate.
  Issued noAKID = Make({.cn = "leaf.test", .issuer = &inter, .extensions = {Conf(NID_subject_alt_name, "DNS:leaf.test")}});
  // The two raw bytes are an empty SEQUENCE, which NamesIn counts as 0 names. That is a different
  // case from a missing extension, which the view keeps as -1.
  Issued emptySAN = Make({.cn = "leaf.test", .issuer = &inter, .extensions = {Raw("2.5.29.17", false, {0x30, 0x00}), Conf(NID_authority_key_identifier, "keyid:always")}});
  // With no alternative name either, altNames stays -1 and the clause is the plain empty subject
  // one. The next shape has a name that is not critical and gets the longer clause.
  Issued emptySubject = Make({.cn = "", .issuer = &inter, .extensions = {Conf(NID_authority_key_identifier, "keyid:always")}});
  Issued emptySubjectLooseSAN = Make({.cn = "", .issuer = &inter, .extensions = ServerExtensions()});
  // Says it is no authority and still allows certificate signing. At position 0 AuthorityRule lets
  // that pass, so StrictRule is what catches it.
  Issued signsAsLeaf = Make({.cn = "leaf.test", .issuer = &inter, .extensions = {Conf(NID_basic_constraints, "CA:FALSE"), Conf(NID_key_usage, "digitalSignature,keyCertSign"), Conf(NID_subject_alt_name, "DNS:leaf.test"), Conf(NID_authority_key_identifier, "keyid:always")}});
  // A BIT STRING whose only content byte is the count of unused bits, so BitsOf would read a usage
  // of 0.
  Issued noUsage = Make({.cn = "leaf.test", .issuer = &inter, .extensions = {Raw("2.5.29.15", true, {0x03, 0x01, 0x00}), Conf(NID_authority_key_identifier, "keyid:always")}});
  // Alone in the store: self-signed, or issued by someone else.
  Issued selfSignedLeaf = Make({.cn = "self.test", .extensions = {Conf(NID_subject_alt_name, "DNS:self.test")}});
  // AuthorityRule has no such exemption: key usage that allows signing without basic constraints
  // is a breach even for a certificate on its own.
  Issued signingLeaf = Make({.cn = "sign.test", .extensions = {Conf(NID_key_usage, "digitalSignature,keyCertSign")}});
  // Alone in its chain, so the refusal of early certificates with extensions does not apply. Its
  // basic constraints then decide, and at position 0 a plain CA:FALSE is accepted.
  Issued v1Extended = Make({.cn = "v1.test", .version = 1, .extensions = {Conf(NID_basic_constraints, "critical,CA:FALSE")}});
  Issued v1Bare = Make({.cn = "v1bare.test", .version = 1});
};

const Shapes& S() {
  // Built on first use and kept for the whole run, so both tests judge the same certificates and
  // the keys are made only once.
  static const Shapes shapes;
  return shapes;
}

// The flags come last with a default, so a table row names them only when it departs from the
// usual set.
struct Fixture {
  std::string name, anchors;
  core::trust::Chain chain;
  std::string want;
  std::uint64_t flags = kPython313;
};

std::vector<Fixture> Fixtures() {
  const Shapes& s = S();
  const std::string refuses = ", which OpenSSL's strict checking refuses";
  // Each chain lists the server's certificate first, followed by the other certificates presented.
  // Where a row has several anchors, their PEM texts are simply joined. The wanted text is
  // compared whole, so rewording a clause in the rules means changing it here too.
  return {
      {"conforming chain", s.root.pem(), {s.leaf.der(), s.inter.der()}, "trusted"},
      {"loose intermediate", s.root.pem(), {s.looseLeaf.der(), s.loose.der()},
       "refused: the intermediate CN=Loose is a certificate authority whose basic constraints are not marked critical" + refuses},
      {"loose intermediate, not trusted first", s.root.pem(), {s.looseLeaf.der(), s.loose.der()},
       "not assessed: this runtime checks OpenSSL's strict rules on a chain it builds without partial chains or without its own certificates first, and only a chain built with both is judged here",
       0x80020},
      {"loose intermediate, no anchor for it", s.looseRoot.pem(), {s.looseLeaf.der(), s.loose.der()}, "refused: unknown_authority"},
      {"the server's certificate held, issued by another", s.leaf.pem(), {s.leaf.der(), s.inter.der()},
       "not assessed: the server's own certificate is on this list, and OpenSSL looks for the certificate that signed it before it settles for that one, so which chain it builds is undetermined"},
      {"a self-signed server certificate held", s.selfSignedLeaf.pem(), {s.selfSignedLeaf.der()}, "trusted"},
      {"a server certificate that signs certificates, alone", s.signingLeaf.pem(), {s.signingLeaf.der()},
       "refused: the server's certificate CN=sign.test allows signing certificates in its key usage and has no basic constraints extension" + refuses},
      {"a held intermediate ends the chain before a loose root", s.looseRoot.pem() + s.crossInter.pem(), {s.leaf.der(), s.crossInter.der()}, "trusted"},
      {"two chains, one of them loose", s.root.pem() + s.looseRoot.pem(), {s.leaf.der(), s.inter.der(), s.crossInter.der()},
       "not assessed: OpenSSL could build more than one chain from this list, and only some of them keep to its strict rules, so what it makes of the chain is undetermined"},
      {"a version 1 root", s.v1Root.pem(), {s.underV1.der()},
       "refused: the anchor CN=Old Root is a version 1 certificate naming itself as its issuer, with no basic constraints" + refuses},
      {"a version 1 intermediate with extensions", s.root.pem(), {s.underV1Inter.der(), s.v1Inter.der()},
       "refused: the intermediate CN=Old Inter is a certificate before version 3 that carries extensions" + refuses},
      {"a version 1 certificate with extensions, alone", s.v1Extended.pem(), {s.v1Extended.der()}, "trusted"},
      {"a version 1 certificate without extensions, alone", s.v1Bare.pem(), {s.v1Bare.der()},
       "refused: the server's certificate CN=v1bare.test is a version 1 certificate naming itself as its issuer, with no basic constraints" + refuses},
      {"an anchor with no subject key identifier", s.noSKIDRoot.pem(), {s.underNoSKID.der()},
       "refused: the anchor CN=No Key Id Root is a certificate authority with no subject key identifier" + refuses},
      {"a Netscape authority", s.nsRoot.pem(), {s.underNS.der()},
       "refused: the anchor CN=Netscape Root is marked a certificate authority only by a Netscape certificate type" + refuses},
      {"an authority with no key usage", s.root.pem(), {s.underNoKU.der(), s.noKUInter.der()},
       "refused: the intermediate CN=No Usage is a certificate authority with no key usage extension" + refuses},
      {"an issuer without names", s.nameless.pem(), {s.underNameless.der()},
       "refused: the server's certificate CN=leaf.test has an empty issuer name" + refuses},
      {"no authority key identifier", s.root.pem(), {s.noAKID.der(), s.inter.der()},
       "refused: the server's certificate CN=leaf.test does not name the key that signed it (no authority key identifier)" + refuses},
      {"an empty subject alternative name", s.root.pem(), {s.emptySAN.der(), s.inter.der()},
       "refused: the server's certificate CN=leaf.test has a subject alternative name extension with no name in it" + refuses},
      {"an empty subject, no alternative name", s.root.pem(), {s.emptySubject.der(), s.inter.der()},
       "refused: the server's certificate issued by CN=Inter has an empty subject name" + refuses},
      {"an empty subject, a non-critical alternative name", s.root.pem(), {s.emptySubjectLooseSAN.der(), s.inter.der()},
       "refused: the server's certificate issued by CN=Inter has an empty subject name and does not mark its subject alternative name critical" + refuses},
      {"a server certificate that signs certificates", s.root.pem(), {s.signsAsLeaf.der(), s.inter.der()},
       "refused: the server's certificate CN=leaf.test is not a certificate authority and still allows signing certificates in its key usage" + refuses},
      // OpenSSL takes an empty key usage for a broken extension and finds
      // no issuer for the certificate at all.
      {"an empty key usage", s.root.pem(), {s.noUsage.der(), s.inter.der()}, "refused: unknown_authority"},
  };
}

TEST(VerifyStrictly, JudgesTheChainsOpenSSLBuilds) {
  for (const Fixture& f : Fixtures()) {
    TrustStore row;
    VerifyStrictly(row, f.anchors, f.chain, testing::kInside, {f.flags});
    EXPECT_EQ(OutcomeWithDetail(row), f.want) << f.name;
    // A refusal with a detail comes from the strict rules and must carry their failure kind;
    // unknown_authority refusals are compared by text alone.
    if (row.TrustsPresentedChain == false && !row.RefusalDetail.empty()) {
      EXPECT_EQ(row.TrustFailure, core::report::TrustFailure::NonconformingCertificate) << f.name;
    }
  }
}

// openssl verify with strict checking, partial chains and its own
// certificates first, at the fixtures' time, told nothing of this machine.
class Oracle {
 public:
  Oracle() {
    // Must be a writable array, because mkdtemp replaces the six X characters in place.
    char dir[] = "/tmp/strict-oracle-XXXXXX";
    dir_ = mkdtemp(dir);
  }
  ~Oracle() { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // Presents the chain as a server would: the first certificate is the one verified and the others
  // are only untrusted helpers. The files are overwritten on each call, so one Oracle can serve
  // many fixtures in turn.
  bool Accepts(const std::string& anchors, const core::trust::Chain& chain, bool strict = true) {
    Write("anchors.pem", anchors);
    Write("leaf.pem", PEM(chain.front()));
    std::string untrusted;
    for (std::size_t i = 1; i < chain.size(); ++i) untrusted += PEM(chain[i]);
    Write("untrusted.pem", untrusted);
    // Clearing the environment and switching off the default certificate path and store leave the
    // CAfile as the only source of trust. Trusted-first needs no option, since openssl searches
    // that way by default.
    std::string command = std::string("env -i OPENSSL_CONF=/dev/null openssl verify ") + (strict ? "-x509_strict " : "") +
                          "-partial_chain -purpose sslserver -auth_level 2 -no-CApath -no-CAstore -attime " +
                          std::to_string(testing::kInside.Unix()) + " -CAfile '" + dir_ + "/anchors.pem'";
    // A chain of one leaves untrusted.pem empty, so the option is given only when the file has
    // certificates in it.
    if (chain.size() > 1) command += " -untrusted '" + dir_ + "/untrusted.pem'";
    command += " '" + dir_ + "/leaf.pem' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // Only a normal exit with status 0 counts as acceptance; a command that fails to run or is
    // killed reads as a refusal.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  static std::string PEM(const Der& der) {
    auto cert = Parse(der);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert->get());
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The pointer from BIO_get_mem_data belongs to the BIO, so the text is copied before the BIO
    // is freed.
    std::string text(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return text;
  }
  // The temporary stream closes at the end of the statement, so the file is complete before
  // openssl opens it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }

  std::string dir_;
};

TEST(VerifyStrictly, AgreesWithOpenSSLWhereItDecides) {
  Oracle oracle;
  for (const Fixture& f : Fixtures()) {
    // The oracle runs with one fixed set of options, so a fixture with other flags would be
    // compared with the wrong verdict.
    if (f.flags != kPython313) continue;
    TrustStore row;
    VerifyStrictly(row, f.anchors, f.chain, testing::kInside, {f.flags});
    // Where the model declines to decide there is nothing to compare.
    if (!row.TrustsPresentedChain) continue;
    EXPECT_EQ(oracle.Accepts(f.anchors, f.chain), *row.TrustsPresentedChain) << f.name;
    // A breach of the strict rules is one: without them OpenSSL accepts.
    if (!row.RefusalDetail.empty()) {
      // Shows that the strict rules alone cause the refusal, and that the fixture is not broken in
      // some other way that would hide a wrong clause.
      EXPECT_TRUE(oracle.Accepts(f.anchors, f.chain, false)) << f.name;
    }
  }
}

}  // namespace
}  // namespace vantrel::adapter::probe
