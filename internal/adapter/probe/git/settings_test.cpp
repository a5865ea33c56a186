/*
 * Checks which http settings ReadSettings keeps, at which level, and the exact sentence it gives
 * where it stops. Files come from FakeFiles or a small recording source and variables from EnvOf,
 * so the outcome does not depend on the configuration of the machine. Kept flattens a result into
 * one line, while Unreadable and Conditional are compared word for word, so rewording a sentence
 * in the reader means changing it here too. Tests share nothing, but several edit their fake files
 * between two readings, so the order of statements inside them matters.
 */
#include "internal/adapter/probe/git/settings.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include <fmt/format.h>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/git/fixtures_test.hpp"

namespace vantrel::adapter::probe::git {
namespace {

using probe::testing::FakeFiles;
using testing::EnvOf;
using testing::Vars;

// The kept settings as "field=value@level" words, for one-line comparisons.
std::string Kept(const Settings& s) {
  // The words come in the fixed order of the calls below, not in the order the files set them, and
  // expected strings must follow it.
  std::string out;
  const auto add = [&](const char* name, const std::string& value, const std::string& level) {
    // The level decides, not the value: a backend set to nothing in the system file still shows as
    // "backend=@system", while an unset one leaves no word.
    if (level.empty()) return;
    out += fmt::format("{}{}={}@{}", out.empty() ? "" : " ", name, value, level);
  };
  add("backend", s.Backend, s.BackendLevel);
  add("cainfo", s.CAInfo, s.CAInfoLevel);
  add("capath", s.CAPath, s.CAPathLevel);
  add("verify", s.Verify, s.VerifyLevel);
  add("usecainfo", s.UseCAInfo, s.UseCAInfoLevel);
  add("checkrevoke", s.CheckRevoke, s.CheckRevokeLevel);
  return out;
}

// One table for the order of the sources, the variables that replace or switch off a file, path
// expansion and the points where reading stops. Each case gives the whole outcome, so a setting
// kept by mistake fails it as well.
TEST(GitSettings, LevelsAndFilesInGitsOrder) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    Vars vars;
    // Compared even when the reading stops, because what was read before that point is kept: with
    // a valueless sslCAInfo in .gitconfig, "cainfo=/s.pem@system" remains from the system file.
    std::string kept;
    // Left out by cases that must be read to the end, which makes the empty sentence part of what
    // they check.
    std::string unreadable = "";
  };
  // Handed to every case as the installation's system file, though it exists only where a case
  // lists it; elsewhere its absence must pass without a word.
  const std::string sys = "/etc/gitconfig";
  // In the first case sslCAInfo goes from /s.pem to /x.pem to /g.pem, so it ends at global, while
  // sslVerify goes from no to yes through the pair and ends at command. The backend, set once,
  // stays at system: each setting carries the level of its own last writer. Two ways of clearing
  // appear as well: a backend without "=" and an optional path that does not exist both drop what
  // the system file had set.
  const std::vector<Case> cases = {
      {"system, then xdg, then .gitconfig, then pairs",
       {{sys, "[http]\nsslCAInfo = /s.pem\nsslVerify = no\nsslBackend = openssl\n"},
        {"/x/git/config", "[http]\nsslCAInfo = /x.pem\n"},
        {"/h/.gitconfig", "[http]\nsslCAInfo = /g.pem\nschannelCheckRevoke = best-effort\n"}},
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/x"}, {"GIT_CONFIG_COUNT", "1"}, {"GIT_CONFIG_KEY_0", "HTTP.sslverify"},
        {"GIT_CONFIG_VALUE_0", "yes"}},
       "backend=openssl@system cainfo=/g.pem@global verify=yes@command checkrevoke=best-effort@global"},
      {"home's .config without XDG_CONFIG_HOME",
       {{"/h/.config/git/config", "[http]\nsslCAPath = /d\n"}},
       {{"HOME", "/h"}},
       "capath=/d@global"},
      {"XDG_CONFIG_HOME replaces home's .config",
       {{"/h/.config/git/config", "[http]\nsslCAPath = /d\n"}},
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/x"}},
       ""},
      {"GIT_CONFIG_GLOBAL alone",
       {{"/g.cfg", "[http]\nsslVerify\n"}, {"/h/.gitconfig", "[http]\nsslBackend = gnutls\n"}},
       {{"HOME", "/h"}, {"GIT_CONFIG_GLOBAL", "/g.cfg"}},
       "verify=true@global"},
      {"GIT_CONFIG_GLOBAL empty reads nothing",
       {{"/h/.gitconfig", "[http]\nsslBackend = gnutls\n"}},
       {{"HOME", "/h"}, {"GIT_CONFIG_GLOBAL", ""}},
       ""},
      {"no home, no global file", {{"/.gitconfig", "[http]\nsslVerify = 0\n"}}, {}, ""},
      {"empty HOME is a home", {{"/.gitconfig", "[http]\nsslVerify = 0\n"}}, {{"HOME", ""}}, "verify=0@global"},
      {"GIT_CONFIG_NOSYSTEM true", {{sys, "[http]\nsslVerify = 0\n"}}, {{"GIT_CONFIG_NOSYSTEM", "1"}}, ""},
      {"GIT_CONFIG_NOSYSTEM false", {{sys, "[http]\nsslVerify = 0\n"}}, {{"GIT_CONFIG_NOSYSTEM", "off"}}, "verify=0@system"},
      {"GIT_CONFIG_NOSYSTEM unreadable", {{sys, "[http]\nsslVerify = 0\n"}}, {{"GIT_CONFIG_NOSYSTEM", "maybe"}}, "",
       "GIT_CONFIG_NOSYSTEM is \"maybe\", which this program does not read as true or false"},
      {"GIT_CONFIG_SYSTEM in place of the install's own",
       {{sys, "[http]\nsslVerify = 0\n"}, {"/s.cfg", "[http]\nsslVerify = 1\n"}},
       {{"GIT_CONFIG_SYSTEM", "/s.cfg"}},
       "verify=1@system"},
      {"GIT_CONFIG_SYSTEM empty reads nothing", {{sys, "[http]\nsslVerify = 0\n"}}, {{"GIT_CONFIG_SYSTEM", ""}}, ""},
      {"backend without a value unsets it",
       {{sys, "[http]\nsslBackend = openssl\n"}, {"/h/.gitconfig", "[http]\nsslBackend\n"}},
       {{"HOME", "/h"}},
       ""},
      {"an empty backend is named",
       {{sys, "[http]\nsslBackend =\n"}},
       {},
       "backend=@system"},
      {"path without a value",
       {{sys, "[http]\nsslCAInfo = /s.pem\n"}, {"/h/.gitconfig", "[http]\nsslCAInfo\n"}},
       {{"HOME", "/h"}},
       "cainfo=/s.pem@system",
       "/h/.gitconfig sets http.sslCAInfo with no value, and git stops there"},
      {"missing optional path forgets the earlier one",
       {{sys, "[http]\nsslCAInfo = /s.pem\n"}, {"/h/.gitconfig", "[http]\nsslCAInfo = :(optional)/gone.pem\n"}},
       {{"HOME", "/h"}},
       ""},
      {"present optional path",
       {{"/h/.gitconfig", "[http]\nsslCAInfo = :(optional)~/ca.pem\n"}, {"/h/ca.pem", ""}},
       {{"HOME", "/h"}},
       "cainfo=/h/ca.pem@global"},
      {"tilde", {{"/h/.gitconfig", "[http]\nsslCAPath = ~\nsslCAInfo = ~/a/b.pem\n"}}, {{"HOME", "/h"}},
       "cainfo=/h/a/b.pem@global capath=/h@global"},
      {"another account's home",
       {{"/g", "[http]\nsslCAInfo = ~root/ca.pem\n"}},
       {{"GIT_CONFIG_GLOBAL", "/g"}},
       "",
       "/g sets http.sslCAInfo to \"~root/ca.pem\", and that names another account's home directory, which this program does not look up"},
      {"tilde without a home",
       {{"/g", "[http]\nsslCAInfo = ~/ca.pem\n"}},
       {{"GIT_CONFIG_GLOBAL", "/g"}},
       "",
       "/g sets http.sslCAInfo to \"~/ca.pem\", and git has no home directory to expand ~ with, and it stops there"},
      {"install prefix",
       {{sys, "[http]\nsslCAInfo = %(prefix)/etc/ca.pem\n"}},
       {},
       "",
       "/etc/gitconfig sets http.sslCAInfo to \"%(prefix)/etc/ca.pem\", and that is under git's install prefix, which this program does not follow"},
      {"a line git cannot read",
       {{"/g", "[http]\n\tsslVerify = false\nthis is not a key\nsslVerify = true\n"}},
       {{"GIT_CONFIG_GLOBAL", "/g"}},
       "",
       "line 3 of /g is not configuration git can read, and git stops there"},
      {"pairs that cannot be read",
       {{sys, "[http]\nsslVerify = 0\n"}},
       {{"GIT_CONFIG_COUNT", "x"}},
       "verify=0@system",
       "GIT_CONFIG_COUNT is \"x\", which git does not read as a count, and it stops there"},
      {"a pair's bad key stops the rest",
       {},
       {{"GIT_CONFIG_COUNT", "3"}, {"GIT_CONFIG_KEY_0", "http.sslVerify"}, {"GIT_CONFIG_VALUE_0", "0"},
        {"GIT_CONFIG_KEY_1", "sslcainfo"}, {"GIT_CONFIG_VALUE_1", "/c.pem"},
        {"GIT_CONFIG_KEY_2", "http.sslBackend"}, {"GIT_CONFIG_VALUE_2", "openssl"}},
       "verify=0@command",
       "GIT_CONFIG_KEY_1 is \"sslcainfo\", which has no section, and git stops there"},
      {"GIT_CONFIG_PARAMETERS",
       {},
       {{"GIT_CONFIG_PARAMETERS", "'http.sslverify'='false'"}},
       "",
       "GIT_CONFIG_PARAMETERS is set, which carries configuration git was given with -c, and this program does not read it"},
  };
  for (const Case& c : cases) {
    // A new fake for each case, so no file of an earlier case can answer for a missing one.
    FakeFiles fake;
    fake.files = c.files;
    const Settings got = ReadSettings(fake.Source(), sys, EnvOf(c.vars));
    EXPECT_EQ(Kept(got), c.kept) << c.name;
    EXPECT_EQ(got.Unreadable, c.unreadable) << c.name;
    // No case here has an includeIf or a URL-specific section, so nothing may be noted as
    // conditional.
    EXPECT_TRUE(got.Conditional.empty()) << c.name;
  }
}

