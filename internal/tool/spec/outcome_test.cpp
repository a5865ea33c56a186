#include "internal/tool/spec/outcome.hpp"

#include <gtest/gtest.h>

namespace vantrel::tool::spec {
namespace {

using core::status::Status;

std::vector<std::string> Sorted(std::vector<Check> checks, std::vector<std::string> order) {
  SortChecks(checks, order);
  std::vector<std::string> out;
  for (const Check& c : checks) out.push_back(c.Status.String() + " " + c.ID + c.Summary);
  return out;
}

TEST(SortChecks, ByStatusThenByTheToolsOrder) {
  EXPECT_EQ(Sorted({{"b", Status::Pass, ""}, {"a", Status::Fail, ""}, {"a", Status::Pass, ""}},
                   {"a", "b"}),
            (std::vector<std::string>{"FAIL a", "PASS a", "PASS b"}));
  // Unknown IDs and words outside the four go last (all such words rank
  // alike, then by ID); equal keys keep their order.
  EXPECT_EQ(Sorted({{"x", Status::Warn, "1"},
                    {"b", Status("SOSO"), ""},
                    {"z", Status::Warn, "2"},
                    {"b", Status::Unknown, ""},
                    {"a", Status::Warn, ""},
                    {"x", Status::Warn, "3"},
                    {"a", Status(""), ""}},
                   {"a", "b"}),
            (std::vector<std::string>{"WARN a", "WARN x1", "WARN z2", "WARN x3", "UNKNOWN b", " a",
                                      "SOSO b"}));
}

TEST(Refusal, IsAnErrorWithTheReasonAlone) {
  const base::Error err = Refusal{"this is not a certificate."}.Err();
  EXPECT_EQ(err.Message(), "this is not a certificate.");
  const Refusal* r = base::As<Refusal>(err);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Error(), "this is not a certificate.");
  EXPECT_EQ(base::As<Refusal>(base::Error::New("other")), nullptr);
}

}  // namespace
}  // namespace vantrel::tool::spec
