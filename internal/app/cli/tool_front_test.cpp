#include "internal/app/cli/tool_front.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/file/temp_dir_for_test.hpp"
#include "internal/app/cli/tool_fake_for_test.hpp"
#include "internal/tool/spec/document.hpp"

namespace vantrel::app::cli {
namespace {

namespace spec = tool::spec;
using core::exitcode::Code;

// Tools that answer from their inputs: "refuse" is refused, "fail" fails,
// anything else is shown back as a note naming the bytes read.
ToolRuns echoRuns(std::vector<ToolInputs>& seen, std::vector<base::Instant>& times) {
  ToolAction action = [&seen, &times](const ToolInputs& in,
                                      const base::Instant& at) -> base::Result<spec::Outcome> {
    seen.push_back(in);
    times.push_back(at);
    const std::string& first = in.begin()->second;
    if (first == "refuse") return base::Fail(spec::Refusal{"The input is not one to read."}.Err());
    if (first == "fail") return base::Fail(base::Error::New("it broke"));
    spec::Outcome out;
    for (const auto& [name, bytes] : in) {
      out.Notes.push_back(fmt::format("{} carries {} bytes.", name, bytes.size()));
    }
    out.Checks.push_back({"shape", core::status::Status::Fail, "Nothing here is right."});
    return out;
  };
  return {{"cert", action}, {"csr", action}, {"jwt", action}, {"noproxy", action}};
}

struct ToolFront : ::testing::Test {
  Captured captured;
  ToolStdin in;
  KeyLog keys;
  Environment env = ToolEnvironment(captured, in, keys);
  std::vector<ToolInputs> seen;
  std::vector<base::Instant> times;
  ToolRuns runs = echoRuns(seen, times);
  adapter::file::TempDir dir;

  Code Run(std::vector<std::string> args) {
    return RunTool(base::Context::Background(), args, env, runs);
  }
};

TEST_F(ToolFront, ListAndHelpWordsPrintTheListWithZero) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{}, {"--help"}, {"-help"}, {"-h"}}) {
    captured.out.clear();
    EXPECT_EQ(Run(args), Code::OK);
    EXPECT_TRUE(captured.out.starts_with("vantrel tool - small tools")) << captured.out;
  }
  EXPECT_EQ(captured.err, "");
}

TEST_F(ToolFront, HelpIsPrintedOnlyOnceEverySwitchPasses) {
  EXPECT_EQ(Run({"jwt", "--help"}), Code::OK);
  EXPECT_TRUE(captured.out.starts_with("vantrel tool jwt - JWT decoder\n"));
  captured.out.clear();
  EXPECT_EQ(Run({"noproxy", "-h", "--json"}), Code::OK);
  EXPECT_TRUE(captured.out.starts_with("vantrel tool noproxy - NO_PROXY tester\n"));
  EXPECT_TRUE(seen.empty());
}

