/*
 * Pins down how gradeOf turns lenses and answered scripts into a status, a reason and a sentence.
 * The test first builds a few lenses and scripts that stand for the situations of interest, then
 * lists them in combinations with the grade expected for each. Nothing is fetched or read from the
 * machine: the script answers are filled in by hand. One loop at the end runs the whole table
 * against a single target.
 */
#include <gtest/gtest.h>

#include "internal/core/proxy/layer_test_support.hpp"

namespace vantrel::core::proxy {
namespace {

using testing::answered;
using testing::ended;
using testing::readLens;
using testing::scriptOf;
using testing::unreadLens;

TEST(GradeOf, Table) {
  const Target target{"http", "ci.lan", ""};
  // Names no server, so automatic discovery is the one thing this lens has to say. Alone it leaves
  // the grade at Unknown, because a proxy might still be found that way.
  Lens discovering = readLens(Stack::WinINET, "");
  discovering.AutoDetect = Tristate::Yes;
  Lens discoveringNamed = discovering;
  // The same lens with a proxy named as well. Open discovery now lowers the grade to Warn instead
  // of Unknown, since there is something to list even if the list may be incomplete.
  discoveringNamed.Servers = ParseServerList("p:1");
  // The first usable entry decides, so this counts as sending the URL through a:1 and the trailing
  // DIRECT plays no part. The "scripts agree" row pairs it with "HTTP A:1", so that keyword and
  // the case of the host must not count as a difference.
  const script proxied = scriptOf("http://a/pac", answered("PROXY a:1; DIRECT"));
  const script direct = scriptOf("http://b/pac", answered("DIRECT"));
  // The script did answer, but PROXY without an address is nothing a client can follow. It
  // therefore grades as unsettled, just as a script that failed does.
  const script unusable = scriptOf("http://c/pac", answered("PROXY"));
  // The outcome of an unsettled script picks the reason: TimeLimit gives Timeout, and Malformed
  // below gives UnrecognizedOutput.
  const script timedOut = scriptOf("http://d/pac", ended(pac::Outcome::TimeLimit, "it ran out of time"));
  const script malformed = scriptOf("http://e/pac", ended(pac::Outcome::Malformed, "it threw"));
  // Never fetched, so there is no outcome to derive a reason from and the expected reason is
  // Undetermined.
  script unfetched = scriptOf("http://f/pac", ScriptAnswer{.Fetched = false, .Detail = "refused"});
  // Keeps the usable PROXY a:1 of the script it copies, which shows that a usable entry is not
  // enough: one name left unanswered is what makes the script unsettled.
  script unanswered = proxied;
  unanswered.answer.Result.Unanswered = std::vector<std::string>{"myIpAddress"};

  const std::string nothingNamed =
      "no place this machine keeps proxy settings in names a proxy, an automatic configuration script or automatic "
      "discovery, so a program that follows these settings reaches this URL directly";
  // Shared by the rows where an unsettled script is the one open question. When discovery is open
  // too, the expected sentence is a different one that joins both, so that row spells out its own
  // text.
  const std::string openScript =
      "this machine points at an automatic configuration script this run did not settle, and the row below says why";
  const struct {
    std::string name;
    // Unread places matter through their number: with one place read and two refused, the sentence
    // must say "2 of its 3 places". Once a readable place names a proxy, as in "one readable
    // place", a refused one beside it does not lower the grade.
    std::vector<Lens> lenses;
    // Order matters here. With the unfetched script before the malformed one the reason is
    // Undetermined; the malformed one's UnrecognizedOutput must not replace it.
    std::vector<script> scripts;
    // The rows follow one pattern: Unknown when nothing is named or settled and a question stays
    // open, Warn when something is named but the answer is incomplete or contradictory, Pass
    // otherwise.
    status::Status status;
    // Left empty in the Pass and Warn rows; a reason goes with Unknown.
    status::Reason reason;
    // Compared word for word, so a change to the wording in gradeOf has to be repeated here.
    std::string detail;
  } cases[] = {
      {"nothing readable",
       {unreadLens(Stack::Environment), unreadLens(Stack::WinINET), unreadLens(Stack::WinHTTP)},
       {},
       status::Status::Unknown,
       status::Reason::Undetermined,
       "all 3 of this machine's proxy configuration places refused to be read, so which proxy applies here was not "
       "established"},
      {"nothing named, some unread",
       {readLens(Stack::Environment, ""), unreadLens(Stack::WinINET), unreadLens(Stack::WinHTTP)},
       {},
       status::Status::Unknown,
       status::Reason::Undetermined,
       "no place this machine could read names a proxy, an automatic configuration script or automatic discovery, "
       "but 2 of its 3 places refused to be read - so a proxy may still apply to this URL and this run did not "
       "establish which"},
      {"nothing named", {readLens(Stack::Environment, "")}, {}, status::Status::Pass, {}, nothingNamed},
      {"discovery alone",
       {readLens(Stack::Environment, ""), discovering},
       {},
       status::Status::Unknown,
       status::Reason::Undetermined,
       "no place names a proxy directly, and this machine has automatic proxy discovery on, which this run did not "
       "perform - so a proxy may still apply to this URL and this run did not establish which"},
      {"a script that timed out",
       {readLens(Stack::Environment, "")},
       {timedOut},
       status::Status::Unknown,
       status::Reason::Timeout,
       "no place names a proxy directly, and " + openScript +
           " - so a proxy may still apply to this URL and this run did not establish which"},
      {"only the first open script counts",
       {discovering},
       {unfetched, malformed},
       status::Status::Unknown,
       status::Reason::Undetermined,
       "no place names a proxy directly, and this machine both points at an automatic configuration script this run "
       "did not settle and has automatic proxy discovery on, which this run did not perform - so a proxy may still "
       "apply to this URL and this run did not establish which"},
      {"malformed", {readLens(Stack::Environment, "")}, {malformed}, status::Status::Unknown,
       status::Reason::UnrecognizedOutput, "no place names a proxy directly, and " + openScript +
           " - so a proxy may still apply to this URL and this run did not establish which"},
      {"answered with nothing usable", {readLens(Stack::Environment, "")}, {unusable}, status::Status::Unknown,
       status::Reason::Undetermined, "no place names a proxy directly, and " + openScript +
           " - so a proxy may still apply to this URL and this run did not establish which"},
      {"names left unanswered", {readLens(Stack::Environment, "")}, {unanswered}, status::Status::Unknown,
       status::Reason::Undetermined, "no place names a proxy directly, and " + openScript +
           " - so a proxy may still apply to this URL and this run did not establish which"},
      {"named with discovery",
       {discoveringNamed},
       {},
       status::Status::Warn,
       {},
       "this machine names a proxy, and this machine has automatic proxy discovery on, which this run did not "
       "perform - so what is listed below may not be the whole answer"},
      {"one script settled, one not",
       {readLens(Stack::Environment, "")},
       {proxied, timedOut},
       status::Status::Warn,
       {},
       "an automatic configuration script decides this URL: it sends http://ci.lan through a proxy of its own "
       "choosing, named in the row below, and " + openScript + " - so what is listed below may not be the whole answer"},
      {"one readable place",
       {readLens(Stack::Environment, "p:1"), unreadLens(Stack::WinINET)},
       {},
       status::Status::Pass,
       {},
       "this machine keeps proxy settings in 1 readable place, so there was nothing to compare it against and it is "
       "the whole of what this machine says"},
      {"two places agree",
       {readLens(Stack::WinINET, "http=P:80;b:1"), readLens(Stack::WinHTTP, "b:1 http=p:80")},
       {},
       status::Status::Pass,
       {},
       "all 2 readable places this machine keeps proxy settings in say the same thing: every stack that could be read "
       "names the same proxies"},
      {"one sided",
       {readLens(Stack::WinINET, "p:1"), readLens(Stack::WinHTTP, "")},
       {},
       status::Status::Warn,
       {},
       "this machine's proxy settings do not agree with each other: one stack names a proxy and another names none, "
       "so two programs on this machine will do different things - so two programs on it will do different things "
       "with the same URL"},
      {"scripts agree",
       {readLens(Stack::Environment, "")},
       {proxied, scriptOf("http://g/pac", answered("HTTP A:1"))},
       status::Status::Pass,
       {},
       "an automatic configuration script decides this URL: it sends http://ci.lan through a proxy of its own "
       "choosing, named in the row below"},
      {"scripts disagree",
       {readLens(Stack::Environment, "")},
       {proxied, direct},
       status::Status::Warn,
       {},
       "this machine points at more than one automatic configuration script, and they do not send http://ci.lan the "
       "same way - so two programs on it will do different things with the same URL"},
      {"a direct script",
       {readLens(Stack::Environment, "")},
       {direct},
       status::Status::Pass,
       {},
       "an automatic configuration script decides this URL: it sends http://ci.lan past every proxy this machine "
       "names"},
  };
  for (const auto& c : cases) {
    const grade g = gradeOf(c.lenses, c.scripts, target);
    // These checks do not stop the loop, so one run reports each failing row, and the name tells
    // the rows apart.
    EXPECT_EQ(g.Status, c.status) << c.name;
    EXPECT_EQ(g.Reason, c.reason) << c.name;
    EXPECT_EQ(g.Detail, c.detail) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::core::proxy
