/*
 * Takes one full report through a round trip, encoding it, decoding the text and encoding the
 * result again, and compares the first text with a golden file.
 */
#include <gtest/gtest.h>

#include "internal/adapter/render/golden_test_support.hpp"
#include "internal/adapter/render/json_form.hpp"
#include "internal/adapter/render/json_schema.hpp"
#include "internal/adapter/render/json_test_support.hpp"
#include "internal/adapter/render/read_saved.hpp"
#include "internal/core/report/validate.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;
using testing::ExpectGolden;
using testing::ExpectJqReads;
using testing::Full;

TEST(JsonGoldenTest, AFullReportIsWrittenReadBackAndWrittenAgainByteForByte) {
  const report::Report full = Full();
  // Stops if the sample itself is invalid, before the encoder is judged by it.
  ASSERT_FALSE(report::Validate(full)) << report::Validate(full).Message();

  auto first = Encode(full);
  ASSERT_TRUE(first);
  EXPECT_FALSE(ValidateDocument(*first)) << ValidateDocument(*first).Message();
  ExpectGolden("json", "report.json", *first);
  ExpectJqReads(*first);

  auto back = Decode(*first);
  ASSERT_TRUE(back) << back.error().Message();
  auto second = Encode(*back);
  ASSERT_TRUE(second);
  // Equal bytes show that Decode kept everything the form writes; model data the form leaves out
  // would not show here.
  EXPECT_EQ(*second, *first);
}

}  // namespace
}  // namespace vantrel::adapter::render
