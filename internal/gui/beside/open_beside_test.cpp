#include "internal/gui/beside/open_beside.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <optional>
#include <string>

namespace vantrel::gui::beside {
namespace {

// PATH names only `dir` while it lives.
class OnlyOnPath {
 public:
  // The old value is copied before setenv, because the pointer getenv returns may not stay valid
  // once the variable changes.
  explicit OnlyOnPath(const QString& dir) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", dir.toLocal8Bit().constData(), 1);
  }
  ~OnlyOnPath() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

// An opener that notes its address, talks on both outputs and ends with
// `code`.
void WriteOpener(const QTemporaryDir& dir, int code) {
  QFile script(dir.filePath("xdg-open"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(
      QString("#!/bin/sh\necho \"$@\" >'%1'\necho opener-out\necho opener-err >&2\nexit %2\n")
          .arg(dir.filePath("asked"))
          .arg(code)
          .toUtf8());
  // Closing flushes the script and gives up the write handle, as Linux refuses to execute a file
  // still open for writing.
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(OpenBeside, TheOpenersExitCodeDecidesAndItsOutputGoesNowhere) {
  struct Case {
    const char* name;
    std::optional<int> code;  // none: no opener on PATH
    bool opened;
  };
  for (const Case& c : {Case{"opener took it", 0, true}, Case{"no browser to start", 4, false},
                        Case{"no opener at all", std::nullopt, false}}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (c.code) WriteOpener(dir, *c.code);
    OnlyOnPath path(dir.path());
    // Declared after path, so its workers are joined before PATH changes back.
    Runs runs(QCoreApplication::instance());
    std::optional<base::Error> got;
    ::testing::internal::CaptureStderr();
    OpenBeside(runs.Bound(), base::Context::Background(), QUrl("https://source.example/a b"),
               [&](base::Error err) { got = err; });
    // The answer is a queued event, so nothing can arrive until qWaitFor turns the event loop.
    EXPECT_FALSE(got) << c.name << ": done ran inside the call";
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 20000)) << c.name;
    runs.Close();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
    // An Error converts to true when it holds a failure, so opened means an answer came and it was
    // empty.
    EXPECT_EQ(got && !*got, c.opened) << c.name << ": " << (got && *got ? got->Message() : "");
    if (!c.code) continue;
    QFile asked(dir.filePath("asked"));
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly)) << c.name;
    // The space in the address reaches the opener as %20, in one argument, and echo adds the line
    // break.
    EXPECT_EQ(asked.readAll().toStdString(), "https://source.example/a%20b\n") << c.name;
  }
}

TEST(NotOpened, AWindowThatClosedIsNoFailure) {
  flow::Process closing;
  closing.Code = -1;
  closing.Stopped = base::Error::New("canceled");
  EXPECT_FALSE(NotOpened(closing));
  flow::Process refused;
  refused.Program = "xdg-open";
  refused.Code = 4;
  EXPECT_EQ(NotOpened(refused).Message(), "the desktop's opener xdg-open ended with exit code 4");
}

}  // namespace
}  // namespace vantrel::gui::beside
