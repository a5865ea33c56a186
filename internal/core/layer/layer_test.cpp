/*
 * Pins the layer table: its order, its names, one summary, and the answers for words outside it.
 */
#include "internal/core/layer/layer.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::layer {
namespace {

TEST(Layer, AllIsRegistryOrder) {
  std::vector<std::string> ids, names;
  for (const ID& id : All()) {
    ids.push_back(id.String());
    names.push_back(id.Name());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"L0", "L1", "L2", "L3", "L4", "L5"}));
  EXPECT_EQ(names, (std::vector<std::string>{"Context", "Name resolution", "Proxy", "TCP", "TLS",
                                             "Trust matrix"}));
  // Position must be the inverse of indexing All, so a reordered row shows up here as well.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(All()[i].Position(), i);
  EXPECT_EQ(ID::L3, All()[3]);
}

TEST(Layer, LookupsCompareExactly) {
  // Wrong case, an unknown number and stray spaces must miss alike, as nothing is trimmed or
  // folded before the comparison.
  for (const char* word : {"l0", "L6", "", " L0", "L0 "}) {
    ID id(word);
    EXPECT_FALSE(id.Valid()) << word;
    EXPECT_EQ(id.Position(), -1) << word;
    EXPECT_EQ(id.Name(), "") << word;
    EXPECT_EQ(id.Summary(), "") << word;
  }
}

TEST(Layer, Summary) {
  EXPECT_EQ(ID::L2.Summary(), "which proxy will actually be used for this URL, and by which tool");
}

}  // namespace
}  // namespace vantrel::core::layer
