/*
 * Checks the target lookup against made-up files, so Windows paths and damaged launchers can be
 * tried on another platform. Launcher builds its binary input in the layout that LauncherTarget
 * parses. The word splitter and the launcher and script readers are tested alone first; LeadsTo
 * then gets whole hits, where the order of its steps and its final test of the path show.
 */
#include "internal/adapter/probe/python/targets.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/probe/fake_files_test.hpp"

namespace vantrel::adapter::probe::python {
namespace {

using testing::FakeFiles;

TEST(FirstWord, QuotedOrUpToABlank) {
  const std::pair<std::string, std::string> cases[] = {
      {R"("C:\Program Files\Python312\python.exe" -E)", R"(C:\Program Files\Python312\python.exe)"},
      {R"("C:\unclosed quote)", R"(C:\unclosed quote)"},
      {"/usr/bin/python3 -u", "/usr/bin/python3"},
      {"/usr/bin/python3\t-u x", "/usr/bin/python3"},
      {"", ""},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(FirstWord(text), want) << text;
}

// A launcher: a stub, the "#!" line, and a ZIP archive whose end record
// places its central directory.
std::string Launcher(const std::string& shebang, std::uint32_t dirSize = 4, std::uint32_t dirOffset = 8) {
  // These parts make 12 bytes, so the default size 4 and offset 8 lead from the end record back to
  // the first of them. "data" stays out of the first literal because its d and a would be read as
  // further digits of \x04.
  std::string zip = std::string("PK\x03\x04", 4) + "data" + "CDIR";
  std::string end("PK\x05\x06", 4);
  // Eight zero bytes put the two numbers at offsets 12 and 16 of the record, where LauncherTarget
  // reads them.
  end += std::string(8, '\0');
  for (std::uint32_t v : {dirSize, dirOffset}) {
    for (int i = 0; i < 4; ++i) end.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  }
  end += std::string(2, '\0');
  // The decoy "#!" in the stub would be picked by a search from the front.
  return "MZ stub #!not this one\n" + shebang + zip + end;
}

TEST(LauncherTarget, ReadsTheLastShebangBeforeTheArchive) {
  FakeFiles fs;
  fs.files["/l/quoted"] = Launcher("#!\"C:\\Program Files\\Python312\\python.exe\"\r\n");
  fs.files["/l/plain"] = Launcher("#! C:\\Python\\python.exe -E\n");
  fs.files["/l/none"] = "MZ just a stub";
  fs.files["/l/short"] = Launcher("#!C:\\x.exe\n").substr(0, 40);
  // The end record lies at 46, and 46 - 4 - 4000 is negative.
  fs.files["/l/before"] = Launcher("#!C:\\x.exe\n", 4, 4000);  // the archive would begin before the file
  EXPECT_EQ(LauncherTarget(fs.Source(), "/l/quoted"), "C:\\Program Files\\Python312\\python.exe");
  EXPECT_EQ(LauncherTarget(fs.Source(), "/l/plain"), "C:\\Python\\python.exe");
  EXPECT_EQ(LauncherTarget(fs.Source(), "/l/none"), std::nullopt);
  EXPECT_EQ(LauncherTarget(fs.Source(), "/l/short"), std::nullopt);
  EXPECT_EQ(LauncherTarget(fs.Source(), "/l/before"), std::nullopt);
  EXPECT_EQ(LauncherTarget(fs.Source(), "/l/missing"), std::nullopt);
}

TEST(ScriptTarget, FollowsTheShebangToAPython) {
  FakeFiles fs;
  fs.files["/usr/bin/python3.11"] = "ELF";
  fs.files["/usr/bin/bash"] = "ELF";
  fs.files["/bin/direct"] = "#!/usr/bin/python3.11\nimport pip\n";
  fs.files["/bin/viaenv"] = "#!/usr/bin/env python3.11 -u\n";
  fs.files["/bin/shim"] = "#!/usr/bin/env bash\nset -e\n";
  // This interpreter is not among the files: ScriptTarget passes the path on without opening it,
  // and LeadsTo does the reading test.
  fs.files["/bin/sh-exec"] = "#!/bin/sh\n'''exec' /opt/venv/bin/python3 \"$0\" \"$@\"\n' '''\n";
  fs.files["/bin/sh-plain"] = "#!/bin/sh\nexec python3 \"$@\"\n";
  fs.files["/bin/perl"] = "#!/usr/bin/perl\n";
  // The literal is split because E is a hex digit and would be taken into \x7f.
  fs.files["/bin/binary"] = "\x7f" "ELF";
  fs.files["/bin/quoted-env"] = "#!\"/usr/bin/env\" python3.11\n";
  fs.files["/bin/open-quote"] = "#!\"/usr/bin/env\n";  // no closing quote: nothing follows env
  const std::vector<std::string> path{"/nowhere", "/usr/bin"};
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"/bin/direct", "/usr/bin/python3.11"},
      {"/bin/viaenv", "/usr/bin/python3.11"},
      {"/bin/shim", std::nullopt},  // bash is no Python to ask
      {"/bin/sh-exec", "/opt/venv/bin/python3"},
      {"/bin/sh-plain", std::nullopt},
      {"/bin/perl", std::nullopt},
      {"/bin/binary", std::nullopt},
      {"/bin/quoted-env", "/usr/bin/python3.11"},
      {"/bin/open-quote", std::nullopt},
  };
  for (const auto& [script, want] : cases) EXPECT_EQ(ScriptTarget(fs.Source(), path, script), want) << script;
}

TEST(LeadsTo, OnlyAnAbsoluteReadableTargetCounts) {
  FakeFiles fs;
  fs.files["/usr/bin/python3"] = "ELF";
  fs.files["/usr/bin/pip"] = "#!/usr/bin/python3\n";
  // ScriptTarget accepts this name as a Python; it is LeadsTo that turns it down for being
  // relative.
  fs.files["/usr/bin/pip3"] = "#!python3\n";
  fs.files["/usr/local/bin/pip"] = "#!/usr/local/bin/python3.12\n";  // no such interpreter
  fs.files["C:\\Py\\python.exe"] = "MZ";
  // The command itself is readable too, so its case shows that the alias file wins over the
  // command's own path.
  fs.files["C:\\Apps\\python.exe"] = "MZ";
  fs.files["C:\\Apps\\python.exe.__target__"] = "  C:\\Py\\python.exe\r\n";
  fs.files["C:\\Apps\\pip.exe"] = Launcher("#!C:\\Py\\python.exe\n");
  fs.files["C:\\Bad\\python.exe.__target__"] = "python.exe";
  struct Case {
    std::string platform;
    Hit hit;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"linux", {"/usr/bin/python3", "python3", ""}, "/usr/bin/python3"},
      {"linux", {"/usr/bin/pip", "pip", ""}, "/usr/bin/python3"},
      {"linux", {"/usr/bin/pip3", "pip3", ""}, std::nullopt},
      {"linux", {"/usr/local/bin/pip", "pip", ""}, std::nullopt},
      {"windows", {"C:\\Py\\python.exe", "python.exe", ""}, "C:\\Py\\python.exe"},
      {"windows", {"C:\\Apps\\python.exe", "python.exe", ""}, "C:\\Py\\python.exe"},
      {"windows", {"C:\\Apps\\pip.exe", "pip.exe", ""}, "C:\\Py\\python.exe"},
      {"windows", {"C:\\Bad\\python.exe", "python.exe", ""}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadsTo(fs.Source(), {}, c.platform, c.hit), c.want) << c.hit.Path;
}

}  // namespace
}  // namespace vantrel::adapter::probe::python