// The same refusal counts differently by level: a system file that may not be opened ends the
// reading, a global one does not. Being too large ends it for a global file too.
TEST(GitSettings, UnreadableFiles) {
  FakeFiles fake;
  fake.failing["/etc/gitconfig"] = file::PathError{"open", "/etc/gitconfig", EACCES}.AsError();
  fake.failing["/h/.gitconfig"] = file::PathError{"open", "/h/.gitconfig", EACCES}.AsError();
  // A readable global file beside the refused one, so that "verify=0" shows the reading got past
  // the refusal instead of merely reporting nothing.
  fake.files["/h/.config/git/config"] = "[http]\nsslVerify = 0\n";
  // The system file may not be refused; a global one is skipped like a
  // missing one.
  EXPECT_EQ(ReadSettings(fake.Source(), "/etc/gitconfig", EnvOf({{"HOME", "/h"}})).Unreadable,
            "/etc/gitconfig could not be read to the end: open /etc/gitconfig: permission denied");
  // Without a system file, whose failure would otherwise end the reading before the global files
  // are judged.
  const Settings global = ReadSettings(fake.Source(), "", EnvOf({{"HOME", "/h"}}));
  EXPECT_EQ(global.Unreadable, "");
  EXPECT_EQ(Kept(global), "verify=0@global");
  // Takes the place of the permission error for the same path, so only the kind of failure differs
  // from the reading above.
  fake.failing["/h/.gitconfig"] = file::TooLarge{"/h/.gitconfig", 8}.AsError();
  EXPECT_EQ(ReadSettings(fake.Source(), "", EnvOf({{"HOME", "/h"}})).Unreadable,
            "/h/.gitconfig could not be read to the end: /h/.gitconfig is larger than the 8 bytes this may be read under, so it was not handed to a parser");
}