TEST_F(ToolFront, RefusalsOfTheCommandLineAndTheInputs) {
  struct Refusal {
    std::vector<std::string> args;
    std::string stdinText;
    bool terminal;
    Code code;
    std::string err;
  };
  const std::string usage = "vantrel tool jwt --help lists its switches";
  const std::string over = std::string(65537, 'a');
  const Refusal cases[] = {
      {{"nope"},
       "",
       false,
       Code::Usage,
       "\"nope\" is not a tool. vantrel tool lists the tools there are"},
      {{"--h"},
       "",
       false,
       Code::Usage,
       "\"--h\" is not a tool. vantrel tool lists the tools there are"},
      {{"Nope"},
       "",
       false,
       Code::Usage,
       "the word after tool is not the name of a tool, and it is not repeated here in case it was "
       "meant as input. vantrel tool lists the tools there are"},
      {{"a-very-long-name-of-25-ch"},
       "",
       false,
       Code::Usage,
       "the word after tool is not the name of a tool, and it is not repeated here in case it was "
       "meant as input. vantrel tool lists the tools there are"},
      {{"jwt", "--bogus=1"},
       "",
       false,
       Code::Usage,
       "flag provided but not defined: -bogus. " + usage},
      {{"jwt", "--format"}, "", false, Code::Usage, "flag needs an argument: -format. " + usage},
      {{"jwt", "--json=maybe"},
       "",
       false,
       Code::Usage,
       "invalid boolean value \"maybe\" for -json: parse error. " + usage},
      {{"jwt", "---json"}, "", false, Code::Usage, "bad flag syntax: ---json. " + usage},
      {{"jwt", "eyJ.x.y"},
       "",
       false,
       Code::Usage,
       "vantrel tool jwt takes no argument - give its input on standard input or with --file. An "
       "argument stays in your shell's history and in the list of running programs"},
      {{"cert", "--help", "extra"},
       "",
       false,
       Code::Usage,
       "vantrel tool cert takes no argument - give its input on standard input or with --file. An "
       "argument stays in your shell's history and in the list of running programs"},
      {{"cert", "--help", "--format", "md"},
       "",
       false,
       Code::Config,
       "a tool writes its page for a terminal or its document with --json, and md is a format of "
       "the diagnosis's report"},
      {{"jwt", "--format", "JSON"},
       "",
       false,
       Code::Usage,
       "--format takes terminal or json for a tool"},
      {{"jwt", "--json", "--format", "terminal"},
       "",
       false,
       Code::Config,
       "--json and --format terminal ask for two different formats. Use one of them"},
      {{"jwt", "--request", "r", "--file="},
       "",
       false,
       Code::Config,
       "--request gives every input itself, and a switch naming a file gives one again. Use one "
       "of them"},
      {{"jwt", "--request="},
       "",
       false,
       Code::Config,
       "--request was given no file. Name a request document, or give a single dash to read one "
       "from standard input"},
      {{"jwt", "--file="}, "", false, Code::Config, "the switch for the token was given no file"},
      {{"noproxy", "--address-file="},
       "",
       false,
       Code::Config,
       "the switch for the address was given no file"},
      {{"cert"},
       "",
       true,
       Code::Config,
       "vantrel tool cert reads its certificates from standard input, and nothing is piped in. "
       "Pipe the certificates in or name a file with --file"},
      {{"noproxy"},
       "a\n",
       false,
       Code::Config,
       "standard input ended before the address - vantrel tool noproxy reads one line each: the "
       "list, then the address"},
      {{"noproxy"},
       "a\nb\nc\n",
       false,
       Code::Config,
       "standard input carries more lines than vantrel tool noproxy reads - one line each: the "
       "list, then the address"},
      {{"noproxy"},
       "a\nb\n" + std::string(4097, ' '),
       false,
       Code::Config,
       "standard input carries more lines than vantrel tool noproxy reads - one line each: the "
       "list, then the address"},
      {{"noproxy"},
       over + "\nb\n",
       false,
       Code::Config,
       "the list line of standard input is larger than 64 KiB - the most vantrel tool noproxy "
       "reads for its list, so it was not read"},
      {{"jwt"},
       "\xFF\xFEx",
       false,
       Code::Config,
       "the token is UTF-16 text, and a tool reads UTF-8. Windows PowerShell 5.1 writes UTF-16 "
       "when output is redirected with >, so save it with Out-File -Encoding utf8, or pipe it in"},
      {{"jwt"},
       std::string("123456789\0", 10),
       false,
       Code::Config,
       "the token has a NUL byte at byte 10, so it is not text"},
      {{"noproxy"},
       "ab\x80\nx\n",
       false,
       Code::Config,
       "the list is not UTF-8 text (it stops being UTF-8 at byte 3)"},
      {{"jwt"},
       std::string(262145, 'a'),
       false,
       Code::Config,
       "standard input carries more than 256 KiB - the most vantrel tool jwt reads for its token "
       "- so it was not read"},
      {{"jwt", "--request", "-"},
       "",
       true,
       Code::Config,
       "--request - reads a request document from standard input, and nothing is piped in. Pipe "
       "one in or name the file"},
      {{"jwt", "--request", "-"},
       R"({"schema_version":"1.0","tool":"cert","inputs":{"certificates":{"text":"x"}}})",
       false,
       Code::Config,
       "the request is for the tool \"cert\", and this is jwt"},
      {{"jwt", "--request", "-"},
       R"({"schema_version":"1.0","tool":"jwt","inputs":{"token":{"text":")" +
           std::string(262145, 'a') + "\"}}}",
       false,
       Code::Config,
       "the request gives a token larger than 256 KiB - the most vantrel tool jwt reads for its "
       "token, so it was not read"},
      {{"jwt"}, "refuse", false, Code::Config, "The input is not one to read."},
      {{"jwt"}, "fail", false, Code::Runtime, "the jwt tool failed: it broke"},
  };
  for (const Refusal& c : cases) {
    captured = Captured{};
    in = ToolStdin{c.stdinText, c.terminal};
    EXPECT_EQ(Run(c.args), c.code) << c.args[0] << " " << c.stdinText.substr(0, 20);
    EXPECT_EQ(captured.err, "vantrel: " + c.err + "\n") << c.args[0];
    EXPECT_EQ(captured.out, "") << c.args[0];
  }
}

