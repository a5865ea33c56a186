/*
 * Tests isolated evaluation without starting processes: a thread joined to the parent by two real
 * pipes plays the child. Threaded builds such a child from a function, Scripted makes it replay
 * fixed lines and an exit code, and Serving runs the genuine child mode. With wraps any of them in
 * an evaluator with small limits, and Ask runs one script through it. Most checks compare the
 * outcome together with its full sentence. The closing tests cover the helpers that collect and
 * trim a child's error output.
 */
#include "internal/adapter/pac/isolated.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "internal/adapter/pac/serve.hpp"

namespace vantrel::adapter::pac {
namespace {

using namespace std::chrono_literals;
using core::pac::Outcome;
using core::pac::Result;

// Kept small so that the tables can step just past them: an answer over 64 bytes or a list of more
// than 4 entries is enough.
Sandbox Limits() {
  Sandbox s;
  s.Budget = 2s;
  s.Ceiling = 16 << 20;
  s.MaxSource = 1 << 20;
  s.MaxStack = 200;
  s.MaxLookups = 4;
  s.MaxAnswer = 64;
  s.MaxDirectives = 4;
  return s;
}

Writer PipeWriter(int fd) {
  return [fd](std::string_view text) -> base::Error {
    // A pipe may take part of the text, so the loop goes on from where the last write stopped.
    while (!text.empty()) {
      const ssize_t n = ::write(fd, text.data(), text.size());
      if (n <= 0) return base::Error::New("write failed");
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
  };
}

// A child on a thread over real pipes: `body` reads its standard input and
// writes its standard output and error, and gives its exit code.
using Body = std::function<int(file::Stream& in, const Writer& out, const Writer& err)>;

struct Pipes {
  int toChild[2]{-1, -1};
  int fromChild[2]{-1, -1};
};

// The context is ignored, so cancelling does not stop the thread: a body must return by itself or
// Wait will block. When `request` is given, its first line is stored there, and the caller may
// read it once Evaluate has returned.
Start Threaded(Body body, std::string* request = nullptr) {
  return [body, request](const base::Context&, Writer err) -> base::Result<Child> {
    auto p = std::make_shared<Pipes>();
    if (::pipe2(p->toChild, O_CLOEXEC) != 0 || ::pipe2(p->fromChild, O_CLOEXEC) != 0) {
      return base::Fail(base::Error::New("no pipes"));
    }
    // Shared between the thread and Wait, as both outlive this call; -1 stands until the body
    // gives its code.
    auto code = std::make_shared<int>(-1);
    auto thread = std::make_shared<std::thread>([p, body, err, code, request] {
      file::StreamPtr in = file::FdStream(p->toChild[0], "child stdin");
      Writer out = PipeWriter(p->fromChild[1]);
      Writer keep = out;
      if (request) {
        // Record the request and hand the rest of the conversation on.
        LineReader reader(*in);
        *request = reader.ReadLine(requestLimit).value_or("");
        *code = body(*in, out, err);
      } else {
        *code = body(*in, out, err);
      }
      ::close(p->fromChild[1]);
    });
    return Child{
        .In = PipeWriter(p->toChild[1]),
        .CloseIn = [p] { ::close(p->toChild[1]); },
        .Out = std::shared_ptr<file::Stream>(file::FdStream(p->fromChild[0], "child stdout")),
        .Wait = [thread, code] {
          // The join comes before the code is read, so the thread's write to it is complete and
          // visible.
          if (thread->joinable()) thread->join();
          return *code;
        },
    };
  };
}

// A child that reads its request, writes `lines`, and ends with `code`.
Start Scripted(std::vector<std::string> lines, int code = 0, std::string err = "") {
  return Threaded([lines, code, err](file::Stream& in, const Writer& out, const Writer& stderrSink) {
    // The request is taken off the pipe first, as a real child would do, so the parent's write has
    // a reader however long the script is.
    LineReader reader(in);
    (void)reader.ReadLine(requestLimit);
    (void)stderrSink(err);
    for (const std::string& line : lines) (void)out(line + "\n");
    return code;
  });
}

// The real child mode, run on a thread.
Start Serving(std::string program = "0.3.0") {
  return Threaded([program](file::Stream& in, const Writer& out, const Writer&) {
    return Serve(in, out, program, [](int) {});
  });
}

Isolated With(Start start, Sandbox limits = Limits()) {
  Isolated e;
  e.Start = std::move(start);
  e.Sandbox = std::move(limits);
  // Must equal the default version in Serving, or the child would refuse the request.
  e.Program = "0.3.0";
  e.Allowance = 500ms;
  return e;
}

Result Ask(const Isolated& e, std::string_view source = "function FindProxyForURL(u, h) { return 'DIRECT'; }") {
  return e.Evaluate(base::Context::Background(), source, "http://t.example/x", "t.example");
}

// `extra` lands inside the result object after "raw", so it has to begin with its own comma.
std::string ResultLine(std::string outcome, std::string rawBase64 = "", std::string extra = "") {
  return R"({"result":{"outcome":")" + outcome + R"(","raw":")" + rawBase64 + R"(")" + extra + "}}";
}

// One lookup fails and the script carries on to an answer, so the result is Answered with
// LookupsFailed set. The recorded names must match what the resolver really received, in the same
// order, with the failed one included.
TEST(Isolated, TheChildModeAnswersAndThePartsAskedKeepTheirRecord) {
  Sandbox limits = Limits();
  std::vector<std::string> resolved;
  // Resolve belongs to the parent's side: the child asks over the pipe, and this function is
  // called while the parent holds the conversation.
  limits.Ports.Resolve = [&resolved](std::string_view name) -> base::Result<std::vector<std::string>> {
    resolved.emplace_back(name);
    if (name == "gone.example") return base::Fail(base::Error::New("no such host"));
    return std::vector<std::string>{"192.0.2.7"};
  };
  auto r = Ask(With(Serving(), limits),
               "function FindProxyForURL(u, h) {"
               "  dnsResolve('gone.example');"
               "  return 'PROXY ' + dnsResolve('a.example') + ':8080; DIRECT'; }");
  EXPECT_EQ(r.Outcome, Outcome::Answered) << r.Detail;
  EXPECT_EQ(r.Raw, "PROXY 192.0.2.7:8080; DIRECT");
  ASSERT_TRUE(r.Directives.has_value());
  EXPECT_EQ(r.Directives->size(), 2u);
  EXPECT_EQ(r.Asked, (std::vector<std::string>{"gone.example", "a.example"}));
  EXPECT_EQ(resolved, (std::vector<std::string>{"gone.example", "a.example"}));
  EXPECT_TRUE(r.LookupsFailed);
}

TEST(Isolated, AChildOfAnotherVersionRefuses) {
  auto r = Ask(With(Serving("0.2.9")));
  EXPECT_EQ(r.Outcome, Outcome::EvaluatorFailed);
  EXPECT_EQ(r.Detail,
            "the process running the PAC file refused it: the program file is vantrel 0.2.9 and the run that started it is vantrel 0.3.0, so the file was replaced while the run was going");
}

TEST(Isolated, SendsTheLimitsAndTheTimeLeft) {
  std::string request;
  Sandbox limits = Limits();
  // 1700000000 seconds and 5 nanoseconds must arrive as the single number 1700000000000000005.
  limits.Ports.Now = [] { return base::Instant::FromUnix(1700000000, 5); };
  auto e = With(Threaded([](file::Stream&, const Writer& out, const Writer&) {
                  (void)out(ResultLine("no_answer") + "\n");
                  return 0;
                }, &request),
                limits);
  // One second is less than the two-second budget in the limits, so the time left decides what is
  // sent: at most 1000000000 ns, and a little less by the time it is measured.
  base::CancelScope near = base::WithTimeout(base::Context::Background(), 1s);
  (void)e.Evaluate(near.ctx(), "src", "http://t.example/x", "t.example");
  auto sent = DecodeRequest(request);
  ASSERT_TRUE(sent.has_value()) << request;
  EXPECT_EQ(sent->program, "0.3.0");
  EXPECT_EQ(sent->source, "src");
  EXPECT_EQ(sent->url, "http://t.example/x");
  EXPECT_GT(sent->budget_ns, 0);
  EXPECT_LE(sent->budget_ns, 1000000000);
  EXPECT_EQ(sent->max_answer, 64);
  // No Resolve port was set, so the child is told that lookups cannot be answered. The clock is
  // announced because Now was.
  EXPECT_FALSE(sent->resolver);
  EXPECT_TRUE(sent->clock);
  EXPECT_EQ(sent->now_unix_ns, 1700000000000000005);
}

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(Isolated, WhatTheChildSaysDecidesTheOutcome) {
  const std::string kCannotRead =
      "the process running the PAC file answered with something this program cannot read";
  const std::string direct = "RElSRUNU";  // DIRECT
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    int code;
    std::string err;
    Outcome outcome;
    std::string detail;
  };
  // Rows with a line test what is accepted from a child that exits normally; rows without one fall
  // through to the exit code. An answer of 88 base64 characters decodes to 66 bytes, two over the
  // limit of 64. The long detail is 2000 groups of 3 bytes, 6000 in all, of which 4096 are kept
  // and 1904 counted. In the error output blank lines are passed over and the escape byte is shown
  // as text.
  const std::vector<Case> cases = {
      {"answered", {ResultLine("answered", direct)}, 0, "", Outcome::Answered, ""},
      {"the parent's own outcome", {ResultLine("evaluator_failed")}, 0, "", Outcome::EvaluatorFailed, kCannotRead},
      {"an unknown outcome", {ResultLine("done")}, 0, "", Outcome::EvaluatorFailed, kCannotRead},
      {"an unknown helper", {ResultLine("no_answer", "", R"(,"unanswered":["alert"])")}, 0, "",
       Outcome::EvaluatorFailed, kCannotRead},
      {"a known helper", {ResultLine("no_answer", "", R"(,"unanswered":["myIpAddress"])")}, 0, "",
       Outcome::NoAnswer, ""},
      {"an answer with no entry", {ResultLine("answered", "IDsg")}, 0, "", Outcome::EvaluatorFailed, kCannotRead},
      {"too many entries", {ResultLine("answered", "QTtCO0M7RDtF")}, 0, "", Outcome::EvaluatorFailed, kCannotRead},
      {"an answer too long", {ResultLine("answered", std::string(88, 'Q'))}, 0, "", Outcome::EvaluatorFailed,
       kCannotRead},
      // A child may be as wordy as any peer; its detail is kept to 4 KiB.
      {"a detail too long", {ResultLine("malformed", "", R"(,"detail":")" + Repeat("eHh4", 2000) + R"(")")}, 0, "",
       Outcome::Malformed, std::string(4096, 'x') + " [… 1904 more bytes]"},
      {"garbage", {"{not json"}, 0, "", Outcome::EvaluatorFailed, kCannotRead},
      {"an empty record", {"{}"}, 0, "", Outcome::EvaluatorFailed, kCannotRead},
      {"a lookup nobody can answer", {R"({"lookup":"a.example"})"}, 0, "", Outcome::EvaluatorFailed, kCannotRead},
      {"silence", {}, 3, "\n  \nboom: the engine \x1b[31mfell\n", Outcome::EvaluatorFailed,
       "the process running the PAC file ended before it answered, with exit code 3: boom: the engine \\u001b[31mfell"},
      {"silence without words", {}, -1, "", Outcome::EvaluatorFailed,
       "the process running the PAC file ended before it answered, with exit code -1"},
      {"the memory watchdog", {}, ExitMemory, "", Outcome::MemoryCeiling,
       "the PAC file was stopped for holding more memory than this run allows"},
      {"the time watchdog", {}, ExitDeadline, "", Outcome::TimeLimit,
       "the PAC file was stopped for running past the time this run allows"},
  };
  for (const Case& c : cases) {
    auto r = Ask(With(Scripted(c.lines, c.code, c.err)));
    EXPECT_EQ(r.Outcome, c.outcome) << c.name;
    EXPECT_EQ(r.Detail, c.detail) << c.name;
    // Empty even for the row that asks for a lookup: without a resolver the parent keeps no
    // record.
    EXPECT_EQ(r.Asked, std::vector<std::string>{}) << c.name;
  }
}

TEST(Isolated, ReadsALineOfExactlyTheLimit) {
  std::string line = ResultLine("no_answer");
  // Spaces before the last brace leave the JSON valid, so length is the one thing that changes.
  // The newline added by Scripted is not part of the count.
  line.insert(line.size() - 1, lineLimit - line.size(), ' ');
  ASSERT_EQ(line.size(), lineLimit);
  EXPECT_EQ(Ask(With(Scripted({line}))).Outcome, Outcome::NoAnswer);
  // One byte more and the line is refused for its length, although its content would still be
  // accepted.
  line.insert(line.size() - 1, " ");
  auto r = Ask(With(Scripted({line})));
  EXPECT_EQ(r.Outcome, Outcome::EvaluatorFailed);
  EXPECT_EQ(r.Detail, "the process running the PAC file answered with a line longer than this program reads");
}

TEST(Isolated, AChildThatCannotStartIsSaidSo) {
  const std::string sentence =
      "the PAC file was not run: the process this program runs PAC files in could not be started";
  // An evaluator with no way to start a child and one whose start fails give the same sentence;
  // the system's own reason is not shown in the detail.
  auto none = Ask(With(nullptr));
  EXPECT_EQ(none.Outcome, Outcome::EvaluatorFailed);
  EXPECT_EQ(none.Detail, sentence);
  EXPECT_EQ(none.Asked, std::vector<std::string>{});
  auto refused = Ask(With([](const base::Context&, Writer) -> base::Result<Child> {
    return base::Fail(base::Error::New("fork: resource temporarily unavailable"));
  }));
  EXPECT_EQ(refused.Detail, sentence);
}

TEST(Isolated, AScriptOverTheLimitIsRefusedWithoutAChild) {
  Sandbox limits = Limits();
  limits.MaxSource = 10;
  // Proves that the size check comes before the start: the stub would set this flag even though it
  // then fails.
  bool started = false;
  auto e = With(
      [&started](const base::Context&, Writer) -> base::Result<Child> {
        started = true;
        return base::Fail(base::Error::New("not wanted"));
      },
      limits);
  // Eleven bytes are one over the limit. The last check sends exactly ten, which are accepted, so
  // the limit itself is allowed.
  auto r = Ask(e, std::string(11, ' '));
  EXPECT_FALSE(started);
  EXPECT_EQ(r.Outcome, Outcome::TooLarge);
  EXPECT_EQ(r.Detail, "the PAC file is 11 bytes and this run accepts at most 10, so it was refused before it was parsed");
  EXPECT_EQ(Ask(With(Scripted({ResultLine("no_answer")}), limits), std::string(10, ' ')).Outcome, Outcome::NoAnswer);
}

TEST(FirstLine, TakesTheFirstWordsCutOnACharacterBoundary) {
  EXPECT_EQ(FirstLine(""), "");
  EXPECT_EQ(FirstLine(" \n\t\n"), "");
  EXPECT_EQ(FirstLine("\n  first  \nsecond\n"), "first");
  // 199 bytes and a two-byte character straddling the limit: it goes whole.
  const std::string cut = std::string(199, 'a') + "\xc3\xa9" + std::string(99, 'b');
  EXPECT_EQ(FirstLine(cut), std::string(199, 'a'));
  // With single-byte characters no boundary gets in the way, and the full 200 bytes are kept.
  EXPECT_EQ(FirstLine(std::string(300, 'x')), std::string(200, 'x'));
}

// An error that tests false means success. After 4000 bytes there is room for 96, so the second
// write is cut to that and the third is dropped whole, yet all three report success.
TEST(HeadWriter, KeepsTheFirst4096BytesAndNeverRefuses) {
  HeadWriter head;
  EXPECT_FALSE(head.Write(std::string(4000, 'a')));
  EXPECT_FALSE(head.Write(std::string(200, 'b')));
  EXPECT_FALSE(head.Write("more"));
  EXPECT_EQ(head.Head(), std::string(4000, 'a') + std::string(96, 'b'));
}

}  // namespace
}  // namespace vantrel::adapter::pac