// An included file counts at the point of its include line: it overrides what stands before and is
// overridden by what stands after.
TEST(GitSettings, IncludesAreReadWhereTheirLineStands) {
  FakeFiles fake;
  // sslVerify is 0 until the include makes it 1. The backend goes from openssl to schannel in the
  // include and then to gnutls, because the second [http] section follows it.
  fake.files["/etc/gitconfig"] =
      "[http]\nsslVerify = 0\nsslBackend = openssl\n[include]\npath = more.cfg\n[http]\nsslBackend = gnutls\n";
  // "more.cfg" is found beside the file that names it, in /etc, and "~/deeper" in HOME. Both are
  // reached from the system file, so even the innermost setting is kept as system.
  fake.files["/etc/more.cfg"] = "[http]\nsslVerify = 1\nsslBackend = schannel\n[include]\npath = ~/deeper\n";
  fake.files["/h/deeper"] = "[http]\nsslCAInfo = /d.pem\n";
  const Settings got = ReadSettings(fake.Source(), "/etc/gitconfig", EnvOf({{"HOME", "/h"}}));
  EXPECT_EQ(Kept(got), "backend=gnutls@system cainfo=/d.pem@system verify=1@system");
  EXPECT_EQ(got.Unreadable, "");

  // A path key without "=" has no value at all, and that stops the reading instead of being
  // skipped like a missing file.
  fake.files["/etc/more.cfg"] = "[include]\npath\n";
  EXPECT_EQ(ReadSettings(fake.Source(), "/etc/gitconfig", EnvOf({})).Unreadable,
            "/etc/more.cfg names an include with no path, and git stops there");
  fake.files["/etc/more.cfg"] = "[include]\npath = ~x/y\n";
  EXPECT_EQ(ReadSettings(fake.Source(), "/etc/gitconfig", EnvOf({})).Unreadable,
            "/etc/more.cfg includes \"~x/y\", and that names another account's home directory, which this program does not look up");
  // With the include gone, sslVerify falls back to the 0 set before it, and nothing is reported as
  // unreadable content.
  fake.files.erase("/etc/more.cfg");
  EXPECT_EQ(Kept(ReadSettings(fake.Source(), "/etc/gitconfig", EnvOf({}))), "backend=gnutls@system verify=0@system")
      << "a missing include is skipped";
}

