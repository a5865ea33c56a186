// A PAC script (the input before its first NUL byte) run as the PAC child
// runs it: in the sandbox, under the diagnosis's limits but a shorter time
// budget, asked about a target that carries a password as a diagnosis asks
// it, its lookups answered in turn from the pieces after it (addresses
// parted by blanks; a piece starting with "!" is a name that does not
// resolve), its clock pinned and its local address fixed, so nothing it does
// reaches the network or the machine. Every run ends within its budget and a
// grace; an answer keeps to its limits and every other outcome says why;
// only names of helpers are reported unanswered, and no more names are asked
// than the run allows; nothing it answers or says shows the password; a run
// that did not run out of time ends the same way when run again.
#include <algorithm>
#include <chrono>

#include "internal/adapter/pac/sandbox.hpp"
#include "internal/base/url.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/pac/script_url.hpp"
#include "tests/fuzz/property.hpp"

namespace pac = vantrel::adapter::pac;
using vantrel::core::pac::Outcome;
using vantrel::core::pac::Result;
using vantrel::fuzz::Require;

namespace {

using namespace std::chrono_literals;

constexpr auto kBudget = 100ms;
// Far more than stopping a script takes, far less than a script that is
// never stopped runs.
constexpr auto kGrace = 10s;
constexpr std::string_view kSecret = "Pl4ntedS3cret";
constexpr std::string_view kTarget = "https://user:Pl4ntedS3cret@example.com:8443/Pl4ntedS3cret?q=Pl4ntedS3cret";
constexpr std::string_view kHost = "example.com";

bool Shows(std::string_view text) {
  return vantrel::base::AsciiLower(text).find(vantrel::base::AsciiLower(kSecret)) != std::string::npos;
}

const std::string& ScriptURL() {
  static const std::string url = vantrel::core::pac::ScriptURL(*vantrel::base::ParseURL(kTarget));
  return url;
}

pac::Sandbox Limits(const std::vector<std::string_view>& answers) {
  pac::Sandbox s = pac::DiagnosisSandbox();
  s.Ports.Resolve = [answers, next = std::make_shared<std::size_t>(0)](std::string_view)
      -> vantrel::base::Result<std::vector<std::string>> {
    const std::string_view piece = *next < answers.size() ? answers[(*next)++] : std::string_view("192.0.2.1");
    if (piece.starts_with('!')) return vantrel::base::Fail(vantrel::base::Error::New("no such host"));
    std::vector<std::string> addresses;
    for (std::string_view rest = piece; !rest.empty();) {
      const auto [address, after] = vantrel::fuzz::SplitAt(rest, ' ');
      if (!address.empty()) addresses.emplace_back(address);
      rest = after;
    }
    return addresses;
  };
  s.Ports.LocalAddress = [] { return vantrel::base::Result<std::string>("192.0.2.10"); };
  s.Ports.Now = [] { return vantrel::base::Instant::FromUnix(1'800'000'000); };
  s.Budget = kBudget;
  return s;
}

Result Evaluate(std::string_view script, const std::vector<std::string_view>& answers) {
  const auto start = std::chrono::steady_clock::now();
  Result r = Limits(answers).Evaluate(vantrel::base::Context::Background(), script, ScriptURL(), kHost);
  Require(std::chrono::steady_clock::now() - start < kBudget + kGrace, "a script is stopped within its budget",
          r.Outcome.String());
  return r;
}

void RequireKept(const Result& r) {
  Require(r.Outcome.Valid(), "an outcome is one of the closed list", r.Outcome.String());
  if (r.Outcome == Outcome::Answered) {
    Require(r.Directives.has_value() && r.Detail.empty(), "an answer comes as directives");
    Require(r.Raw.size() <= (16 << 10) && r.Directives->size() <= 64, "an answer keeps to its limits");
    for (const auto& d : *r.Directives) {
      Require(std::none_of(d.Kind.begin(), d.Kind.end(), [](char c) { return c >= 'a' && c <= 'z'; }),
              "a keyword is upper case", d.Kind);
    }
  } else {
    Require(!r.Directives.has_value() && !r.Detail.empty(), "every other outcome says why", r.Outcome.String());
  }
  if (r.Unanswered) {
    for (const std::string& name : *r.Unanswered) {
      Require(std::find(pac::kHelperNames.begin(), pac::kHelperNames.end(), name) != pac::kHelperNames.end(),
              "only helpers are unanswered", name);
    }
  }
  if (r.Asked) Require(r.Asked->size() <= 4, "no more names are asked than the run allows");
}

bool Same(const Result& a, const Result& b) {
  return a.Outcome == b.Outcome && a.Raw == b.Raw && a.Detail == b.Detail && a.Asked == b.Asked &&
         a.UsedRandomness == b.UsedRandomness && a.UsedClock == b.UsedClock;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [script, rest] = vantrel::fuzz::SplitAt(vantrel::fuzz::Text(data, size), '\0');
  std::vector<std::string_view> answers;
  for (std::string_view left = rest; !left.empty();) {
    const auto [piece, after] = vantrel::fuzz::SplitAt(left, '\0');
    answers.push_back(piece);
    left = after;
  }
  const Result first = Evaluate(script, answers);
  RequireKept(first);
  if (!Shows(vantrel::fuzz::Text(data, size))) {
    Require(!Shows(first.Raw) && !Shows(first.Detail), "a script never learns the password", first.Raw + first.Detail);
  }
  if (first.Outcome == Outcome::TimeLimit) return 0;
  const Result again = Evaluate(script, answers);
  if (again.Outcome == Outcome::TimeLimit) return 0;
  Require(Same(first, again), "a script ends the same way when run again", first.Raw + "\n" + again.Raw);
  return 0;
}
