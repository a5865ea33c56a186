/*
 * Tests both ends of a tool run: the request written for it and the judgement of what came back.
 * No process is started; runs are Process values built by hand, and most outputs are one valid
 * document with a single piece replaced. Answers are compared as one line of text, so a row checks
 * the kind of the answer together with its title, sentences and excerpt. Expected texts are
 * complete, and a change of wording has to be made here as well.
 */
#include <gtest/gtest.h>

#include "internal/base/context.hpp"
#include "internal/gui/flow/tool_answer.hpp"
#include "internal/gui/flow/tool_request.hpp"

namespace vantrel::gui::flow {
namespace {

// Pins the request byte for byte. The inputs are given out of order on purpose: "list" before
// "address", and "token" before "Z".
TEST(ToolInput, WritesTheRequestCompactInByteOrder) {
  const std::string request = ToolInput("noproxy", {{"list", ""}, {"address", "10.0.0.1"}});
  EXPECT_EQ(request,
            R"({"schema_version":"1.0","tool":"noproxy","inputs":{"address":{"text":"10.0.0.1"},"list":{"text":""}}})");
  // Counts the bytes as well, so a stray blank or a final newline would show.
  EXPECT_EQ(request.size(), 101u);
  // "Z" comes before "token" because upper-case letters have the lower byte values. Quote,
  // backslash, newline and U+0001 are escaped, while "<" and é are written as they are.
  EXPECT_EQ(ToolInput("jwt", {{"token", "a\"\\\n<\x01"}, {"Z", "\u00e9"}}),
            R"({"schema_version":"1.0","tool":"jwt","inputs":{"Z":{"text":"é"},"token":{"text":"a\"\\\n<\u0001"}}})");
  EXPECT_EQ(ToolArgs("cert"), (std::vector<std::string>{"tool", "cert", "--request", "-", "--json"}));
  EXPECT_EQ(ToolLimit, std::chrono::seconds(20));
}

// A valid answer to the tool "cert" from version 0.3.0, the pair the tests pass to JudgeTool. The
// blanks inside data and the final newline are part of the check that such output is still read.
const std::string kDocument =
    R"({"schema_version":"1.0","program":{"name":"vantrel","version":"0.3.0"},"tool":"cert",)"
    R"("evaluated_at":"2026-03-16T10:15:00Z","notes":["n"],"checks":[],"data":{ "a" : 1 },"view":[]})"
    "\n";

// Replaces the first occurrence of `from`, which has to be in the document: otherwise find gives
// npos and replace throws. The quoted "1.0" therefore changes schema_version, which stands first.
std::string Changed(std::string_view from, std::string_view to) {
  std::string doc = kDocument;
  doc.replace(doc.find(from), from.size(), to);
  return doc;
}

// A run that ended by itself: Missing, StartFailed, Stopped and both too-long flags keep their
// defaults.
Process Exited(int code, std::string out, std::string printed = "") {
  return Process{.Program = "/opt/vantrel/vantrel",
                 .Out = std::move(out),
                 .Printed = std::move(printed),
                 .Code = code};
}

// What an answer holds, as one line: "document", "refusal: ...", or
// "problem: title | what | todo | printed"; "empty" for none.
std::string Shown(const ToolAnswer& a) {
  if (a.Document) return "document";
  if (!a.Refusal.empty()) return "refusal: " + a.Refusal;
  if (a.Problem) {
    return "problem: " + a.Problem->Title + " | " + a.Problem->What + " | " + a.Problem->Todo +
           " | " + a.Problem->Printed;
  }
  return "empty";
}

