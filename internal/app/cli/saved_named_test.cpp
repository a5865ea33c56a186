/*
 * Checks the refusal sentences against errors from the live guarded opener, so that the opener's
 * error types and the wording are tested together. Each path is opened and read for real, and the
 * resulting error goes to UnreadableNamed. A second test builds a wrapped error by hand for a case
 * that needs a link to another machine.
 */
#include "internal/app/cli/saved_named.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/live.hpp"

namespace vantrel::app::cli {
namespace {

namespace file = adapter::file;

const NamedFile kFrom{"--from", "report", "larger than 32 MiB - more than any report vantrel writes -"};

// What the live guarded opener says of a path, at opening or at reading.
base::Error openAndRead(const std::string& path, std::int64_t limit) {
  // The limit is a parameter so that a small file can stand for one that is too large.
  file::Source source = file::Guarded(file::LiveSource, file::LiveResolve, limit, {});
  auto stream = source(path);
  if (!stream) return stream.error();
  auto bytes = file::ReadAll(**stream);
  return bytes ? base::Error{} : bytes.error();
}

class UnreadableNamedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vantrel-named-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(UnreadableNamedTest, EachRefusalFromTheLiveOpener) {
  // With the limit of 10 used below, 100 bytes are too many. The message still says 32 MiB,
  // because that wording comes from kFrom and not from the limit.
  std::ofstream(dir_ + "/big.json") << std::string(100, 'x');
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo((dir_ + "/pipe").c_str(), 0600), 0);
  std::ofstream(dir_ + "/plain") << "x";

  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {dir_ + "/big.json",
       "--from names " + dir_ +
           "/big.json, which is larger than 32 MiB - more than any report vantrel writes - so it "
           "was not read"},
      {"//fileserver/share/r.json",
       "--from names //fileserver/share/r.json, which is on another machine, and opening it "
       "would connect there as you. Copy the report to this machine and name the copy"},
      {dir_, "--from names " + dir_ + ", which is a folder. Name the report file in it"},
      {dir_ + "/pipe",
       "--from names " + dir_ + "/pipe, which is not a file, and reading it could wait for ever"},
      {"/dev/null", "--from names /dev/null, which is not a file, and reading it could wait for ever"},
      {dir_ + "/missing.json", "--from names " + dir_ + "/missing.json, and nothing is there"},
  };
  for (const Case& c : cases) {
    base::Error err = openAndRead(c.path, 10);
    // An empty error would mean the path was opened and read without a refusal, which leaves
    // nothing to word.
    ASSERT_TRUE(err) << c.path;
    Fault f = UnreadableNamed(kFrom, c.path, err);
    EXPECT_EQ(f.code, core::exitcode::Code::Config) << c.path;
    EXPECT_EQ(f.message, c.message) << c.path;
  }

  // A path through a file is neither missing nor refused by type.
  std::string through = dir_ + "/plain/r.json";
  // A regular file stands where a folder is needed, which the system reports differently from a
  // missing name. The error therefore reaches the last sentence, the one that quotes it.
  base::Error err = openAndRead(through, 10);
  ASSERT_TRUE(err);
  Fault f = UnreadableNamed(kFrom, through, err);
  EXPECT_EQ(f.code, core::exitcode::Code::Config);
  EXPECT_EQ(f.message, "--from names " + through + ", which could not be read: " + err.Message());
}

TEST(UnreadableNamed, LinkLeadingOffTheMachineAndWrappedErrors) {
  // The typed error sits under a wrapping message, so this passes only if the lookup sees through
  // the wrap. The second field fills Via, which selects the "leads to" sentence.
  base::Error via = base::Wrapf(file::RemotePath{"r.json", "//host/share/r.json"}.AsError(),
                                "opening failed");
  EXPECT_EQ(UnreadableNamed({"--cert", "certificate", ""}, "r.json", via).message,
            "--cert names r.json, which leads to //host/share/r.json on another machine, and "
            "opening it would connect there as you. Copy the certificate to this machine and name "
            "the copy");
}

}  // namespace
}  // namespace vantrel::app::cli
