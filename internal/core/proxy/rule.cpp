/*
 * Ties each rule word to its fixed texts in one constant table and answers the Rule accessors from
 * it. An accessor goes through field, which finds the row with lookup and gives an empty string
 * for an unknown word; Valid is the same lookup without the text. NoProxyRules and AllRules are
 * cut from row ranges of that table, so its row order is the order callers see, while
 * EnvironmentRules names its constants directly. Each list is built once, on its first call, and
 * handed out by reference.
 */
#include "internal/core/proxy/rule.hpp"

#include <array>
#include <string_view>

namespace vantrel::core::proxy {
namespace {

// The views point at string literals, so a row owns nothing and the table can be constexpr. An
// empty field means there is nothing to tell, such as no setting the program needs first.
struct ruleText {
  std::string_view rule;
  std::string_view meaning;
  std::string_view program;
  std::string_view key;
  std::string_view versions;
  std::string_view condition;
};

constexpr std::string_view nodeCondition = "NODE_USE_ENV_PROXY=1";

// The first 14 rows are the NO_PROXY readings.
constexpr std::size_t noProxyCount = 14;

// Row order carries meaning: NoProxyRules takes the first noProxyCount rows, so a new NO_PROXY
// reading goes above wininet and raises both that count and the array size. A size larger than the
// rows given would still compile, but it would leave blank rows at the end, and the empty word
// would then pass as a valid rule.
constexpr std::array<ruleText, 19> ruleTexts{{
    {"no_proxy_curl", "the NO_PROXY environment variable, as curl reads it", "curl and git", "curl",
     "8.23.0", ""},
    {"no_proxy_dotnet", "the NO_PROXY environment variable, as .NET reads it", ".NET", "dotnet",
     "10 and earlier", ""},
    {"no_proxy_dotnet_11", "the NO_PROXY environment variable, as .NET 11 reads it", ".NET",
     "dotnet", "11 and later", ""},
    {"no_proxy_go", "the NO_PROXY environment variable, as Go's net/http reads it", "Go", "go",
     "1.27", ""},
    {"no_proxy_python", "the NO_PROXY environment variable, as Python's urllib reads it",
     "Python urllib", "python", "3.10 and later", ""},
    {"no_proxy_requests", "the NO_PROXY environment variable, as requests up to 2.33 reads it",
     "requests and pip", "requests", "requests 2.33 and earlier, pip 26.1 and earlier", ""},
    {"no_proxy_requests_2_34", "the NO_PROXY environment variable, as requests from 2.34 reads it",
     "requests and pip", "requests", "requests 2.34 and later, pip 26.2 and later", ""},
    {"no_proxy_node_http", "the NO_PROXY environment variable, as Node.js http reads it",
     "Node.js http and https", "node_http", "22.21 and later 22, 24.5 to 24.15, 26.0",
     nodeCondition},
    {"no_proxy_node_http_24_16",
     "the NO_PROXY environment variable, as Node.js http from 24.16 reads it",
     "Node.js http and https", "node_http", "24.16 and later 24, 26.1 and later", nodeCondition},
    {"no_proxy_node_fetch", "the NO_PROXY environment variable, as Node.js fetch reads it",
     "Node.js fetch", "node_fetch", "22.21 and later 22, 24.0 to 24.14.0", nodeCondition},
    {"no_proxy_node_fetch_24_14_1",
     "the NO_PROXY environment variable, as Node.js fetch from 24.14.1 reads it", "Node.js fetch",
     "node_fetch", "24.14.1 and later 24, 26.0 to 26.7", nodeCondition},
    {"no_proxy_node_fetch_26_8",
     "the NO_PROXY environment variable, as Node.js fetch from 26.8 reads it", "Node.js fetch",
     "node_fetch", "26.8.0 to 26.8.1", nodeCondition},
    {"no_proxy_node_fetch_26_8_2",
     "the NO_PROXY environment variable, as Node.js fetch from 26.8.2 reads it", "Node.js fetch",
     "node_fetch", "26.8.2 to 26.10", nodeCondition},
    {"no_proxy_node_fetch_26_11",
     "the NO_PROXY environment variable, as Node.js fetch from 26.11 reads it", "Node.js fetch",
     "node_fetch", "26.11 and later", nodeCondition},
    {"wininet", "the Windows ProxyOverride list, as Internet Explorer settings hold it", "", "", "",
     ""},
    {"winhttp", "the bypass list in this machine's default WinHTTP configuration", "", "", "", ""},
    {"non_proxy_hosts", "the JVM's http.nonProxyHosts property", "", "", "", ""},
    {"exceptions_list", "the macOS ExceptionsList, as the system configuration holds it", "", "",
     "", ""},
    {"gnome_ignore_hosts", "the ignore-hosts list of the GNOME proxy settings, as GLib reads it",
     "GNOME programs", "glib", "2.74", ""},
}};

// Compares the whole word exactly, case included. The pointer leads into the constant table and
// stays good for the whole run; null means the word is unknown.
const ruleText* lookup(const Rule& r) {
  for (const ruleText& t : ruleTexts) {
    if (t.rule == r.String()) return &t;
  }
  return nullptr;
}

// The member pointer picks the column, so the text accessors share one lookup: &ruleText::key for
// no_proxy_go gives "go".
std::string field(const Rule& r, std::string_view ruleText::*member) {
  const ruleText* t = lookup(r);
  return t ? std::string(t->*member) : std::string();
}

// The range is half open: 0 to 14 takes rows 0 through 13. Neither bound is checked, so to must
// not exceed the table size.
std::vector<Rule> rulesOf(std::size_t from, std::size_t to) {
  std::vector<Rule> rules;
  for (std::size_t i = from; i < to; ++i) rules.emplace_back(std::string(ruleTexts[i].rule));
  return rules;
}

}  // namespace

bool Rule::Valid() const { return lookup(*this) != nullptr; }
std::string Rule::Meaning() const { return field(*this, &ruleText::meaning); }
std::string Rule::Program() const { return field(*this, &ruleText::program); }
std::string Rule::ProgramKey() const { return field(*this, &ruleText::key); }
std::string Rule::Versions() const { return field(*this, &ruleText::versions); }
std::string Rule::Condition() const { return field(*this, &ruleText::condition); }

const std::vector<Rule>& NoProxyRules() {
  static const std::vector<Rule> rules = rulesOf(0, noProxyCount);
  return rules;
}

const std::vector<Rule>& AllRules() {
  static const std::vector<Rule> rules = rulesOf(0, ruleTexts.size());
  return rules;
}

const std::vector<Rule>& EnvironmentRules() {
  static const std::vector<Rule> rules{Rule::NoProxyCurl, Rule::NoProxyDotnet,
                                       Rule::NoProxyDotnet11};
  return rules;
}

}  // namespace vantrel::core::proxy
