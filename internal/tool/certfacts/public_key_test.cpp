/*
 * Checks how public keys are named, measured and judged. Keys come from the shared fixture, from
 * two fixed curve keys in hex, and from SubjectPublicKeyInfo bytes built by hand. The hand-built
 * ones carry filler in place of a key, to show that ML-DSA is named without being decoded and that
 * other named algorithms are refused. Wording, JSON and the checkable limit are tested on
 * PublicKey values written in place, with no key to read.
 */
#include "internal/tool/certfacts/public_key.hpp"

#include <gtest/gtest.h>

#include "internal/tool/certfacts/der_build_test.hpp"
#include "internal/tool/certfacts/fixture_test.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::tool::certfacts {
namespace {

using core::status::Status;
using testing::Made;
using testing::build::Bytes;
using testing::build::Cat;
using testing::build::OID;
using testing::build::TLV;

// The 0x00 before the key is the BIT STRING's count of unused bits. The algorithm identifier holds
// the OID alone, without parameters.
Bytes SPKI(std::string_view oid, const Bytes& key) {
  return TLV(0x30, Cat({TLV(0x30, OID(oid)), TLV(0x03, Cat({{0x00}, key}))}));
}

TEST(Key, DescribesEachKindOfKey) {
  const Made& made = Made::Get();
  ASSERT_EQ(made.error, "");
  struct Case {
    std::string name;
    PublicKey key;
    std::string words;
  };
  // The 20000-bit key is still described, though Checkable turns it down. The X25519 key has an
  // OID outside the table of names, which gives "unknown" and not an error. DSA is named without a
  // size.
  const Case cases[] = {
      {"ca", {"RSA", 2048, std::nullopt}, "RSA, 2048 bits"},
      {"r1023", {"RSA", 1023, std::nullopt}, "RSA, 1023 bits"},
      {"r2047", {"RSA", 2047, std::nullopt}, "RSA, 2047 bits"},
      {"big-spki", {"RSA", 20000, std::nullopt}, "RSA, 20000 bits"},
      {"leaf", {"ECDSA", 256, "P-256"}, "ECDSA, P-256"},
      {"p384", {"ECDSA", 384, "P-384"}, "ECDSA, P-384"},
      {"ed", {"Ed25519", std::nullopt, std::nullopt}, "Ed25519"},
      {"dsa", {"DSA", std::nullopt, std::nullopt}, "DSA"},
      {"x25519-spki", {"unknown", std::nullopt, std::nullopt}, "unknown"},
  };
  for (const Case& c : cases) {
    auto key = Key(made.SPKIOf(c.name));
    // The message is streamed only when the assertion fails, so error() is not asked of a good
    // result.
    ASSERT_TRUE(key) << c.name << ": " << key.error().Message();
    EXPECT_EQ(*key, c.key) << c.name;
    EXPECT_EQ(Words(*key), c.words) << c.name;
  }
}

Bytes FromHex(std::string_view hex) {
  Bytes out;
  // Two digits make a byte, and an odd digit at the end would be dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

TEST(Key, ACurvesSizeIsItsFieldsNotItsOrders) {
  struct Case {
    std::string_view spki;  // a public key on the curve, made once with openssl
    std::string json;
  };
  // secp160r1 has no NIST name and keeps OpenSSL's short one, while sect233k1 is written "K-233".
  // The sizes expected are 160 and 233, not the 161 and 232 of the group orders.
  const Case cases[] = {
      // The group order is 161 bits long.
      {"303e301006072a8648ce3d020106052b81040008032a0004edbccd7aeba2a025c109d4d8a3311143b46fbe89"
       "148ccf2d8ff140ea630fc8a38fc60fdcdb851ee1",
       R"({"algorithm":"ECDSA","bits":160,"curve":"secp160r1"})"},
      // A binary field; the group order is 232 bits long.
      {"3052301006072a8648ce3d020106052b8104001a033e0004001e49c28cf284ddf13efa255ab55c0243e3768c"
       "02b3feb869202385926b01242df2b0b7583ca32ede4e9b239d3322d6dfed356d14fc72fa53895101",
       R"({"algorithm":"ECDSA","bits":233,"curve":"K-233"})"},
  };
  for (const Case& c : cases) {
    auto key = Key(FromHex(c.spki));
    ASSERT_TRUE(key) << c.json << ": " << key.error().Message();
    // Comparing the written text checks the order of the members as well as their values.
    EXPECT_EQ(jsontext::Compact(JSON(*key)).value(), c.json);
  }
}

TEST(Key, NamesMLDSAWithoutReadingIt) {
  // Bytes(64, 1) is 64 bytes of value 1, filler that serves for the key because it is not decoded.
  auto key = Key(SPKI("2.16.840.1.101.3.4.3.18", Bytes(64, 1)));
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, (PublicKey{"ML-DSA", std::nullopt, std::nullopt}));
}

TEST(Key, RefusesAnUnreadableKeyOfANamedAlgorithm) {
  for (const char* oid : {"1.2.840.113549.1.1.1", "1.2.840.10045.2.1", "1.3.101.112"}) {
    // Two bytes are no key for any of the three: RSA needs a SEQUENCE, the curve key lacks its
    // curve parameters, and Ed25519 needs 32 bytes.
    auto key = Key(SPKI(oid, {0x01, 0x02}));
    ASSERT_FALSE(key) << oid;
    EXPECT_TRUE(key.error().Message().ends_with("public key cannot be read")) << key.error().Message();
  }
}

TEST(Words, SaysCurveOrSizeOrAlgorithmAlone) {
  EXPECT_EQ(Words({"RSA", 4096, std::nullopt}), "RSA, 4096 bits");
  // Bits is set here too, but the curve alone is written.
  EXPECT_EQ(Words({"ECDSA", 521, "P-521"}), "ECDSA, P-521");
  EXPECT_EQ(Words({"ECDSA", 256, std::nullopt}), "ECDSA, 256 bits");  // explicit curve parameters
  EXPECT_EQ(Words({"Ed25519", std::nullopt, std::nullopt}), "Ed25519");
}

TEST(PublicKeyJSON, KeysInOrderWithNullForWhatTheKeyHasNot) {
  // A missing size or curve is written as null, not left out, so the three members are there for
  // each kind of key.
  EXPECT_EQ(jsontext::Compact(JSON({"RSA", 2048, std::nullopt})).value(),
            R"({"algorithm":"RSA","bits":2048,"curve":null})");
  EXPECT_EQ(jsontext::Compact(JSON({"ECDSA", 384, "P-384"})).value(),
            R"({"algorithm":"ECDSA","bits":384,"curve":"P-384"})");
  EXPECT_EQ(jsontext::Compact(JSON({"Ed25519", std::nullopt, std::nullopt})).value(),
            R"({"algorithm":"Ed25519","bits":null,"curve":null})");
}

TEST(Checkable, OnlyRSAOver16384BitsIsNot) {
  // The pair 16384 and 16385 pins the limit from both sides.
  EXPECT_TRUE(Checkable({"RSA", 16384, std::nullopt}));
  EXPECT_FALSE(Checkable({"RSA", 16385, std::nullopt}));
  EXPECT_FALSE(Checkable({"RSA", 20000, std::nullopt}));
  EXPECT_TRUE(Checkable({"ECDSA", 521, "P-521"}));
  EXPECT_TRUE(Checkable({"unknown", std::nullopt, std::nullopt}));
}

TEST(RSAKeyStatus, JudgesRSAByModulusAndPassesOtherKeys) {
  const Made& made = Made::Get();
  ASSERT_EQ(made.error, "");
  struct Case {
    std::string name;
    Status status;
    int bits;
  };
  // "leaf" is a 256-bit ECDSA key and still reports 0, since the length is given for RSA alone.
  // The 20000-bit key passes because this judges strength, not whether OpenSSL can compute with
  // it.
  const Case cases[] = {
      {"r1023", Status::Fail, 1023}, {"r1024", Status::Warn, 1024}, {"r2047", Status::Warn, 2047},
      {"ca", Status::Pass, 2048},    {"leaf", Status::Pass, 0},     {"ed", Status::Pass, 0},
      {"big-spki", Status::Pass, 20000},
  };
  for (const Case& c : cases) {
    auto key = Key(made.SPKIOf(c.name));
    ASSERT_TRUE(key) << c.name;
    auto [status, bits] = RSAKeyStatus(*key);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(bits, c.bits) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::tool::certfacts
