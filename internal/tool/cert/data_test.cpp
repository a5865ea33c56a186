/*
 * Checks the JSON record of an input against values computed independently by the openssl command
 * line, and against fixed texts where the made certificates' contents are known. DataOf runs names
 * through answer() at a fixed instant and returns the record, which Text and Compact then read
 * member by member. The last test needs no made certificates and calls serialHex directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "internal/tool/cert/fixture_test.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::tool::cert {
namespace {

using jsontext::Value;
using testing::At;
using testing::Chains;
using testing::InputOf;

Value DataOf(const std::vector<std::string>& names, std::string form = "pem") {
  auto outcome = answer(InputOf(names, std::move(form)), At("2026-06-01T00:00:00Z"));
  EXPECT_TRUE(outcome) << outcome.error().Message();
  // A failed answer or a missing record gives null after the failure has been noted.
  return outcome && outcome->Data ? *outcome->Data : Value::Null();
}

// An absent member gives a marker instead of a null dereference, so a missing key shows up as an
// ordinary mismatch.
std::string Text(const Value* v) { return v ? v->Text : "(absent)"; }

std::string Compact(const Value* v) { return v ? jsontext::Compact(*v).value_or("?") : "(absent)"; }

// What openssl prints after "=" for the certificate, lower case, without colons.
std::string OpenSSLSays(const std::string& name, const std::string& options) {
  // The commands print a label, "=" and the value, so cutting at "=" leaves the value, and
  // dropping the colons turns AB:CD into ABCD.
  std::string out = Chains().Run("openssl x509 -in " + name + ".pem -noout " + options +
                                 " | cut -d= -f2 | tr -d :");
  // The record writes lower-case hex. The lambda takes an unsigned char because tolower is
  // undefined for negative values.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

class CertData : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Chains().error, ""); }
};

TEST_F(CertData, RecordsWhatOpenSSLComputes) {
  const std::vector<std::string> names{"leaf", "inter", "root"};
  const Value data = DataOf(names);
  // Compares names in sequence, so the order of the record's members is tested and not just their
  // presence.
  std::vector<std::string> keys;
  for (const auto& m : data.Members) keys.push_back(m.Name);
  EXPECT_EQ(keys, (std::vector<std::string>{"form", "certificates", "unreadable", "chain", "skipped"}));
  EXPECT_EQ(Text(data.Get("form")), "pem");
  EXPECT_EQ(Compact(data.Get("chain")),
            R"({"path":[1,2,3],"in_order":true,"end":"self_signed","outside":[],"duplicates":[]})");
  const Value& certificates = *data.Get("certificates");
  ASSERT_EQ(certificates.Items.size(), 3u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const Value& c = certificates.Items[i];
    // Counts the members describe() adds. A new member needs this number raised, even if nothing
    // else here looks at it.
    EXPECT_EQ(c.Members.size(), 25u);
    EXPECT_EQ(Text(c.Get("fingerprint_sha256")), OpenSSLSays(names[i], "-fingerprint -sha256"));
    EXPECT_EQ(Text(c.Get("fingerprint_sha1")), OpenSSLSays(names[i], "-fingerprint -sha1"));
    // OpenSSL's text may start with zero bytes, which the record does not write, so they are
    // removed two digits at a time: 00AB, lowered to 00ab, becomes ab.
    std::string serial = OpenSSLSays(names[i], "-serial");
    while (serial.starts_with("00")) serial.erase(0, 2);
    EXPECT_EQ(Text(c.Get("serial_number")), serial);
    // Rebuilds the pin from the certificate: take out the public key, convert it to DER, hash it
    // with SHA-256 and write the raw digest in base64. That is why it is compared without the hex
    // clean-up in OpenSSLSays.
    EXPECT_EQ(Text(c.Get("spki_sha256")),
              Chains().Run("openssl x509 -in " + names[i] +
                           ".pem -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst "
                           "-sha256 -binary | base64"));
  }
  const Value& leaf = certificates.Items[0];
  EXPECT_EQ(Text(leaf.Get("subject")), "CN=leaf.example");
  EXPECT_EQ(Text(leaf.Get("issuer")), "CN=Example Intermediate,O=Example");
  EXPECT_EQ(Text(leaf.Get("not_before")), "2025-01-01T00:00:00Z");
  EXPECT_EQ(Text(leaf.Get("not_after")), "2027-01-01T00:00:00Z");
  EXPECT_EQ(Compact(leaf.Get("dns_names")), R"(["leaf.example","www.leaf.example"])");
  EXPECT_EQ(Compact(leaf.Get("ip_addresses")), R"(["192.0.2.7"])");
  EXPECT_EQ(Compact(leaf.Get("is_ca")), "false");
  EXPECT_EQ(Compact(leaf.Get("max_path_length")), "null");
  EXPECT_EQ(Compact(leaf.Get("self_signed")), "false");
  EXPECT_EQ(Compact(leaf.Get("public_key")), R"({"algorithm":"ECDSA","bits":256,"curve":"P-256"})");
  // The leaf's key is ECDSA, yet its signature is RSA, because a certificate is signed with its
  // issuer's key and not its own.
  EXPECT_EQ(Text(leaf.Get("signature_algorithm")), "SHA256-RSA");
  EXPECT_EQ(Compact(leaf.Get("key_usage")), R"(["digitalSignature"])");
  EXPECT_EQ(Compact(leaf.Get("extended_key_usage")), R"(["serverAuth"])");
  // Ties two records together: the identifier the leaf gives for its issuer has to be the one the
  // intermediate gives for itself.
  EXPECT_EQ(Text(leaf.Get("authority_key_id")), Text(certificates.Items[1].Get("subject_key_id")));
  EXPECT_EQ(Compact(leaf.Get("issuing_certificate_urls")), R"(["http://ca.example/inter.crt"])");
  EXPECT_EQ(Compact(leaf.Get("ocsp_servers")), R"(["http://ocsp.example/"])");
  EXPECT_EQ(Compact(leaf.Get("crl_distribution_points")), R"(["http://crl.example/inter.crl"])");
  // The intermediate's limit of 0 and the root's missing limit have to stay distinct, as 0 and
  // null.
  EXPECT_EQ(Compact(certificates.Items[1].Get("max_path_length")), "0");
  EXPECT_EQ(Compact(certificates.Items[2].Get("is_ca")), "true");
  EXPECT_EQ(Compact(certificates.Items[2].Get("max_path_length")), "null");
  EXPECT_EQ(Compact(certificates.Items[2].Get("self_signed")), "true");
}

// A consumer can rely on the keys being there: lists without content are written as [] and missing
// single values as null, not left out.
TEST_F(CertData, AbsentThingsAreEmptyListsAndNulls) {
  const Value data = DataOf({"clientonly"});
  const Value& c = data.Get("certificates")->Items.at(0);
  for (const char* list : {"dns_names", "ip_addresses", "email_addresses", "uris", "key_usage",
                           "issuing_certificate_urls", "ocsp_servers", "crl_distribution_points"}) {
    EXPECT_EQ(Compact(c.Get(list)), "[]") << list;
  }
  EXPECT_EQ(Compact(c.Get("subject_key_id")), "null");
  EXPECT_EQ(Compact(c.Get("authority_key_id")), "null");
  EXPECT_EQ(Compact(c.Get("extended_key_usage")), R"(["clientAuth"])");
}

TEST_F(CertData, UnreadableAndCopies) {
  const Value x5c = DataOf({"leaf", "-"}, "x5c");
  EXPECT_EQ(Text(x5c.Get("form")), "x5c");
  // The unreadable second element is not in this list, but it keeps number 2 in the other one.
  EXPECT_EQ(x5c.Get("certificates")->Items.size(), 1u);
  EXPECT_EQ(Compact(x5c.Get("unreadable")), R"([{"number":2,"reason":"it is not base64"}])");

  const Value twice = DataOf({"root", "root"});
  const auto& copies = twice.Get("certificates")->Items;
  ASSERT_EQ(copies.size(), 2u);
  // Two copies of a certificate are listed twice and differ only in "number", the first member.
  // Setting it to 1 in a copy of the second record allows comparing all the other members at once.
  Value second = copies[1];
  second.Members.front().Value = Value::Int(1);
  EXPECT_EQ(second, copies[0]);  // only the numbers differ
  EXPECT_EQ(Compact(twice.Get("chain")->Get("duplicates")), "[[1,2]]");
}

// A default certificate has an empty serial, which covers the zero case; the last one shows that a
// byte below 0x10 keeps its leading digit.
TEST(CertSerial, Hex) {
  certfacts::Certificate c;
  EXPECT_EQ(serialHex(c), "00");
  c.SerialNumber = {0x0A};
  EXPECT_EQ(serialHex(c), "0a");
  c.SerialNumber = {0x01, 0xFF};
  EXPECT_EQ(serialHex(c), "01ff");
}

}  // namespace
}  // namespace vantrel::tool::cert
