/*
 * Runs the saved-report path from parsed options to captured output. A Fake collects what goes to
 * standard output, standard error and written files, and fakeEnvironment builds an Environment
 * whose functions point back at it. Standard input comes from a FakeStream, while named files go
 * through the live guarded opener and so are real files in a temporary folder. The tests cover the
 * forms written, the refusals with their exact wording, and the size limit on both sides.
 */
#include "internal/app/cli/saved.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/live.hpp"
#include "internal/adapter/render/json_form.hpp"
#include "internal/app/cli/environment.hpp"
#include "internal/core/report/fixture_test.hpp"

namespace vantrel::app::cli {
namespace {

namespace file = adapter::file;
using core::exitcode::Code;

// Bytes of a text, or `size` copies of one byte made as they are asked for.
class FakeStream : public file::Stream {
 public:
  // size_ is taken from text_, not from the moved-from parameter. This relies on text_ being
  // declared before size_, since members are initialised in the order of their declaration.
  explicit FakeStream(std::string text) : text_(std::move(text)), size_(text_.size()) {}
  // Leaves text_ empty, which makes Read hand out 'x' bytes, so tens of MiB can be streamed
  // without being held here.
  FakeStream(std::size_t size, base::Error failAtEnd) : size_(size), fail_(std::move(failAtEnd)) {}
  file::ReadResult Read(std::span<char> buf) override {
    // At the end this is 0, and a read of 0 bytes with no error means the end of the stream.
    std::size_t n = std::min(buf.size(), size_ - pos_);
    for (std::size_t i = 0; i < n; ++i) buf[i] = text_.empty() ? 'x' : text_[pos_ + i];
    pos_ += n;
    // Counts the room offered, not the bytes given, so a reader that asks for more than it should
    // is noticed even when the stream has less left.
    asked_ += buf.size();
    // The failure shows only once the bytes have run out, as with an input that breaks off part
    // way.
    if (n == 0 && fail_) return {0, fail_};
    return {n, {}};
  }
  base::Error Close() override { return {}; }
  std::size_t* askedOut = nullptr;
  // The count is handed over on destruction because the code under test owns the stream, which is
  // gone by the time the test can look.
  ~FakeStream() override {
    if (askedOut) *askedOut = asked_;
  }

 private:
  std::string text_;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  std::size_t asked_ = 0;
  base::Error fail_;
};

// The environment's functions hold references to this object, so it has to outlive the Environment
// made from it.
struct Fake {
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;
  // Stays at -1 until the opener is asked for, which tells "never asked" from any real limit.
  std::int64_t openLimit = -1;
  std::function<StandardInput()> stdin;
};

Environment fakeEnvironment(Fake& f) {
  Environment env;
  env.stdout = [&f](std::string_view text) {
    f.out += text;
    return base::Error{};
  };
  env.stderr = [&f](std::string_view text) {
    f.err += text;
    return base::Error{};
  };
  env.capability = [](bool) { return adapter::render::Capability{}; };
  env.writeFile = [&f](const std::string& path, std::string_view bytes) {
    f.files[path] = std::string(bytes);
    return base::Error{};
  };
  // Notes the limit that ReadSaved passes and then builds the live opener with it, so size and
  // type refusals are the real ones.
  env.openFile = [&f](std::int64_t limit) {
    f.openLimit = limit;
    return file::Guarded(file::LiveSource, file::LiveResolve, limit, {});
  };
  // Looks up f.stdin when called, not when the environment is built. A test that reads standard
  // input has to set it first, as calling an empty std::function throws.
  env.stdin = [&f] { return f.stdin(); };
  return env;
}

std::function<StandardInput()> piped(std::string text) {
  // The text is captured by copy and each call makes a fresh stream, so the function can be called
  // more than once.
  return [text] { return StandardInput{std::make_unique<FakeStream>(text), {}}; };
}

Options fromOptions(std::vector<std::string> args) {
  auto options = Parse(args);
  EXPECT_TRUE(options.has_value()) << options.error().message;
  return *options;
}

std::string savedReport() {
  // The fixture goes through the same encoder as the JSON form, which is why the JSON cases can
  // expect these very bytes back.
  auto document = adapter::render::Encode(core::report::fixture::Assembled());
  EXPECT_TRUE(document.has_value());
  return *document;
}

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/vantrel-saved-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path + "/" + name, std::ios::binary) << bytes;
    return path + "/" + name;
  }
  std::string path;
};

