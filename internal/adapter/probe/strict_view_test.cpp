/*
 * Checks strict certificate reading at three levels, each building on the one before. Small DER
 * readers are fed hand-written bytes, the rule function Breach is fed hand-filled StrictView
 * values, and StrictViewOf is fed real certificates built by the test factory. A reader answers
 * with a value or ErrUnread, so "absent" and "unreadable" stay apart. Breach answers with the
 * clause for the first broken rule, or an empty string. StrictViewOf returns a view together with
 * a reason, which is empty when the view can be relied on for judging.
 */
#include "internal/adapter/probe/strict_view.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/probe/cert_factory_test.hpp"

namespace vantrel::adapter::probe {
namespace {

using testing::Conf;
using testing::Make;
using testing::Raw;

TEST(StrictReaders, ReadOnlyTheShapesTheyExpect) {
  // The first content byte counts the unused bits and is left out of the value. The next byte
  // fills bits 0 to 7 and the one after it bits 8 to 15, so the bytes 0x06, 0x80 in the next check
  // give 0x06 | 0x80 << 8 = 0x8006. A string of no bits gives 0, which is a value and not an
  // error.
  EXPECT_EQ(BitsOf(Der{0x03, 0x02, 0x01, 0x86}).value(), 0x86);
  EXPECT_EQ(BitsOf(Der{0x03, 0x03, 0x07, 0x06, 0x80}).value(), 0x8006);
  EXPECT_EQ(BitsOf(Der{0x03, 0x01, 0x00}).value(), 0);
  EXPECT_TRUE(base::Is(BitsOf(Der{0x04, 0x01, 0x00}).error(), ErrUnread));     // not a BIT STRING
  EXPECT_TRUE(base::Is(BitsOf(Der{0x03, 0x01, 0x00, 0x00}).error(), ErrUnread));  // bytes after it
  EXPECT_TRUE(base::Is(BitsOf(Der{0x03, 0x00}).error(), ErrUnread));           // no unused-bits byte

  EXPECT_EQ(NamesIn(Der{0x30, 0x00}).value(), 0);
  // Two context-tagged entries make two names: 0x82 with one byte of content and 0x87 with one
  // byte. Only tags and lengths matter for the count, as an address of a single byte is still
  // counted.
  EXPECT_EQ(NamesIn(Der{0x30, 0x06, 0x82, 0x01, 'a', 0x87, 0x01, 0x01}).value(), 2);
  EXPECT_EQ(NamesIn(Der{0x30, 0x04, 0xA4, 0x02, 0x30, 0x00}).value(), 1);        // a directory name
  EXPECT_TRUE(base::Is(NamesIn(Der{0x30, 0x03, 0x89, 0x01, 0x00}).error(), ErrUnread));  // [9] is no name
  EXPECT_TRUE(base::Is(NamesIn(Der{0x30, 0x03, 0x04, 0x01, 0x00}).error(), ErrUnread));  // universal
  EXPECT_TRUE(base::Is(NamesIn(Der{0x31, 0x00}).error(), ErrUnread));

  // Tag 0x80 is the key identifier field. Its absence is a plain false, while a SEQUENCE that
  // promises 5 bytes and brings 2 must be an error, or a damaged extension would pass for one
  // without the field.
  EXPECT_TRUE(KeyIDIn(Der{0x30, 0x03, 0x80, 0x01, 0x01}).value());
  EXPECT_FALSE(KeyIDIn(Der{0x30, 0x03, 0x82, 0x01, 0x01}).value());  // a serial number only
  EXPECT_FALSE(KeyIDIn(Der{0x30, 0x00}).value());
  EXPECT_FALSE(KeyIDIn(Der{0x30, 0x05, 0x80, 0x01}).has_value());    // cut short

  // The to-be-signed part's [3] holds the extensions.
  EXPECT_TRUE(CarriesExtensions(Der{0x30, 0x07, 0x02, 0x01, 0x01, 0xA3, 0x02, 0x30, 0x00}).has_value());
  // The [3] wrapper is there but its list is empty (0x30, 0x00), so the answer is false. The next
  // check puts one element in the list and gets true. No [3] at all is also false, and a [3]
  // holding something other than a SEQUENCE is an error.
  EXPECT_FALSE(CarriesExtensions(Der{0x30, 0x07, 0x02, 0x01, 0x01, 0xA3, 0x02, 0x30, 0x00}).value());
  EXPECT_TRUE(CarriesExtensions(Der{0x30, 0x09, 0x02, 0x01, 0x01, 0xA3, 0x04, 0x30, 0x02, 0x30, 0x00}).value());
  EXPECT_FALSE(CarriesExtensions(Der{0x30, 0x03, 0x02, 0x01, 0x01}).value());
  EXPECT_FALSE(CarriesExtensions(Der{0x30, 0x07, 0x02, 0x01, 0x01, 0xA3, 0x02, 0x04, 0x00}).has_value());
}

TEST(StrictRules, FirstRuleBrokenGivesTheClause) {
  // The two baselines conform at their usual places: `ca` above the server and `server` at
  // position 0. The cases below start from one of them or from a nearly empty view.
  StrictView ca;
  ca.version = 3;
  ca.authority = ca.constraints = ca.constraintsCritical = ca.keyUsage = ca.keyID = ca.subjectKeyID = true;
  ca.usage = kUsageCertSign | kUsageCRLSign;
  StrictView server;
  server.version = 3;
  server.keyID = true;
  server.altNames = 1;
  // `at` is the place in the path, counted from the server at 0, and `of` is the length of the
  // path. The anchor is therefore at `of` - 1, and 0 of 1 is a certificate standing alone, for
  // which several rules are not asked.
  struct Case {
    std::string name;
    StrictView view;
    std::size_t at, of;
    std::string want;
  };
  // The view is taken by value, so a change made for one case does not leak into the shared
  // baselines or the cases after it.
  auto with = [](StrictView v, auto change) {
    change(v);
    return v;
  };
  // Order is part of what is tested. The "2 path length without signing" view also has no key
  // usage, which is the breach of case 4, yet the path length clause must win. Moving a check in
  // Breach can therefore change the sentence without changing whether there is a breach. For
  // altNames, -1 means no such extension, 0 an extension with no name in it, and a positive number
  // the names found; cases 7 and 9 depend on -1 and 0 being kept apart.
  const Case cases[] = {
      {"conforming authority", ca, 1, 3, ""},
      {"conforming server", server, 0, 3, ""},
      {"no constraints, alone", StrictView{.version = 3}, 0, 1, ""},
      {"usage without signing, past the server",
       with(ca, [](StrictView& v) { v.usage = kUsageCRLSign; }), 1, 3, "has a key usage that does not allow signing certificates"},
      {"usage without signing, as the server", with(server, [](StrictView& v) { v.keyUsage = true; v.usage = 0x80; }), 0, 2, ""},
      {"constraints say no", with(ca, [](StrictView& v) { v.authority = false; v.usage = 0; v.keyUsage = false; }), 1, 3,
       "has basic constraints saying it is not a certificate authority"},
      {"no constraints past the server", StrictView{.version = 3}, 1, 2, "has no basic constraints extension"},
      {"kind 3", StrictView{.version = 1, .v1Root = true}, 0, 1,
       "is a version 1 certificate naming itself as its issuer, with no basic constraints"},
      {"kind 4 alone", StrictView{.version = 3, .keyUsage = true, .usage = kUsageCertSign}, 0, 1,
       "allows signing certificates in its key usage and has no basic constraints extension"},
      {"kind 5", StrictView{.version = 3, .netscapeCA = true}, 1, 2,
       "is marked a certificate authority only by a Netscape certificate type"},
      {"1 path length without authority", with(server, [](StrictView& v) { v.pathLength = true; v.constraints = true; }), 0, 2,
       "limits the length of the path below it without being a certificate authority"},
      {"2 path length without signing", with(ca, [](StrictView& v) { v.pathLength = true; v.keyUsage = false; v.usage = 0; }), 1, 3,
       "limits the length of the path below it without a key usage that allows signing certificates"},
      {"3 constraints not critical", with(ca, [](StrictView& v) { v.constraintsCritical = false; }), 1, 3,
       "is a certificate authority whose basic constraints are not marked critical"},
      {"3 alone is no breach", with(ca, [](StrictView& v) { v.constraintsCritical = false; }), 0, 1, ""},
      {"4 no key usage", with(ca, [](StrictView& v) { v.keyUsage = false; v.usage = 0; }), 1, 3,
       "is a certificate authority with no key usage extension"},
      {"5 signing without authority", with(server, [](StrictView& v) { v.constraints = true; v.keyUsage = true; v.usage = kUsageCertSign; }), 0, 2,
       "is not a certificate authority and still allows signing certificates in its key usage"},
      {"6 empty issuer", with(ca, [](StrictView& v) { v.emptyIssuer = true; }), 2, 3, "has an empty issuer name"},
      {"7 empty subject, no alternative names", with(server, [](StrictView& v) { v.emptySubject = true; v.altNames = -1; }), 0, 2,
       "has an empty subject name"},
      {"8 empty subject, names not critical", with(server, [](StrictView& v) { v.emptySubject = true; }), 0, 2,
       "has an empty subject name and does not mark its subject alternative name critical"},
      {"8 passes when critical", with(server, [](StrictView& v) { v.emptySubject = true; v.altNamesCritical = true; }), 0, 2, ""},
      {"9 no names", with(server, [](StrictView& v) { v.altNames = 0; }), 0, 2,
       "has a subject alternative name extension with no name in it"},
      {"9 alone is no breach", with(server, [](StrictView& v) { v.altNames = 0; }), 0, 1, ""},
      {"10 no key identifier", with(server, [](StrictView& v) { v.keyID = false; }), 0, 2,
       "does not name the key that signed it (no authority key identifier)"},
      {"10 not asked of the anchor", with(ca, [](StrictView& v) { v.keyID = false; }), 2, 3, ""},
      {"10 not asked before version 3", with(server, [](StrictView& v) { v.keyID = false; v.version = 2; }), 0, 2, ""},
      {"11 no subject key identifier", with(ca, [](StrictView& v) { v.subjectKeyID = false; }), 2, 3,
       "is a certificate authority with no subject key identifier"},
      {"empty key usage, alone", with(server, [](StrictView& v) { v.keyUsage = true; v.usage = 0; }), 0, 1,
       "has a key usage extension with no usage in it"},
  };
  // The whole clause is compared, so rewording a sentence in Breach means rewording it here too.
  for (const Case& c : cases) EXPECT_EQ(Breach(c.view, c.at, c.of), c.want) << c.name;
}

TEST(StrictView, ReadsOpenSSLsParseAndTheRawExtensions) {
  // The constraints text has no "critical," prefix, which is why constraintsCritical is expected
  // false below while authority and pathLength are true.
  const auto root = Make({.cn = "Root", .extensions = testing::AuthorityExtensions(true, "CA:TRUE,pathlen:1")});
  const StrictReading r = StrictViewOf(root.der());
  EXPECT_EQ(r.reason, "");
  EXPECT_EQ(r.view.version, 3);
  EXPECT_TRUE(r.view.authority && r.view.pathLength && r.view.constraints && r.view.subjectKeyID);
  EXPECT_FALSE(r.view.constraintsCritical);
  EXPECT_EQ(r.view.usage, kUsageCertSign | kUsageCRLSign);
  EXPECT_EQ(r.view.altNames, -1);

  // A version 1 certificate that carries extensions all the same: they must still be read into the
  // view, and `extended` records that they were there. It counts as v1Root at the same time, so
  // that flag does not imply missing constraints.
  const auto early = Make({.cn = "Early", .version = 1, .extensions = {Conf(NID_basic_constraints, "critical,CA:TRUE")}});
  const StrictReading e = StrictViewOf(early.der());
  EXPECT_TRUE(e.view.extended && e.view.v1Root && e.view.constraints && e.view.authority);

  struct Case {
    std::string name;
    testing::Shape shape;
    std::string reason;
  };
  // Carrying one of the first two extensions is enough for a reason, even though their bytes are
  // well-formed DER. The key usage case holds an OCTET STRING (0x04) where a BIT STRING (0x03)
  // belongs, the shape BitsOf refuses. The Netscape type gives no reason, because the view has its
  // own field for it.
  const Case cases[] = {
      {"proxy certificate", {.cn = "p", .extensions = {Raw("1.3.6.1.5.5.7.1.14", true, {0x30, 0x0A, 0x30, 0x08, 0x06, 0x06, 0x2B, 0x06, 0x01, 0x05, 0x05, 0x07})}},
       "carries a proxy certificate extension, which OpenSSL reads and this program does not"},
      {"AS identifiers", {.cn = "p", .extensions = {Raw("1.3.6.1.5.5.7.1.8", true, {0x30, 0x00})}},
       "carries an IP address or AS number extension, which OpenSSL reads and this program does not"},
      {"a key usage that is no BIT STRING", {.cn = "p", .extensions = {Raw("2.5.29.15", true, {0x04, 0x00})}},
       "carries the extension 2.5.29.15 in a form this program could not read"},
      {"Netscape type", {.cn = "p", .extensions = {Conf(NID_netscape_cert_type, "server")}}, ""},
      {"another spelling of its own name", {.cn = "", .version = 1}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StrictViewOf(Make(c.shape).der()).reason, c.reason) << c.name;

  // Issued by "CN=Spelt" while named "CN=SPELT": not one name byte for
  // byte, though OpenSSL may take it for one.
  const auto spelt = Make({.cn = "Spelt", .extensions = testing::AuthorityExtensions(true)});
  const auto shouting = Make({.cn = "SPELT", .issuer = &spelt, .version = 1});
  EXPECT_EQ(StrictViewOf(shouting.der()).reason,
            "names itself as its issuer in another spelling, which OpenSSL may read as the same name");
}

// The subject is preferred, the issuer stands in when the subject is empty, and a fixed phrase
// covers a certificate with neither, so the result is never an empty string for these inputs.
TEST(StrictView, CertificateNames) {
  const auto named = Make({.cn = "Named"});
  const auto nameless = Make({.cn = "", .emptyIssuer = true});
  const auto issued = Make({.cn = "", .issuer = &named});
  EXPECT_EQ(CertificateName(named.der()), "CN=Named");
  EXPECT_EQ(CertificateName(nameless.der()), "with neither a subject nor an issuer");
  EXPECT_EQ(CertificateName(issued.der()), "issued by CN=Named");
}

}  // namespace
}  // namespace vantrel::adapter::probe