// A pair can include a file as well, and the file's settings then count as command, the level of
// the pair.
TEST(GitSettings, IncludesFromPairs) {
  FakeFiles fake;
  fake.files["/inc.cfg"] = "[http]\nsslCAInfo = /c.pem\n";
  const Vars absolute = {{"GIT_CONFIG_COUNT", "1"}, {"GIT_CONFIG_KEY_0", "include.path"}, {"GIT_CONFIG_VALUE_0", "/inc.cfg"}};
  EXPECT_EQ(Kept(ReadSettings(fake.Source(), "", EnvOf(absolute))), "cainfo=/c.pem@command");
  // A relative path starts from the folder of the file that names it, and a pair has no such file,
  // so the sentence names the variable instead.
  const Vars relative = {{"GIT_CONFIG_COUNT", "1"}, {"GIT_CONFIG_KEY_0", "include.path"}, {"GIT_CONFIG_VALUE_0", "inc.cfg"}};
  EXPECT_EQ(ReadSettings(fake.Source(), "", EnvOf(relative)).Unreadable,
            "GIT_CONFIG_KEY_0 includes the relative path \"inc.cfg\", which git refuses outside a file");
}

// Whatever depends on a condition must leave the kept settings alone and appear only in
// Conditional, each under its lower-case variable name.
TEST(GitSettings, ConditionsAreMarkedNotFollowed) {
  FakeFiles fake;
  // The section with the empty address sets sslCAInfo and sslVerify too; neither may show up, not
  // even as conditional, so the note for sslcainfo must come from the example.com section.
  fake.files["/g"] =
      "[http]\nsslVerify = true\n"
      "[includeIf \"gitdir:~/work/\"]\npath = /w.cfg\n"
      "[http \"\"]\nsslCAInfo = y\nsslVerify = false\n"  // names no address: git skips it
      "[http \"https://example.com\"]\nsslCAInfo = x\n";
  fake.files["/w.cfg"] = "[http]\nsslVerify = false\n[include]\npath = /w2.cfg\n";
  // Included by /w.cfg without a condition of its own, yet still reached only through the
  // includeIf, so its backend must be conditional too.
  fake.files["/w2.cfg"] = "[http]\nsslBackend = schannel\n";
  const Settings got = ReadSettings(fake.Source(), "", EnvOf({{"GIT_CONFIG_GLOBAL", "/g"}}));
  EXPECT_EQ(Kept(got), "verify=true@global");
  EXPECT_EQ(got.Unreadable, "");
  // The opening shared by the sentences below. It names the conditional include in /g even when
  // the setting stands deeper, in /w2.cfg, which the second half then names.
  const std::string when = "/g includes \"/w.cfg\" only when \"gitdir:~/work/\" holds";
  EXPECT_EQ(got.Conditional, (std::map<std::string, std::string>{
                                 {"sslverify", when + ", and /w.cfg sets http.sslVerify there"},
                                 {"sslbackend", when + ", and /w2.cfg sets http.sslBackend there"},
                                 {"sslcainfo", "/g sets http.sslCAInfo for https://example.com only, and whether that is the address being diagnosed is not checked here"},
                             }));

  // A failure inside a condition is only noted, and the reading goes on.
  fake.failing["/w.cfg"] = file::PathError{"read", "/w.cfg", EIO}.AsError();
  // /w.cfg still has content in the fake, but the error registered for the path must win,
  // otherwise the note for sslverify would come back.
  const Settings failed = ReadSettings(fake.Source(), "", EnvOf({{"GIT_CONFIG_GLOBAL", "/g"}}));
  EXPECT_EQ(failed.Unreadable, "");
  // The failure belongs to no variable, so it is filed under the empty name. Using at() makes the
  // test fail if the entry is absent, where [] would create it.
  EXPECT_EQ(failed.Conditional.at(""), when + ", and /w.cfg could not be read to the end: read /w.cfg: input/output error");
  EXPECT_EQ(failed.Conditional.count("sslverify"), 0u);
  EXPECT_EQ(Kept(failed), "verify=true@global");
}