TEST(Rewrite, EveryFormFromStandardInputAndFromAFile) {
  const std::string saved = savedReport();
  TempDir dir;
  const std::string path = dir.Write("report.json", saved);
  // `begins` is the expected start of the output. For the JSON cases it is the whole saved
  // document, and for the terminal form it is empty, so there only the check for some output
  // counts.
  struct Case {
    std::vector<std::string> args;
    std::string begins;
  } cases[] = {
      {{"--from=-", "--json"}, saved},
      {{"--from", path, "--format", "json"}, saved},
      {{"--from", "-", "--format", "md"}, "# "},
      {{"--from", path, "--format=html"}, "<!DOCTYPE html>"},
      {{"--from", "-"}, ""},
  };
  for (const Case& c : cases) {
    Fake f;
    f.stdin = piped(saved);
    Code code = Rewrite(fromOptions(c.args), fakeEnvironment(f));
    EXPECT_EQ(code, Code::OK) << c.args[1] << " " << f.err;  // the saved verdict is INCONCLUSIVE
    EXPECT_EQ(f.err, "");
    ASSERT_FALSE(f.out.empty()) << c.args[1];
    EXPECT_EQ(f.out.substr(0, c.begins.size()), c.begins) << c.args[1];
  }
}

TEST(Rewrite, TerminalFormNamesTheSavedTarget) {
  Fake f;
  f.stdin = piped(savedReport());
  ASSERT_EQ(Rewrite(fromOptions({"--from=-"}), fakeEnvironment(f)), Code::OK);
  EXPECT_NE(f.out.find("https://example.com"), std::string::npos) << f.out;
}

TEST(Rewrite, ToAFileSaysSoOnStandardError) {
  Fake f;
  f.stdin = piped(savedReport());
  // With --out the report goes to the file and standard output stays empty. The notice on standard
  // error gives the byte count, compared here with what the fake was asked to write.
  ASSERT_EQ(Rewrite(fromOptions({"--from=-", "--format=md", "--out", "r.md"}), fakeEnvironment(f)),
            Code::OK);
  ASSERT_TRUE(f.files.contains("r.md"));
  EXPECT_EQ(f.out, "");
  EXPECT_EQ(f.err, fmt::format("vantrel: report written to r.md, {} bytes\n", f.files["r.md"].size()));
}

TEST(Rewrite, RefusesWhatIsNotAReport) {
  TempDir dir;
  const std::string path = dir.Write("notes.txt", "hello");
  struct Case {
    std::vector<std::string> args;
    std::string stdinText;
    std::string err;
  } cases[] = {
      {{"--from", path, "--out", dir.path + "/out.md"}, "",
       "vantrel: " + path +
           " is not a report vantrel can write again: it is not JSON. Save a report with --json, "
           "or with --format json\n"},
      {{"--from=-"}, "   \n",
       "vantrel: standard input is not a report vantrel can write again: it is empty\n"},
      {{"--from=-"}, "[]",
       "vantrel: standard input is not a report vantrel can write again: it is JSON but not an "
       "object, and a report is one\n"},
  };
  for (const Case& c : cases) {
    Fake f;
    f.stdin = piped(c.stdinText);
    EXPECT_EQ(Rewrite(fromOptions(c.args), fakeEnvironment(f)), Code::Config);
    EXPECT_EQ(f.err, c.err);
    EXPECT_EQ(f.out, "");
    EXPECT_TRUE(f.files.empty());
  }
}

// A saved report's words reach standard error only with their escape
// sequences written out, never as sequences the terminal would act on.
TEST(Rewrite, EscapeSequencesInASavedReportAreShownEscaped) {
  const std::string saved = savedReport();
  // The first value of `member` after `anchor` becomes `value`.
  struct Case {
    std::string anchor;
    std::string member;
    std::string value;
  } cases[] = {
      {R"("layers")", R"("id": ")", R"(\u001b]52;c;SGVsbG8=\u0007)"},
      {R"("verdict")", R"("status": ")", R"(\u001b[2J)"},
  };
  for (const Case& c : cases) {
    std::string document = saved;
    // If the anchor is absent, the inner search gives npos, the outer one then finds nothing, and
    // the assertion below stops the test.
    const std::size_t at = document.find(c.member, document.find(c.anchor));
    ASSERT_NE(at, std::string::npos) << c.member;
    const std::size_t begin = at + c.member.size();
    document.replace(begin, document.find('"', begin) - begin, c.value);
    Fake f;
    f.stdin = piped(document);
    EXPECT_EQ(Rewrite(fromOptions({"--from=-"}), fakeEnvironment(f)), Code::Config) << c.value;
    EXPECT_TRUE(f.err.starts_with("vantrel: standard input is not a report")) << f.err;
    // The decoded values hold ESC, and one of them BEL. Neither raw byte may reach the message,
    // even when it quotes the value.
    EXPECT_EQ(f.err.find('\x1b'), std::string::npos) << f.err;
    EXPECT_EQ(f.err.find('\a'), std::string::npos) << f.err;
  }
}