TEST_F(ToolFront, PipedLinesAreReadWithoutTheirLineEnds) {
  const std::string longest(65536, 'a');
  const struct {
    std::string piped;
    std::string list, address;
  } cases[] = {
      {"localhost,.corp\r\nhttps://x.example\r\n", "localhost,.corp", "https://x.example"},
      {"\nhttps://x.example", "", "https://x.example"},
      {"a\nb\n\n \t\r\n" + std::string(4090, ' '), "a", "b"},
      {longest + "\r\nb", longest, "b"},
  };
  for (const auto& c : cases) {
    seen.clear();
    in = ToolStdin{c.piped};
    ASSERT_EQ(Run({"noproxy"}), Code::OK) << captured.err;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].at("list"), c.list);
    EXPECT_EQ(seen[0].at("address"), c.address);
  }
}

TEST_F(ToolFront, AOneInputToolReadsAllOfStandardInputAsItIs) {
  in = ToolStdin{"-----BEGIN CERTIFICATE-----\r\nAA==\n\n"};
  ASSERT_EQ(Run({"cert"}), Code::OK);
  EXPECT_EQ(seen.at(0).at("certificates"), in.text);
}

TEST_F(ToolFront, NamedFilesAndTheirRefusals) {
  const std::string token = dir.Write("token.txt", "eyJ.e30.");
  const std::string list = dir.Write("list.txt", "localhost\n");
  const std::string big = dir.Write("big.txt", std::string(262145, 'a'));
  const std::string missing = dir.At("missing.txt");

  ASSERT_EQ(Run({"jwt", "--file", token}), Code::OK) << captured.err;
  EXPECT_EQ(seen.back().at("token"), "eyJ.e30.");
  // The list from its file, the address as the first line of the pipe.
  in = ToolStdin{"https://x.example\n"};
  ASSERT_EQ(Run({"noproxy", "--file=" + list}), Code::OK) << captured.err;
  EXPECT_EQ(seen.back().at("list"), "localhost\n");
  EXPECT_EQ(seen.back().at("address"), "https://x.example");

  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"jwt", "--file", missing}, "--file names " + missing + ", and nothing is there"},
      {{"jwt", "--file", dir.path()},
       "--file names " + dir.path() + ", which is a folder. Name the token file in it"},
      {{"jwt", "--file", "/dev/null"},
       "--file names /dev/null, which is not a file, and reading it could wait for ever"},
      {{"jwt", "--file", big},
       "--file names " + big +
           ", which is larger than 256 KiB - the most vantrel tool jwt reads for its token - so "
           "it was not read"},
      {{"noproxy", "--address-file", missing},
       "--address-file names " + missing + ", and nothing is there"},
  };
  for (const auto& c : cases) {
    captured = Captured{};
    EXPECT_EQ(Run(c.args), Code::Config);
    EXPECT_EQ(captured.err, "vantrel: " + c.err + "\n");
  }
}