// Two limits, each tried on both sides: ten includes deep pass and the eleventh stops, 256 files
// are read and the next one stops.
TEST(GitSettings, CeilingsOnDepthAndCount) {
  FakeFiles fake;
  // /f0 includes /f1 ... /f10 includes /f11: the eleventh include is read
  // and refused.
  for (int i = 0; i <= 11; ++i) fake.files[fmt::format("/f{}", i)] = fmt::format("[include]\npath = /f{}\n", i + 1);
  EXPECT_EQ(ReadSettings(fake.Source(), "", EnvOf({{"GIT_CONFIG_GLOBAL", "/f0"}})).Unreadable,
            "/f11 is included more than 10 deep, and git stops there");
  // The chain now ends at /f10, the tenth include, and the value in it must be reached.
  fake.files["/f10"] = "[http]\nsslVerify = 0\n";
  EXPECT_EQ(Kept(ReadSettings(fake.Source(), "", EnvOf({{"GIT_CONFIG_GLOBAL", "/f0"}}))), "verify=0@global");

  // One file including 256 others, missing ones counting too.
  std::string many;
  // Together with /m0 this asks for 257 files. /m255 is the 256th and the last one allowed, /m256
  // the one too many.
  for (int i = 1; i <= 256; ++i) many += fmt::format("[include]\npath = /m{}\n", i);
  FakeFiles wide;
  wide.files["/m0"] = many;
  // Put in the last file still allowed: a limit one too low would lose this setting. The files
  // before it do not exist, so it also shows that missing ones are counted.
  wide.files["/m255"] = "[http]\nsslVerify = 0\n";
  const Settings got = ReadSettings(wide.Source(), "", EnvOf({{"GIT_CONFIG_GLOBAL", "/m0"}}));
  EXPECT_EQ(got.Unreadable,
            "/m256 is one more configuration file than the 256 this program reads for one installation, so what the rest would set was not established");
  // What was read before the limit is kept even though the reading was stopped.
  EXPECT_EQ(Kept(got), "verify=0@global");
}