TEST(Rewrite, NamedFileRefusals) {
  TempDir dir;
  struct Case {
    std::string path;
    std::string err;
  } cases[] = {
      {dir.path + "/missing.json", "vantrel: --from names " + dir.path + "/missing.json, and nothing is there\n"},
      {dir.path, "vantrel: --from names " + dir.path + ", which is a folder. Name the report file in it\n"},
      {"/dev/null", "vantrel: --from names /dev/null, which is not a file, and reading it could wait for ever\n"},
      {"//server/share/r.json",
       "vantrel: --from names //server/share/r.json, which is on another machine, and opening it "
       "would connect there as you. Copy the report to this machine and name the copy\n"},
  };
  for (const Case& c : cases) {
    Fake f;
    EXPECT_EQ(Rewrite(fromOptions({"--from", c.path}), fakeEnvironment(f)), Code::Config);
    EXPECT_EQ(f.err, c.err);
    // Holds for the refused paths too, because the limit is handed over before the path is looked
    // at.
    EXPECT_EQ(f.openLimit, kSavedReportLimit);
  }
}

TEST(ReadSaved, AFileOneBytePastTheLimitIsRefused) {
  TempDir dir;
  const std::string path = dir.path + "/big.json";
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // Extends the empty file to 33,554,433 bytes without writing any data, so the test needs no
  // large buffer.
  ASSERT_EQ(::ftruncate(fd, kSavedReportLimit + 1), 0);
  ::close(fd);
  Fake f;
  auto got = ReadSaved(fromOptions({"--from", path}), fakeEnvironment(f));
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error(),
            (Fault{Code::Config, "--from names " + path +
                                     ", which is larger than 32 MiB - more than any report "
                                     "vantrel writes - so it was not read"}));
}

TEST(ReadSaved, MissingOperations) {
  Fake f;
  Environment env = fakeEnvironment(f);
  // Both operations are emptied, and ReadSaved has to notice before it calls them. The code is
  // Runtime and not Config, since nothing the user typed is at fault.
  env.openFile = nullptr;
  env.stdin = nullptr;
  EXPECT_EQ(ReadSaved(fromOptions({"--from", "r.json"}), env).error(),
            (Fault{Code::Runtime, "this build has no way to read a file, so --from cannot be answered"}));
  EXPECT_EQ(ReadSaved(fromOptions({"--from", "-"}), env).error(),
            (Fault{Code::Runtime,
                   "this build has no standard input to read, so --from - cannot be answered"}));
}

TEST(ReadStandardInput, Refusals) {
  const base::Error broken = base::Error::New("input/output error");
  // The first case carries a reader as well as an error, which shows that the error is looked at
  // first. The third gives ten bytes before it fails, and those bytes are not returned as a
  // report.
  struct Case {
    std::function<StandardInput()> stdin;
    std::string message;
  } cases[] = {
      {[] { return StandardInput{std::make_unique<FakeStream>(""), ErrNothingPiped}; },
       "--from - reads a saved report from standard input, and nothing is piped in. Pipe one in, "
       "as in vantrel --from - < report.json, or name the file"},
      {[broken] { return StandardInput{nullptr, broken}; },
       "standard input could not be read: input/output error"},
      {[broken] { return StandardInput{std::make_unique<FakeStream>(10, broken), {}}; },
       "standard input could not be read: input/output error"},
      {[] { return StandardInput{std::make_unique<FakeStream>(kSavedReportLimit + 1, base::Error{}), {}}; },
       "standard input carries more than 32 MiB - more than any report vantrel writes - so it was "
       "not read"},
  };
  for (const Case& c : cases) {
    Fake f;
    f.stdin = c.stdin;
    auto got = ReadStandardInput(fakeEnvironment(f));
    ASSERT_FALSE(got.has_value()) << c.message;
    EXPECT_EQ(got.error(), (Fault{Code::Config, c.message}));
  }
}

TEST(ReadStandardInput, ExactlyTheLimitIsReadAndNoMoreIsAskedFor) {
  std::size_t asked = 0;
  Fake f;
  f.stdin = [&asked] {
    // Holds 1000 bytes more than the limit, so a reader that ran on to the end would ask for more
    // than the count expected below.
    auto stream = std::make_unique<FakeStream>(kSavedReportLimit + 1000, base::Error{});
    stream->askedOut = &asked;
    return StandardInput{std::move(stream), {}};
  };
  EXPECT_FALSE(ReadStandardInput(fakeEnvironment(f)).has_value());
  // `asked` is filled in when the stream is destroyed, which has happened by the time
  // ReadStandardInput returns. The total is the limit plus the single byte that proves the excess.
  EXPECT_EQ(asked, static_cast<std::size_t>(kSavedReportLimit) + 1);

  // The other side of the boundary: exactly 33,554,432 bytes are accepted.
  f.stdin = [] { return StandardInput{std::make_unique<FakeStream>(kSavedReportLimit, base::Error{}), {}}; };
  auto got = ReadStandardInput(fakeEnvironment(f));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), static_cast<std::size_t>(kSavedReportLimit));
}

}  // namespace
}  // namespace vantrel::app::cli