TEST_F(ToolFront, MissingLiveOperationsAreGapsOfTheBuild) {
  env.stdin = nullptr;
  EXPECT_EQ(Run({"jwt"}), Code::Runtime);
  EXPECT_EQ(captured.err, "vantrel: this build has no standard input to read\n");
  captured = Captured{};
  env.openFile = nullptr;
  EXPECT_EQ(Run({"jwt", "--file", "t.txt"}), Code::Runtime);
  EXPECT_EQ(captured.err,
            "vantrel: this build has no way to read a file, so --file cannot be answered\n");
}

TEST_F(ToolFront, RequestDocumentsAreReadUpToTheirLimit) {
  // Padded with white space, so that only the document's own limit counts.
  const std::string doc =
      R"({"schema_version":"1.0","tool":"cert","inputs":{"certificates":{"text":"x"}}})";
  in = ToolStdin{doc + std::string(415064 - doc.size(), ' ')};
  ASSERT_EQ(Run({"cert", "--request", "-"}), Code::OK) << captured.err;
  EXPECT_EQ(seen.back().at("certificates"), "x");
  in.text += " ";
  EXPECT_EQ(Run({"cert", "--request", "-"}), Code::Config);
  EXPECT_EQ(captured.err,
            "vantrel: standard input carries more than 405 KiB - the most vantrel tool cert reads "
            "for its request - so it was not read\n");

  // A path inside the request is read as a named file.
  captured = Captured{};
  const std::string token = dir.Write("t.txt", "eyJ.e30.");
  const std::string request =
      dir.Write("r.json", R"({"schema_version":"1.0","tool":"jwt","inputs":{"token":{"path":")" +
                              token + R"("}}})");
  ASSERT_EQ(Run({"jwt", "--request", request}), Code::OK) << captured.err;
  EXPECT_EQ(seen.back().at("token"), "eyJ.e30.");
  const std::string gone = dir.Write(
      "g.json", R"({"schema_version":"1.0","tool":"jwt","inputs":{"token":{"base64":"AAE="}}})");
  ASSERT_EQ(Run({"jwt", "--request", gone}), Code::Config);
  EXPECT_EQ(captured.err, "vantrel: the token has a NUL byte at byte 1, so it is not text\n");
}

