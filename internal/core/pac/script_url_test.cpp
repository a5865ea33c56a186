#include "internal/core/pac/script_url.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::pac {
namespace {

TEST(ScriptURL, CutAsBrowsersCutIt) {
  const struct {
    const char* url;
    const char* want;
  } cases[] = {
      {"https://example.com:8443/reports/2026?token=s3cret&x=1#part", "https://example.com:8443/"},
      {"https://example.com/", "https://example.com/"},
      {"https://example.com", "https://example.com/"},
      {"https://example.com/?", "https://example.com/"},
      {"https://[2001:db8::1]:8443/a?b", "https://[2001:db8::1]:8443/"},
      {"https://alice:hunter2@example.com/a", "https://example.com/"},
      {"http://example.com/reports/2026?token=s3cret#part", "http://example.com/reports/2026?token=s3cret"},
      {"http://alice:hunter2@example.com:8080/a?b=c", "http://example.com:8080/a?b=c"},
      {"http://example.com/#", "http://example.com/"},
  };
  for (const auto& c : cases) {
    auto url = base::ParseURL(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(ScriptURL(*url), c.want) << c.url;
  }
}

}  // namespace
}  // namespace vantrel::core::pac
