/*
 * Tests a save from the typed texts to the end of its run without starting a process or reading
 * the disk: the files that exist are a std::set, and a finished run is a Process filled in by
 * hand. Tables cover the target checks, the suggested names and the failure sentences, while the
 * Save tests press, edit and finish one object and look at its step along the way. The expected
 * sentences are spelled out, so a change of wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <set>

#include "internal/base/context.hpp"
#include "internal/gui/flow/save.hpp"
#include "internal/gui/flow/save_name.hpp"
#include "internal/gui/flow/save_target.hpp"

namespace vantrel::gui::flow {
namespace {

// The tests count on the first format being html with the ending .html; the expected run arguments
// name it.
const request::Format& Html() { return request::SaveFormats().at(0); }

// The path a target accepts, or its sentence after "refused: ".
std::string Checked(std::string_view folder, std::string_view name, std::string_view ending = ".html") {
  const Target t = target(folder, name, ending);
  return t.Said.empty() ? t.Path : "refused: " + t.Said;
}

TEST(SaveTarget, AddsTheEndingAndRefusesWhatCannotBeAFile) {
  const std::string forbidden =
      "refused: A name cannot hold < > : \" / \\ | ? * or an invisible character. Windows keeps "
      "them for itself, and a saved report is often opened on another machine.";
  // Takes the name with its ending, because the sentence quotes the name as it would have been
  // written, con.html for a typed "con".
  const auto device = [](std::string_view name) {
    return "refused: " + std::string(name) +
           " is a name Windows keeps for a device, so no file can be called that.";
  };
  struct Case {
    std::string_view folder, name;
    std::string want;
  } cases[] = {
      {"/home/a", "report", "/home/a/report.html"},
      {"/home/a", "Report.HTML", "/home/a/Report.HTML"},
      {"/home/a", "report.md", "/home/a/report.md.html"},
      {"/home/a", "a.", "/home/a/a..html"},
      {" /home/a/ ", " report ", "/home/a/report.html"},
      {"//srv/./x/../y", "r", "/srv/y/r.html"},
      {"/", "r", "/r.html"},
      {"/home/a", "con", device("con.html")},
      {"/home/a", "Con.txt", device("Con.txt.html")},
      {"/home/a", "nul .json", device("nul .json.html")},
      {"/home/a", "COM1", device("COM1.html")},
      {"/home/a", "lpt\u00b3", device("lpt\u00b3.html")},
      {"/home/a", "COM10", "/home/a/COM10.html"},
      {"/home/a", "COM0", "/home/a/COM0.html"},
      {"/home/a", "console", "/home/a/console.html"},
      {"/home/a", "a\tb", forbidden},
      {"/home/a", "why?", forbidden},
      {"/home/a", "a/b", forbidden},
      {"/home/a", "a\\b", forbidden},
      {"reports", "r", "refused: The folder has to be a whole path, the way Choose gives it."},
      {"C:\\reports", "r", "refused: The folder has to be a whole path, the way Choose gives it."},
      {"  ", "  ", "refused: Choose a folder to save the report in."},
      {"/home/a", " ", "refused: Give the file a name."},
  };
  // Some rows pin down a border. "COM10" and "COM0" pass because a port is one digit from 1 to 9.
  // "Con.txt" is refused because only the part before the first dot counts. Two blank texts give
  // the folder's sentence, which shows the order of the checks. "//srv/./x/../y" shows that the
  // accepted path is cleaned.
  for (const Case& c : cases) EXPECT_EQ(Checked(c.folder, c.name), c.want) << c.name;
}

TEST(SaveTarget, DeviceNames) {
  // "NUL  .txt" counts because blanks before the first dot are dropped, and "prn.x.y" because what
  // follows that dot is ignored.
  for (std::string_view name : {"CON", "prn.x.y", "Aux", "NUL  .txt", "com9", "LPT\u00b9", "com\u00b2"})
    EXPECT_TRUE(keptForADevice(name)) << name;
  // " CON" passes since only trailing blanks are dropped, and U+2074, the superscript four, passes
  // since only one, two and three are port digits. The empty name checks that a stem shorter than
  // three bytes does no harm.
  for (std::string_view name : {"COM", "LPT10", "CONIN", "COM0", " CON", "NULL", "LPT\u2074", ""})
    EXPECT_FALSE(keptForADevice(name)) << name;
}

TEST(SuggestedName, NamesTheHostAndTheStartInUTC) {
  // 11:15 at an offset of 3600 seconds is 10:15 UTC, so the names below carry T101500Z. The
  // quarter of a second does not show in them.
  const base::Instant began = base::Instant::FromCivil(2026, 3, 16, 11, 15, 0, 250'000'000, 3600);
  // Ten letters over the limit of 120, so the name must lose exactly those.
  const std::string letters130(130, 'a');
  struct Case {
    std::string target, want;
  } cases[] = {
      {"https://10.1.2.3:8443/path", "vantrel-10.1.2.3-20260316T101500Z.html"},
      {"https://[2001:db8::1]:443/", "vantrel-2001-db8-1-20260316T101500Z.html"},
      {"http://[host-1]/", "vantrel-host-1-20260316T101500Z.html"},
      {"https://Ex_ample.ORG./a", "vantrel-Ex-ample.ORG-20260316T101500Z.html"},
      {"https://b\u00fccher.\u0440\u0444", "vantrel-b\u00fccher.\u0440\u0444-20260316T101500Z.html"},
      {"https://" + letters130 + "/", "vantrel-" + std::string(120, 'a') + "-20260316T101500Z.html"},
      {"https://" + std::string(119, 'a') + ".b/", "vantrel-" + std::string(119, 'a') + "-20260316T101500Z.html"},
      {"http://%zz", "vantrel-20260316T101500Z.html"},
      {"", "vantrel-20260316T101500Z.html"},
  };
  // "Ex_ample.ORG." shows the underscore turned into a hyphen, the last dot trimmed and the letter
  // case kept. The last two rows have no usable host and therefore no host part, nor a doubled
  // hyphen.
  for (const Case& c : cases) EXPECT_EQ(SuggestedName(c.target, ".html", began), c.want) << c.target;
}

TEST(SuggestedName, CutsWholeCharacters) {
  // 60 two-byte letters and one more: the cut falls between characters.
  std::string host;
  for (int i = 0; i < 61; ++i) host += "\u00e9";
  const std::string name = nameOf("https://" + host + "/");
  EXPECT_EQ(name.size(), maxHost);
  // 61 letters take 122 bytes; the 120 that remain are the first 60 letters, whole.
  EXPECT_EQ(name, host.substr(0, maxHost));
}

// Missing, StartFailed and Stopped keep their defaults, so notWritten gets as far as the exit code
// and, when that is not 0, the printed text.
Process ExitedSaying(int code, std::string printed = "") {
  return Process{.Program = "/opt/vantrel/vantrel", .Printed = std::move(printed), .Code = code};
}

TEST(NotWritten, SaysWhyNothingWasWritten) {
  struct Case {
    std::string_view name;
    Process process;
    std::string want;
  } cases[] = {
      {"written", ExitedSaying(0, "vantrel: report written to /x, 5 bytes\n"), ""},
      {"missing", Process{.Program = "/opt/vantrel/vantrel", .Missing = true},
       "The window runs the vantrel program that came with it, from its own folder, and "
       "/opt/vantrel/vantrel is not there."},
      {"not started",
       Process{.Program = "/opt/vantrel/vantrel", .StartFailed = base::Error::New("permission denied.")},
       "The system did not start /opt/vantrel/vantrel: permission denied."},
      {"overran",
       Process{.Printed = "vantrel: late\n", .Code = -1, .Stopped = base::DeadlineExceeded},
       "vantrel was still writing it 30 s later, so the window stopped it."},
      {"cancelled", Process{.Code = -1, .Stopped = base::Canceled},
       "vantrel was still writing it 30 s later, so the window stopped it."},
      {"IO without words", ExitedSaying(6), "vantrel ended with exit code 6 (IO) without writing it."},
      {"unknown code", ExitedSaying(7), "vantrel ended without writing it."},
      {"capital", ExitedSaying(6, "vantrel: writing x failed\n"), "Writing x failed."},
      {"one stop", ExitedSaying(6, "vantrel: writing x failed..\n"), "Writing x failed."},
      {"path kept", ExitedSaying(6, "vantrel: /x is a folder\n"), "/x is a folder."},
      {"switch kept", ExitedSaying(2, "vantrel: --out needs a path\n"), "--out needs a path."},
      {"x509 kept", ExitedSaying(1, "vantrel: x509 failed\n"), "x509 failed."},
      {"first non-empty line", ExitedSaying(6, "\r\n  vantrel:  \nvantrel: disk full\r\nmore\n"),
       "Disk full."},
      {"bad bytes", ExitedSaying(6, "vantrel: \xff\xfe bad\n"), "\ufffd bad."},
      {"blank lines only", ExitedSaying(3, " \n\t\n"),
       "vantrel ended with exit code 3 (CONFIG) without writing it."},
  };
  // The rows also fix which cause wins. "overran" has printed "late", yet the sentence about the
  // time limit is given, because Stopped is looked at before standard error. "written" has printed
  // a line too, and code 0 still means no sentence. Codes 6 and 3 have names to show, while 7 has
  // none and gets the shorter sentence.
  for (const Case& c : cases) EXPECT_EQ(notWritten(c.process), c.want) << c.name;
}

// A press with the given files present; "none" when it starts no run,
// otherwise the arguments joined by blanks.
std::string Pressed(Save& s, std::string_view folder, std::string_view name,
                    const std::set<std::string>& files = {}) {
  // The lambda takes the place of the look at the disk. It refers to files, which outlives the
  // call, and Press does not keep it.
  auto args = s.Press(folder, name, [&](const std::string& p) { return files.contains(p); });
  if (!args) return "none";
  std::string joined;
  for (const std::string& a : *args) joined += (joined.empty() ? "" : " ") + a;
  return joined;
}

// Walks one Save through its steps in order; each block starts from the step the one before left
// behind, so the blocks cannot be moved or run alone.
TEST(Save, StepsFromPressToDone) {
  const std::set<std::string> taken = {"/r/x.html"};
  Save s = NewSave(Html());
  EXPECT_EQ(s.Step(), SaveAsking);

  // The name is blank, so the press fails in target() and path_ is left as it was.
  EXPECT_EQ(Pressed(s, "/r", ""), "none");
  EXPECT_EQ(s.Step(), SaveUnusable);
  EXPECT_EQ(s.Said(), "Give the file a name.");
  s.Changed();
  EXPECT_EQ(s.Step(), SaveAsking);
  EXPECT_EQ(s.Said(), "");

  // Taken: the first press asks, an edit asks again, the second press on
  // the same path replaces.
  EXPECT_EQ(Pressed(s, "/r", "x", taken), "none");
  EXPECT_EQ(s.Step(), SaveTaken);
  EXPECT_EQ(s.Path(), "/r/x.html");
  s.Changed();
  EXPECT_EQ(s.Step(), SaveAsking);
  // An edit clears the sentence and the step but not the path; what makes the next press ask again
  // is that the step is no longer SaveTaken.
  EXPECT_EQ(s.Path(), "/r/x.html");
  EXPECT_EQ(Pressed(s, "/r", "x", taken), "none");
  // Typed differently from the press before, but both join to /r/x.html. Press compares the joined
  // paths, so this is the second press and starts the run.
  EXPECT_EQ(Pressed(s, "/r/", "x.html", taken), "--from=- --format=html --out=/r/x.html");
  EXPECT_EQ(s.Step(), SaveWriting);

  // Writing: presses and edits change nothing.
  EXPECT_EQ(Pressed(s, "/r", "y"), "none");
  s.Changed();
  EXPECT_EQ(s.Step(), SaveWriting);

  // A failing end: the sentence comes from standard error, with "vantrel:" removed and a capital
  // added.
  s.Finish(ExitedSaying(6, "vantrel: writing /r/x.html failed\n"));
  EXPECT_EQ(s.Step(), SaveFailed);
  EXPECT_EQ(s.Said(), "Writing /r/x.html failed.");
  // A failed save may be pressed again; no file is there now.
  EXPECT_EQ(Pressed(s, "/r", "x"), "--from=- --format=html --out=/r/x.html");
  s.Finish(ExitedSaying(0));
  EXPECT_EQ(s.Step(), SaveDone);
  EXPECT_EQ(s.Said(), "");
  EXPECT_EQ(s.Folder(), "/r");

  // Done is final.
  EXPECT_EQ(Pressed(s, "/r", "z"), "none");
  s.Changed();
  // This late failure would set a sentence and SaveFailed if Finish did not first check that a run
  // is going.
  s.Finish(ExitedSaying(6));
  EXPECT_EQ(s.Step(), SaveDone);
}

// Consent is tied to one path. Both files exist, so moving from x to y asks a second time, and
// only the repeated press on y starts a run.
TEST(Save, TakenThenAnotherPathAsksAgain) {
  const std::set<std::string> taken = {"/r/x.html", "/r/y.html"};
  Save s = NewSave(Html());
  EXPECT_EQ(Pressed(s, "/r", "x", taken), "none");
  EXPECT_EQ(Pressed(s, "/r", "y", taken), "none");
  EXPECT_EQ(s.Step(), SaveTaken);
  EXPECT_EQ(s.Path(), "/r/y.html");
  EXPECT_EQ(Pressed(s, "/r", "y", taken), "--from=- --format=html --out=/r/y.html");
}

// Finish must not turn a save into done when no run was started. It is tried from two steps,
// asking and unusable; "reports" is refused because it does not begin with "/".
TEST(Save, FinishOutsideWritingIsIgnored) {
  Save s = NewSave(Html());
  s.Finish(ExitedSaying(0));
  EXPECT_EQ(s.Step(), SaveAsking);
  EXPECT_EQ(Pressed(s, "reports", "x"), "none");
  s.Finish(ExitedSaying(0));
  EXPECT_EQ(s.Step(), SaveUnusable);
}

TEST(Save, RemembersTheRootFolder) {
  // The third format is json, as the arguments in the next line show.
  Save s = NewSave(request::SaveFormats().at(2));
  EXPECT_EQ(Pressed(s, "/", "x"), "--from=- --format=json --out=/x.json");
  s.Finish(ExitedSaying(0));
  // The folder of /x.json has to come back as "/" and not as an empty text, which is what Folder
  // gives before there is a path.
  EXPECT_EQ(s.Folder(), "/");
}

// Blank texts count as missing, whether made of spaces or tabs. SaveReady does not check that the
// texts are usable; that is left to Press.
TEST(SaveReady, WantsBothTexts) {
  EXPECT_TRUE(SaveReady("/r", "x"));
  EXPECT_FALSE(SaveReady(" ", "x"));
  EXPECT_FALSE(SaveReady("/r", "\t"));
}

}  // namespace
}  // namespace vantrel::gui::flow