TEST_F(ToolFront, TheDocumentAndThePageCarryTheSameWholeSecondInUTC) {
  // 08:00:00.9 UTC read on a clock an hour east.
  env.now = [] { return base::Instant::FromUnix(1'800'000'000, 900'000'000).In(3600); };
  in = ToolStdin{"eyJ.e30."};
  ASSERT_EQ(Run({"jwt", "--json"}), Code::OK) << captured.err;
  ASSERT_EQ(times.size(), 1u);
  EXPECT_TRUE(times[0].Equal(base::Instant::FromUnix(1'800'000'000)));
  EXPECT_EQ(times[0].Offset(), 0);
  auto doc = spec::ReadDocument(captured.out);
  ASSERT_TRUE(doc) << doc.error().Message();
  EXPECT_EQ(doc->Tool, "jwt");
  EXPECT_EQ(doc->EvaluatedAt, "2027-01-15T08:00:00Z");
  EXPECT_EQ(doc->Checks.at(0).Status, core::status::Status::Fail);

  captured = Captured{};
  ASSERT_EQ(Run({"jwt", "--no-color"}), Code::OK);
  EXPECT_NE(captured.out.find("judged at 2027-01-15T08:00:00Z"), std::string::npos) << captured.out;
}

TEST_F(ToolFront, JsonFalseAsksForNothing) {
  in = ToolStdin{"eyJ.e30."};
  ASSERT_EQ(Run({"jwt", "--json=false", "--format", "terminal"}), Code::OK) << captured.err;
  EXPECT_TRUE(captured.out.starts_with("vantrel 0.3.0   tool jwt")) << captured.out;
  captured = Captured{};
  ASSERT_EQ(Run({"jwt", "--json", "--format", "json"}), Code::OK) << captured.err;
  EXPECT_TRUE(captured.out.starts_with("{")) << captured.out;
}

TEST_F(ToolFront, AFailedWriteOfTheOutcomeEndsWithSix) {
  in = ToolStdin{"eyJ.e30."};
  captured.stdoutFailure = base::Error::New("write /dev/stdout: no space left on device");
  EXPECT_EQ(Run({"jwt"}), Code::IO);
  EXPECT_EQ(captured.err,
            "vantrel: standard output could not be written: write /dev/stdout: no space left on "
            "device\n");
}

TEST_F(ToolFront, APasteOnARawTerminalIsReadHiddenAndCounted) {
  in = ToolStdin{.terminal = true, .keys = "eyJ\xe2\x82\xac.e30.\r"};
  ASSERT_EQ(Run({"jwt"}), Code::OK) << captured.err;
  EXPECT_EQ(seen.back().at("token"), "eyJ\xe2\x82\xac.e30.");
  EXPECT_EQ(captured.err,
            "Paste the token and press Enter - it is not shown:\n9 character(s) read.\n");
  EXPECT_EQ(keys.restored, 1);
}

TEST_F(ToolFront, BothLinesOfOnePasteReachTheirInputs) {
  // The whole paste arrives in one read: the second line waits in the
  // buffer the first one filled.
  in = ToolStdin{.terminal = true, .keys = "localhost\rhttps://x.example\r", .keysAtOnce = 4096};
  ASSERT_EQ(Run({"noproxy"}), Code::OK) << captured.err;
  EXPECT_EQ(seen.back().at("list"), "localhost");
  EXPECT_EQ(seen.back().at("address"), "https://x.example");
  EXPECT_EQ(captured.err,
            "Paste the list and press Enter:\nlocalhost\nPaste the address and press "
            "Enter:\nhttps://x.example\n");
  EXPECT_EQ(keys.made, 2);
  EXPECT_EQ(keys.restored, 2);
}

TEST_F(ToolFront, InterruptsWhileTyping) {
  in = ToolStdin{.terminal = true, .keys = "eyJ\x03"};
  EXPECT_EQ(Run({"jwt"}), Code::Interrupted);
  EXPECT_EQ(captured.err,
            "Paste the token and press Enter - it is not shown:\nvantrel: interrupted - nothing "
            "was read\n");
  EXPECT_EQ(keys.restored, 1);
  EXPECT_EQ(keys.interrupted, 1);
  EXPECT_TRUE(seen.empty());

  // An interrupt sent from elsewhere ends the read through its context and
  // is not passed on a second time.
  captured = Captured{};
  keys = KeyLog{};
  in = ToolStdin{.terminal = true, .keys = "eyJ", .keysFailure = base::Canceled};
  EXPECT_EQ(Run({"jwt"}), Code::Interrupted);
  EXPECT_TRUE(captured.err.ends_with("vantrel: interrupted - nothing was read\n"));
  EXPECT_EQ(keys.interrupted, 0);

  // A run whose context ended while reading a pipe ends the same way.
  captured = Captured{};
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  scope.Cancel();
  in = ToolStdin{"eyJ.e30."};
  EXPECT_EQ(RunTool(scope.ctx(), {"jwt"}, env, runs), Code::Interrupted);
  EXPECT_EQ(captured.err, "vantrel: interrupted - nothing was read\n");
}

TEST_F(ToolFront, TerminalFaultsWhileTyping) {
  keys.restoreFailure = base::Error::New("tcsetattr: input/output error");
  in = ToolStdin{.terminal = true, .keys = "abcd", .keysFailure = base::Error::New("read: EIO")};
  EXPECT_EQ(Run({"noproxy"}), Code::Config);
  EXPECT_EQ(captured.err,
            "Paste the list and press Enter:\nabcd\nvantrel: the terminal could not be set back "
            "as it was (tcsetattr: input/output error) - stty sane sets it back\nvantrel: the "
            "terminal could not be read: read: EIO\n");

  captured = Captured{};
  in = ToolStdin{.terminal = true, .keys = std::string(262145, 'a') + "\r", .keysAtOnce = 4096};
  EXPECT_EQ(Run({"jwt"}), Code::Config);
  EXPECT_TRUE(captured.err.ends_with(
      "vantrel: what was pasted is larger than 256 KiB - the most vantrel tool jwt reads for its "
      "token, so it was not read\n"))
      << captured.err;
}

TEST_F(ToolFront, WithoutARawTerminalALineIsReadInLineMode) {
  in = ToolStdin{.text = "eyJ.e30.\r\nrest", .terminal = true};
  ASSERT_EQ(Run({"jwt"}), Code::OK) << captured.err;
  EXPECT_EQ(seen.back().at("token"), "eyJ.e30.");
  EXPECT_EQ(captured.err, "Paste the token and press Enter:\n");

  // Nothing typed before the end is empty text, for the tool to judge.
  in = ToolStdin{.terminal = true};
  ASSERT_EQ(Run({"jwt"}), Code::OK);
  EXPECT_EQ(seen.back().at("token"), "");

  // The list from a file; the address typed after its own prompt.
  captured = Captured{};
  const std::string list = dir.Write("list.txt", "localhost");
  in = ToolStdin{.text = "https://x.example\n", .terminal = true};
  ASSERT_EQ(Run({"noproxy", "--file", list}), Code::OK) << captured.err;
  EXPECT_EQ(seen.back().at("address"), "https://x.example");
  EXPECT_EQ(captured.err, "Paste the address and press Enter:\n");

  in = ToolStdin{.text = std::string(262145, 'a') + "\n", .terminal = true};
  EXPECT_EQ(Run({"jwt"}), Code::Config);
  EXPECT_TRUE(
      captured.err.ends_with("vantrel: what was pasted is larger than 256 KiB - the most "
                             "vantrel tool jwt reads for its token, so it was not read\n"));
}

TEST_F(ToolFront, TheJwtRowReadsTheTokenAtTheEvaluationTime) {
  // {"alg":"HS256"} . {"exp":1800000060} . 32 bytes
  in = ToolStdin{"eyJhbGciOiJIUzI1NiJ9.eyJleHAiOjE4MDAwMDAwNjB9." + std::string(43, 'A') + "\n"};
  ASSERT_EQ(RunTool(base::Context::Background(), {"jwt", "--json"}, env), Code::OK) << captured.err;
  auto doc = spec::ReadDocument(captured.out);
  ASSERT_TRUE(doc) << doc.error().Message();
  ASSERT_EQ(doc->Checks.size(), 2u);
  EXPECT_EQ(doc->Checks[1].ID, "expiry");
  EXPECT_EQ(doc->Checks[1].Summary, "Valid for 60 seconds more, until 2027-01-15 08:01:00 UTC.");
}

TEST_F(ToolFront, EveryToolOfTheCatalogueHasARowThatSaysWhatItLacks) {
  for (const spec::Tool& tool : spec::All()) {
    ASSERT_TRUE(Runs().contains(tool.ID)) << tool.ID;
  }
  EXPECT_EQ(Runs().size(), spec::All().size());
}

}  // namespace
}  // namespace vantrel::app::cli