// How the home directory is chosen from the Windows variables, seen through the files the reader
// tries to open.
TEST(GitSettings, WindowsHome) {
  struct Home {
    const char* name;
    Vars vars;
    std::string global;  // the file read, or the sentence that stopped
  };
  // Drive and path are used only when they name the same folder as USERPROFILE, regardless of
  // case, slashes and a trailing backslash: "c:" and "\Users\A\" match "C:/users/a". The joined
  // text is kept as written, hence the doubled backslash before .gitconfig. Elsewhere the choice
  // would need a look at the disk, so the reading stops, except below SystemRoot, where the
  // profile is taken. A drive without a path gives no home, even with a profile set.
  const std::vector<Home> cases = {
      {"HOME first", {{"HOME", "C:/h"}, {"USERPROFILE", "C:\\u"}}, "C:\\h\\.gitconfig"},
      {"drive and path as USERPROFILE",
       {{"HOMEDRIVE", "c:"}, {"HOMEPATH", "\\Users\\A\\"}, {"USERPROFILE", "C:/users/a"}},
       "c:\\Users\\A\\\\.gitconfig"},
      {"drive and path elsewhere",
       {{"HOMEDRIVE", "H:"}, {"HOMEPATH", "\\"}, {"USERPROFILE", "C:\\Users\\a"}},
       "git's home directory is H:\\ when that is a directory and C:\\Users\\a otherwise, and this program does not look which - the first may be on a network share"},
      {"drive and path elsewhere, no profile",
       {{"HOMEDRIVE", "H:"}, {"HOMEPATH", "\\"}},
       "git's home directory is H:\\ when that is a directory and nothing otherwise, and this program does not look which - the first may be on a network share"},
      {"drive and path in the system folder",
       {{"HOMEDRIVE", "C:"}, {"HOMEPATH", "\\Windows\\system32"}, {"SystemRoot", "C:\\Windows"}, {"USERPROFILE", "C:\\u"}},
       "C:\\u\\.gitconfig"},
      {"drive without path", {{"HOMEDRIVE", "C:"}, {"USERPROFILE", "C:\\u"}}, ""},
      {"profile alone", {{"USERPROFILE", "C:\\u"}}, "C:\\u\\.gitconfig"},
  };
  for (const Home& c : cases) {
    std::vector<std::string> opened;
    // Refuses every file as missing, which lets the reader go through all its candidates while the
    // paths are recorded.
    const file::Source source = [&](const std::string& path) -> base::Result<file::StreamPtr> {
      opened.push_back(path);
      return base::Fail(file::PathError{"open", path, ENOENT}.AsError());
    };
    const Settings got = ReadSettings(source, "", EnvOf(c.vars, "windows"));
    // The form of the expected text picks the check: a path ending in .gitconfig is the last file
    // tried, an empty text means no file is tried, anything else is the sentence.
    if (c.global.ends_with(".gitconfig")) {
      EXPECT_EQ(got.Unreadable, "") << c.name;
      // Fatal, because back() on an empty vector is undefined.
      ASSERT_FALSE(opened.empty()) << c.name;
      // The last one, since the file under .config is tried before .gitconfig.
      EXPECT_EQ(opened.back(), c.global) << c.name;
    } else if (c.global.empty()) {
      EXPECT_EQ(got.Unreadable, "") << c.name;
      EXPECT_TRUE(opened.empty()) << c.name;
    } else {
      EXPECT_EQ(got.Unreadable, c.global) << c.name;
      // The undecided home must stop the reading before any file is opened, as the path may lie on
      // a network share.
      EXPECT_TRUE(opened.empty()) << c.name;
    }
  }
}

TEST(GitSettings, PathsOnWindows) {
  FakeFiles fake;
  fake.files["C:\\g"] = "[http]\nsslCAInfo = ~/certs/ca.pem\n[include]\npath = sub/x.cfg\n";
  // The include keeps its forward slash: the folder of C:\g, which is C:\, followed by "sub/x.cfg"
  // as written.
  fake.files["C:\\sub/x.cfg"] = "[http]\nsslBackend = schannel\n";
  const Settings got = ReadSettings(fake.Source(), "", EnvOf({{"GIT_CONFIG_GLOBAL", "C:\\g"}, {"USERPROFILE", "C:\\u"}}, "windows"));
  EXPECT_EQ(Kept(got), "backend=schannel@global cainfo=C:\\u\\certs\\ca.pem@global");
}

}  // namespace
}  // namespace vantrel::adapter::probe::git