TEST(JudgeTool, TurnsEveryEndingIntoWhatThePageShows) {
  // The advice shared by the crash, time limit and unreadable rows. Missing, not started and
  // version problems have their own.
  const std::string todo =
      "Run vantrel tool cert in a terminal with the same input to see what it says, and report it "
      "on GitHub.";
  const std::string crashed = "problem: The tool stopped without an answer | ";
  const std::string unreadable =
      "problem: The tool wrote an answer this window cannot read | What it wrote is not an answer: ";
  const std::string versions =
      "problem: vantrel beside this window is another version | This window is 0.3.0 and the "
      "vantrel beside it says ";
  const std::string unpack =
      "so its answer is not drawn. | Unpack the whole download again, so both programs come from "
      "one release. | ";
  // Used with and without a document on standard output, to show that the same words are a refusal
  // in one case and only an excerpt in the other.
  const std::string nul = "vantrel: the token has a NUL byte at byte 5, so it is not text\n";
  struct Case {
    std::string_view name;
    Process process;
    std::string want;
  } cases[] = {
      {"document", Exited(0, kDocument), "document"},
      {"empty lists, null data", Exited(0, Changed(R"({ "a" : 1 })", "null")), "document"},
      {"missing",
       Process{.Program = "/opt/vantrel/vantrel", .Missing = true, .Printed = "x", .Code = 0},
       "problem: vantrel is missing beside this window | The window runs the vantrel program that "
       "came with it, from its own folder, and /opt/vantrel/vantrel is not there. | Unpack the "
       "whole download again, so both programs stand in one folder. | "},
      {"not started",
       Process{.Program = "/v", .StartFailed = base::Error::New("exec format error.")},
       "problem: vantrel beside this window did not start | The system did not start /v: exec "
       "format error. | Check that this account may run the file, or unpack the whole download "
       "again. | "},
      {"overran, though killed with a code",
       Process{.Out = kDocument, .Printed = "slow\n", .Code = 143, .Stopped = base::DeadlineExceeded},
       "problem: The tool did not finish in time | It was still running after 20 s, so the window "
       "stopped it. | " + todo + " | slow"},
      {"cancelled", Process{.Out = kDocument, .Code = 0, .Stopped = base::Canceled}, "empty"},
      {"refusal", Exited(3, "", nul), "refusal: The token has a NUL byte at byte 5, so it is not text."},
      {"refusal keeps its one stop", Exited(3, "", "\n\n  vantrel: bad input.\nnext\n"),
       "refusal: Bad input."},
      {"refusal of blank lines is a crash", Exited(3, "", " \n\n"),
       crashed + "It ended with exit code 3 and wrote nothing to show. | " + todo + " | "},
      {"code 3 with a document is a crash", Exited(3, kDocument, nul),
       crashed + "It ended with exit code 3 and wrote nothing to show. | " + todo +
           " | vantrel: the token has a NUL byte at byte 5, so it is not text"},
      {"exit 0, nothing written", Exited(0, ""),
       crashed + "It ended with exit code 0 and wrote nothing to show. | " + todo + " | "},
      {"exit 1 with a document", Exited(1, kDocument),
       crashed + "It ended with exit code 1 and wrote nothing to show. | " + todo + " | "},
      {"too long",
       Process{.Out = kDocument, .OutTooLong = true, .Code = 0},
       "problem: The tool wrote an answer this window cannot read | The report is longer than 32 "
       "MB, the most this window reads. | " + todo + " | "},
      {"not JSON", Exited(0, "{"),
       unreadable + "the document ends before its JSON value does at byte 1. | " + todo + " | "},
      {"no checks", Exited(0, Changed(R"("checks":[],)", "")),
       unreadable + "the document lacks one of schema_version, program.version, tool, checks or "
                    "view. | " + todo + " | "},
      {"null view", Exited(0, Changed(R"("view":[])", R"("view":null)")),
       unreadable + "the document lacks one of schema_version, program.version, tool, checks or "
                    "view. | " + todo + " | "},
      {"unknown key", Exited(0, Changed(R"("notes")", R"("extra":1,"notes")")),
       unreadable + "the document does not have the shape of the contract: the top level has the "
                    "key \"extra\", which the contract does not have. | " + todo + " | "},
      {"tool twice", Exited(0, Changed(R"("tool":"cert")", R"("tool":"cert","tool":"cert")")),
       unreadable + "the document carries the name \"tool\" twice (at \"\"). | " + todo + " | "},
      {"no data", Exited(0, Changed(R"("data":{ "a" : 1 },)", "")),
       unreadable + "the document's data is not JSON: ends before its JSON value does "
                    "at byte 0. | " + todo + " | "},
      {"schema 1.1", Exited(0, Changed(R"("1.0")", R"("1.1")")), versions + "0.3.0, " + unpack},
      {"version 0.2.9", Exited(0, Changed(R"("0.3.0")", R"("0.2.9")"), "warn\n"),
       versions + "0.2.9, " + unpack + "warn"},
      {"another tool", Exited(0, Changed(R"("tool":"cert")", R"("tool":"csr")")),
       unreadable + "it answers for another tool. | " + todo + " | "},
  };
  // Several rows hold two signs at once to fix which one wins. The overrun has a whole document
  // and code 143, but the deadline decides. Code 3 with a document is a crash, not a refusal. The
  // row "too long" holds a readable document, yet the flag alone rejects it. "schema 1.1" is
  // reported as a version problem although the program's version agrees.
  for (const Case& c : cases) EXPECT_EQ(Shown(JudgeTool("cert", "0.3.0", c.process)), c.want) << c.name;
}

