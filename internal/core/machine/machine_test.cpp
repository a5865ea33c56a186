/*
 * Tests Read with a made-up environment instead of the real one. The helper turns a map into a
 * Lookup and can record the names asked for, which lets the tests check the order and number of
 * lookups as well as the findings. Findings are picked by index, so the tests also depend on the
 * order of Variables.
 */
#include "internal/core/machine/machine.hpp"

#include <map>

#include <gtest/gtest.h>

namespace vantrel::core::machine {
namespace {

// The returned function owns its copy of the map, but only points at the list in asked, which must
// outlive each call of it.
Lookup from(std::map<std::string, std::string> env, std::vector<std::string>* asked = nullptr) {
  return [env = std::move(env), asked](std::string_view name) -> std::optional<std::string> {
    if (asked) asked->emplace_back(name);
    auto it = env.find(std::string(name));
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Read, WithoutLookupAnswersUnknown) {
  Result r = Read(Lookup{});
  EXPECT_EQ(r.Status, status::Status::Unknown);
  EXPECT_EQ(r.Reason, status::Reason::ProbeError);
  EXPECT_EQ(r.Detail,
            "no way to read the environment was supplied, so nothing about this machine's "
            "context was established");
  // No list at all, rather than an empty one: nothing was read, which differs from having read and
  // found nothing.
  EXPECT_FALSE(r.Findings.has_value());
}

TEST(Read, NothingSetGivesTwentyFiveDefaultFindingsInTableOrder) {
  std::vector<std::string> asked;
  Result r = Read(from({}, &asked));
  EXPECT_EQ(r.Status, status::Status::Pass);
  EXPECT_TRUE(r.Reason.Empty());
  EXPECT_EQ(r.Detail, "read 25 environment variables that decide trust and proxying");
  // Stops the test here if there is no list, since the lines below dereference it.
  ASSERT_TRUE(r.Findings.has_value());
  ASSERT_EQ(r.Findings->size(), 25u);
  EXPECT_EQ(asked, Variables());  // each looked up once, in order
  EXPECT_EQ(asked.front(), "HTTP_PROXY");
  EXPECT_EQ(asked[1], "http_proxy");
  EXPECT_EQ(asked.back(), "container");
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const report::Finding& f = (*r.Findings)[i];
    EXPECT_EQ(f.Kind, report::FindingKind::EnvironmentVariable);
    EXPECT_EQ(f.Source, report::Source::Default);
    EXPECT_EQ(f.Summary, asked[i] + " is not set");
    ASSERT_TRUE(f.EnvironmentVariable.has_value());
    EXPECT_EQ(f.EnvironmentVariable->Name, asked[i]);
    EXPECT_FALSE(f.EnvironmentVariable->Set);
    EXPECT_EQ(f.EnvironmentVariable->Value, "");
  }
}

TEST(Read, SetAndEmptyValuesAreToldApartAndKeptRaw) {
  Result r = Read(from({{"https_proxy", "http://u:p@proxy:3128"}, {"NO_PROXY", ""}}));
  ASSERT_TRUE(r.Findings.has_value());
  // Index 3 is https_proxy in the order of Variables; 2 is its upper-case twin and 6 is NO_PROXY.
  const report::Finding& lower = (*r.Findings)[3];
  EXPECT_EQ(lower.Summary, "https_proxy is set");
  EXPECT_EQ(lower.Source, report::Source::Detected);
  EXPECT_TRUE(lower.EnvironmentVariable->Set);
  EXPECT_EQ(lower.EnvironmentVariable->Value, "http://u:p@proxy:3128");  // masked by the run
  // Read sets this to false without looking into the value, even when it holds a user and password
  // as here.
  EXPECT_FALSE(lower.EnvironmentVariable->CarriedCredentials);

  const report::Finding& empty = (*r.Findings)[6];
  EXPECT_EQ(empty.Summary, "NO_PROXY is set to nothing");
  EXPECT_EQ(empty.Source, report::Source::Detected);
  EXPECT_TRUE(empty.EnvironmentVariable->Set);
  EXPECT_EQ(empty.EnvironmentVariable->Value, "");

  // Setting the lower-case name must leave the upper-case row unset, because each spelling is
  // looked up by itself.
  EXPECT_EQ((*r.Findings)[2].Summary, "HTTPS_PROXY is not set");
}

TEST(ProxyVariables, AreTheEightSingleUnderscoreProxyNames) {
  EXPECT_EQ(ProxyVariables(),
            (std::vector<std::string>{"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy",
                                      "ALL_PROXY", "all_proxy", "NO_PROXY", "no_proxy"}));
}

}  // namespace
}  // namespace vantrel::core::machine
