/*
 * Checks the two usage tables and the TLS decision drawn from them. Apart from one empty case,
 * purposes go in as dotted OIDs and pass through ExtKeyUsagesOf first, so the later steps are
 * tested on the split it makes.
 */
#include "internal/tool/certfacts/usage.hpp"

#include <gtest/gtest.h>

namespace vantrel::tool::certfacts {
namespace {

using Names = std::vector<std::string>;

TEST(KeyUsages, NamesSetBitsInTableOrder) {
  EXPECT_EQ(KeyUsages(0), Names{});
  // 32 | 1 is 33: the names follow the table, not the order in which the bits are written here.
  EXPECT_EQ(KeyUsages(32 | 1), (Names{"digitalSignature", "keyCertSign"}));
  EXPECT_EQ(KeyUsages(256 | 128 | 4), (Names{"keyEncipherment", "encipherOnly", "decipherOnly"}));
  EXPECT_EQ(KeyUsages(511), (Names{"digitalSignature", "contentCommitment", "keyEncipherment",
                                   "dataEncipherment", "keyAgreement", "keyCertSign", "cRLSign",
                                   "encipherOnly", "decipherOnly"}));
  EXPECT_EQ(KeyUsages(0xFE00), Names{});  // no bit beyond decipherOnly has a name
}

TEST(ExtendedKeyUsages, KnownPurposesFirstThenOtherOIDs) {
  // The unknown OID stands between two known ones and comes out behind both.
  const ExtKeyUsages usages = ExtKeyUsagesOf({"1.3.6.1.5.5.7.3.1", "1.2.3.4", "1.3.6.1.5.5.7.3.2"});
  EXPECT_EQ(usages.known, (std::vector{ExtKeyUsage::kServerAuth, ExtKeyUsage::kClientAuth}));
  EXPECT_EQ(usages.unknown, Names{"1.2.3.4"});
  EXPECT_EQ(ExtendedKeyUsages(usages), (Names{"serverAuth", "clientAuth", "1.2.3.4"}));
}

TEST(ExtendedKeyUsages, EveryRowIsFoundByItsOID) {
  // The round trip also guards against a doubled row: the search stops at the first match, so a
  // second row with the same OID would come back with the first one's usage.
  for (const ExtKeyUsageRow& row : extendedKeyUsages) {
    const ExtKeyUsages usages = ExtKeyUsagesOf({std::string(row.oid)});
    EXPECT_EQ(usages.known, std::vector{row.usage}) << row.oid;
    EXPECT_EQ(ExtendedKeyUsages(usages), Names{std::string(row.name)});
  }
  // A longer or shorter OID is another OID.
  EXPECT_EQ(ExtKeyUsagesOf({"1.3.6.1.5.5.7.3.1.0", "1.3.6.1.5.5.7.3"}).unknown,
            (Names{"1.3.6.1.5.5.7.3.1.0", "1.3.6.1.5.5.7.3"}));
  EXPECT_EQ(ExtendedKeyUsages({}), Names{});
}

TEST(ServesTLS, OnlyAnUnrestrictedKeyOrAServerPurpose) {
  struct Case {
    std::vector<std::string> oids;
    bool serves;
  };
  // A client purpose next to anyExtendedKeyUsage still serves, since one suitable purpose is
  // enough; Microsoft's server gated crypto is a known purpose and yet does not count.
  const Case cases[] = {
      {{}, true},
      {{"1.3.6.1.5.5.7.3.1"}, true},
      {{"2.5.29.37.0"}, true},
      {{"1.3.6.1.5.5.7.3.2", "2.5.29.37.0"}, true},
      {{"1.3.6.1.5.5.7.3.2"}, false},
      {{"1.2.3.4"}, false},
      {{"1.3.6.1.4.1.311.10.3.3"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ServesTLS(ExtKeyUsagesOf(c.oids)), c.serves) << ::testing::PrintToString(c.oids);
  }
}

}  // namespace
}  // namespace vantrel::tool::certfacts