// Goes one level deeper than the table above: the documents are well formed at the top, and the
// fault lies in a block or field of the view.
TEST(JudgeTool, RefusesBadBlocksAndFieldStatuses) {
  // Puts the given blocks in place of the empty view; the rest of the document stays valid, so a
  // problem can only come from them.
  const auto view = [](std::string_view blocks) {
    return Exited(0, Changed(R"("view":[])", "\"view\":[" + std::string(blocks) + "]"));
  };
  // Reduces an answer to its middle sentence, or to Shown's word when there is no problem, so that
  // "document" can be expected as well.
  const auto what = [](const Process& p) {
    ToolAnswer a = JudgeTool("cert", "0.3.0", p);
    return a.Problem ? a.Problem->What : Shown(a);
  };
  // Left open after "status": so that a row can add its value; the closing "}]}" follows at the
  // use.
  const std::string field = R"({"kind":"fields","title":"t","fields":[{"label":"l","value":"v","status":)";
  EXPECT_EQ(what(view(R"({"kind":"code","title":"t","body":"b"})")),
            "What it wrote is not an answer: a block of the kind \"code\" carries keys of another "
            "kind, or is of no kind.");
  // The list of fields is empty, and its key alone is enough to make the text block invalid.
  EXPECT_EQ(what(view(R"({"kind":"text","title":"t","body":"b","fields":[]})")),
            "What it wrote is not an answer: a block of the kind \"text\" carries keys of another "
            "kind, or is of no kind.");
  EXPECT_EQ(what(view(R"({"kind":"table","title":"t","body":"b"})")),
            "What it wrote is not an answer: a block of the kind \"table\" carries keys of another "
            "kind, or is of no kind.");
  // Status values are matched exactly: "OK" in capitals is refused, and so is an empty string.
  for (std::string_view status : {R"("OK")", R"("")"}) {
    EXPECT_EQ(what(view(field + std::string(status) + "}]}")),
              "What it wrote is not an answer: a field has a status outside the four.");
  }
  // null is accepted where the empty string was not, so a field may go without a status only in
  // this form.
  EXPECT_EQ(what(view(field + "null}]}")), "document");
}

// Calls refusal directly, for endings and letters the table of whole runs does not reach.
TEST(Refusal, MakesOneSentence) {
  struct Case {
    std::string_view printed, want;
  } cases[] = {
      {"vantrel: the token is empty\n", "The token is empty."},
      {"vantrel: the token is empty.\n", "The token is empty."},
      {"\n \r\n vantrel:\u00e9t\u00e9 ends\nsecond\n", "\u00c9t\u00e9 ends."},
      {"\u01c6x\n", "\u01c4x."},
      {"x509 is short", "X509 is short."},
      {"vantrel:\n", ""},
      {"", ""},
  };
  // The capital is given by Unicode and not just for a to z: é becomes É, and U+01C6 becomes
  // U+01C4. "x509" turns into "X509" here, unlike in asSentence, which keeps it. A line without
  // "vantrel:" is accepted too, and nothing left after it gives an empty result.
  for (const Case& c : cases) EXPECT_EQ(refusal(c.printed), c.want) << c.printed;
}

// The blank queries leave the whole list standing, and "zebra" empties it.
TEST(Matches, FiltersByCatalogueAndWindowWords) {
  struct Case {
    std::string_view query;
    std::vector<std::string_view> shown;
  } cases[] = {
      {"X509", {"cert"}},
      {"chain pem", {"cert"}},
      {"proxy", {"noproxy"}},
      {"zebra", {}},
      {"", {"cert", "csr", "noproxy", "jwt"}},
      {"  ", {"cert", "csr", "noproxy", "jwt"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> shown;
    // The tools are tried in the order the expected lists use, since the vectors are compared
    // element by element.
    for (std::string_view id : {"cert", "csr", "noproxy", "jwt"}) {
      if (Matches(id, c.query)) shown.push_back(id);
    }
    EXPECT_EQ(shown, c.shown) << c.query;
  }
  // The empty query lets each known tool through, so it is the unknown name alone that is turned
  // away here.
  EXPECT_FALSE(Matches("nope", ""));
}

}  // namespace
}  // namespace vantrel::gui::flow
