/*
 * Checks the problem screen's texts and the two wording helpers that fill them, through tables of
 * inputs and the exact strings they must give. Trouble values go through Sentences() and are
 * compared as whole structs, so a wrong title, advice or excerpt fails as surely as a wrong
 * explanation. The expected texts are written out in English, so a change to the wording table has
 * to be repeated here. The locale test changes state of the whole process and puts it back at its
 * end.
 */
#include "internal/gui/flow/trouble.hpp"

#include <gtest/gtest.h>

#include <clocale>

#include "internal/gui/flow/wording.hpp"

namespace vantrel::gui::flow {
namespace {

// These four texts are shared by several rows below; the rows of one family differ only in the
// middle sentence.
const std::string unreadable = "vantrel wrote a report this window cannot read";
const std::string unreadableTodo =
    "Run the same address in a terminal with vantrel --json to see what it writes, and report it on GitHub.";
const std::string versionTitle = "vantrel beside this window is another version";
const std::string versionTodo =
    "Unpack the whole download again, so both programs come from one release.";

TEST(TroubleSentences, OneRowPerKind) {
  const struct {
    Trouble trouble;
    Sentences want;
  } cases[] = {
      {{.Kind = Kind::Missing, .Program = "/opt/v/vantrel"},
       {"vantrel is missing beside this window",
        "The window runs the vantrel program that came with it, from its own folder, and /opt/v/vantrel is not there.",
        "Unpack the whole download again, so both programs stand in one folder.", ""}},
      {{.Kind = Kind::NotStarted, .Program = "/opt/v/vantrel", .Said = " permission denied.. "},
       {"vantrel beside this window did not start",
        "The system did not start /opt/v/vantrel: permission denied.",
        "Check that this account may run the file, or unpack the whole download again.", ""}},
      {{.Kind = Kind::Overran, .Limit = 60},
       {"vantrel did not finish in time",
        "It was still running 30 s after its 60 s limit, so the window stopped it.",
        "Run it again. If it stops again, the same address in a terminal shows where vantrel waits.",
        ""}},
      {{.Kind = Kind::Overran, .Limit = 2.5},
       {"vantrel did not finish in time",
        "It was still running 30 s after its 2.5 s limit, so the window stopped it.",
        "Run it again. If it stops again, the same address in a terminal shows where vantrel waits.",
        ""}},
      {{.Kind = Kind::Refused, .Code = 2, .Printed = "vantrel: bad address"},
       {"vantrel did not accept this", "", "Change the address or the options and try again.",
        "vantrel: bad address"}},
      {{.Kind = Kind::Crashed, .Code = 1, .Printed = "(RUNTIME)?"},
       {"vantrel stopped without a report",
        "The run ended with exit code 1 (RUNTIME) before it wrote a report, so there is nothing to show.",
        "Run it again. If it stops again, the same command in a terminal shows the same message.",
        "(RUNTIME)?"}},
      {{.Kind = Kind::TooLong},
       {unreadable, "The report is longer than 32 MB, the most this window reads.", unreadableTodo,
        ""}},
      {{.Kind = Kind::NotAReport, .Said = "invalid character 'v' looking for beginning of value."},
       {unreadable,
        "What it wrote is not a report: invalid character 'v' looking for beginning of value.",
        unreadableTodo, ""}},
      {{.Kind = Kind::NoHead},
       {unreadable,
        "What it wrote does not say which version of vantrel wrote it, or in which schema.",
        unreadableTodo, ""}},
      {{.Kind = Kind::OtherVersion, .Theirs = "0.2.9", .Ours = "0.3.0"},
       {versionTitle,
        "This window is 0.3.0 and the vantrel beside it says 0.2.9. A report of another version is not drawn, so nothing on screen can be wrong.",
        versionTodo, ""}},
      {{.Kind = Kind::OtherSchema, .Theirs = "2.4", .Ours = "2.5"},
       {versionTitle,
        "This window draws reports of schema 2.5, and the vantrel beside it wrote schema 2.4. A report of another schema is not drawn, so nothing on screen can be wrong.",
        versionTodo, ""}},
      {{.Kind = Kind::OtherExit, .Code = 0, .Reported = 4},
       {unreadable, "The report says the run ended with exit code 4, and the program ended with 0.",
        unreadableTodo, ""}},
      {{.Kind = Kind::NoLayers}, {unreadable, "The report has no layers to show.", unreadableTodo, ""}},
      {{.Kind = static_cast<Kind>(13), .Printed = "x"}, {"", "", "", "x"}},
      {{.Kind = Kind::None}, {}},
  };
  // The number printed on failure is the kind's, so the two Overran rows both report 3 and are
  // told apart by their limits.
  for (const auto& c : cases)
    EXPECT_EQ(c.trouble.Sentences(), c.want) << static_cast<int>(c.trouble.Kind);
}

// Whether a code is named depends on the table alone, not on its meaning failure: 0 is known and
// reads "0 (OK)", while 42 and -1 fall back to the plain sentence.
TEST(TroubleCrashed, NamesOnlyCodesOfTheTable) {
  const std::string plain = "The run ended before it wrote a report, so there is nothing to show.";
  const struct {
    int code;
    std::string want;
  } cases[] = {
      {1, "The run ended with exit code 1 (RUNTIME) before it wrote a report, so there is nothing to show."},
      {143, "The run ended with exit code 143 (TERMINATED) before it wrote a report, so there is nothing to show."},
      {0, "The run ended with exit code 0 (OK) before it wrote a report, so there is nothing to show."},
      {42, plain},
      {-1, plain},
  };
  for (const auto& c : cases) EXPECT_EQ(crashed(c.code), c.want) << c.code;
}

TEST(Wording, SecondsInShortestFormWhateverTheLocale) {
  const char* before = std::setlocale(LC_ALL, nullptr);
  // The pointer setlocale returns may refer to storage that the next call overwrites, so the name
  // is copied before the locale is changed.
  const std::string saved = before ? before : "C";
  // A comma locale, where one is installed, must not change the point.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  // 1e-7 must come out as "0.0000001", without an exponent, 0.1 without the digits of its binary
  // value, and 86400 without a grouping mark. Where the German locale is not installed, setlocale
  // changes nothing and the rows are checked under the current one.
  const struct {
    double value;
    const char* want;
  } cases[] = {{60, "60"}, {2.5, "2.5"}, {0.1, "0.1"}, {86400, "86400"}, {1e-7, "0.0000001"},
               {30, "30"}};
  for (const auto& c : cases) EXPECT_EQ(seconds(c.value), c.want) << c.want;
  // The locale belongs to the process, so later tests would inherit it. EXPECT_EQ carries on after
  // a mismatch and this line is still reached; an ASSERT in the loop would return before it.
  std::setlocale(LC_ALL, saved.c_str());
}

// Space is trimmed once, before the stops go. So " done. \n" becomes "done." and then "done", but
// "a . " becomes "a ." and then "a ", keeping the inner space. Stops inside the text stay, and a
// text of stops alone becomes empty.
TEST(Wording, WithoutFullStop) {
  const struct {
    const char* in;
    const char* want;
  } cases[] = {{"done..", "done"}, {" done. \n", "done"}, {"e.g. this", "e.g. this"}, {"...", ""},
               {"", ""}, {"a . ", "a "}};
  for (const auto& c : cases) EXPECT_EQ(withoutFullStop(c.in), c.want) << c.in;
}

}  // namespace
}  // namespace vantrel::gui::flow
