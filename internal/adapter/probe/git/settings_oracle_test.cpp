// The reader against git itself, over the same files: what git reads as
// http.sslCAInfo, in which order the files count, and where it stops on a
// file it cannot read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>

#include <fmt/format.h>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/live.hpp"
#include "internal/adapter/probe/git/fixtures_test.hpp"
#include "internal/adapter/probe/git/settings.hpp"

namespace vantrel::adapter::probe::git {
namespace {

// An absolute path, since Ask runs git under env -i, which leaves no PATH to search.
constexpr const char* kGit = "/usr/bin/git";

// Makes one shell word of any text. A single quote cannot be escaped inside single quotes, so each
// one closes the quoting, adds \' and opens it again: a'b becomes 'a'\''b'.
std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A file that cannot be opened reads as empty, the same as one with nothing in it.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The code stays -1 when the command could not be started or did not end by exiting, so it matches
// none of the exit codes the test accepts.
struct Answer {
  int code = -1;
  std::string out, err;
};

// Gives the test a folder of its own that serves as HOME and holds the configuration files, then
// puts the same files and variables to git (Ask) and to ReadSettings (Ours).
class GitOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping before the folder is made leaves dir_ empty, and TearDown still runs after a skip,
    // which is why it checks for that.
    if (::access(kGit, X_OK) != 0) GTEST_SKIP() << "git is not installed";
    // A writable array and not a literal, because mkdtemp writes the final name over the X's.
    char tmpl[] = "/tmp/vantrel-git-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // "@" in a file's name, content or a variable stands for the folder.
  std::string Here(std::string s) const {
    // The search resumes behind the inserted folder, so the replacement is never searched itself.
    // "@/g" becomes the folder followed by "/g".
    for (std::size_t at = 0; (at = s.find('@', at)) != std::string::npos; at += dir_.size()) s.replace(at, 1, dir_);
    return s;
  }

  void Write(const std::map<std::string, std::string>& files) {
    for (const auto& [name, content] : files) {
      const std::filesystem::path path = Here(name);
      // An output stream does not create folders, and names such as "@/sub/inc.cfg" need one.
      std::filesystem::create_directories(path.parent_path());
      // The temporary stream is closed at the end of the statement, so the content is on file
      // before git or the reader opens it. Binary mode and a std::string keep carriage returns and
      // NUL bytes as written.
      std::ofstream(path, std::ios::binary) << Here(content);
    }
  }

  std::map<std::string, std::string> Vars(const std::map<std::string, std::string>& vars) const {
    // HOME is the folder unless the case names its own, so ~ and .gitconfig lead there for both
    // readers.
    std::map<std::string, std::string> out{{"HOME", dir_}};
    for (const auto& [k, v] : vars) out[k] = Here(v);
    return out;
  }

  Answer Ask(const std::map<std::string, std::string>& vars) {
    // Starting from an empty environment keeps the variables of whoever runs the test out of git's
    // answer.
    std::string command = "env -i";
    for (const auto& [k, v] : vars) command += " " + ShellQuoted(k + "=" + v);
    // With --type=path git expands ~ itself, which makes its answer comparable with CAInfo, kept
    // already expanded. The error text goes to a file because popen hands back only standard
    // output.
    command += fmt::format(" {} config --type=path --get http.sslcainfo 2>{}", kGit, ShellQuoted(dir_ + "/.err"));
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    Answer answer;
    if (!pipe) return answer;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) answer.out += static_cast<char>(c);
    // The exit status is needed, so the pipe is closed by hand; release() first keeps the deleter
    // from closing it a second time.
    const int status = ::pclose(pipe.release());
    answer.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Removes only the line end git prints after the value; blanks that belong to the value stay
    // and are compared.
    if (answer.out.ends_with('\n')) answer.out.pop_back();
    answer.err = Slurp(dir_ + "/.err");
    return answer;
  }

  // The system file is passed as empty, so a case gets one only through GIT_CONFIG_SYSTEM.
  Settings Ours(const std::map<std::string, std::string>& vars) const {
    const Environment env = testing::EnvOf(vars);
    const file::Source source = file::Guarded(file::LiveSource, file::LiveResolve, 8 << 20, {});
    return ReadSettings(source, "", env);
  }

  std::string dir_;
};

TEST_F(GitOracle, AgreesWithGit) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> vars;
  };
  // GIT_CONFIG_NOSYSTEM keeps the machine's own system file out of git's answer; Ours never sees
  // that file, and the two would differ wherever it sets the key.
  const std::map<std::string, std::string> global = {{"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_CONFIG_GLOBAL", "@/g"}};
  // No expected values are listed, as git supplies them. The NUL case gives its length, 31,
  // because a string built from the bare literal would end at the NUL and lose "junk".
  const std::vector<Case> cases = {
      {"quoted, then a remark", {{"@/g", "[http]\n\tsslCAInfo = \"/my certs/ca.pem\"   ; the bundle\n"}}, global},
      {"byte order mark, key on the header line", {{"@/g", "\xEF\xBB\xBF[http] sslCAInfo = /a.pem"}}, global},
      {"continuation", {{"@/g", "[http]\nsslCAInfo = /a\\\n/b.pem\n"}}, global},
      {"escapes", {{"@/g", "[http]\nsslCAInfo = /a\\tb\\\\c\\\"d\n"}}, global},
      {"carriage returns", {{"@/g", "[http]\r\nsslCAInfo = /a.pem \r\n"}}, global},
      {"blanks inside", {{"@/g", "[http]\nsslCAInfo =  /a \t b  \n"}}, global},
      {"case", {{"@/g", "[HTTP]\nSSLCAINFO = /up.pem\n"}}, global},
      {"URL-specific section is another key",
       {{"@/g", "[http \"https://x\"]\nsslCAInfo = /u.pem\n[http]\nsslCAInfo = /p.pem\n[http.x]\nsslCAInfo = /d.pem\n"}},
       global},
      {"a NUL ends the value", {{"@/g", std::string("[http]\nsslCAInfo = /n.pem\0junk\n", 31)}}, global},
      {"subsection of no section", {{"@/g", "[ \"x\"]\nb = 1\n[http]\nsslCAInfo = /z.pem\n"}}, global},
      {"tilde", {{"@/g", "[http]\nsslCAInfo = ~/ca.pem\n"}}, global},
      {"relative include, then a later line",
       {{"@/g", "[http]\nsslCAInfo = /before.pem\n[include]\npath = sub/inc.cfg\n"},
        {"@/sub/inc.cfg", "[http]\nsslCAInfo = /inc.pem\n[include]\npath = next.cfg\n"},
        {"@/sub/next.cfg", "[http]\nsslCAInfo = /next.pem\n"}},
       global},
      {"include, then overridden",
       {{"@/g", "[include]\npath = @/inc.cfg\n[http]\nsslCAInfo = /after.pem\n"},
        {"@/inc.cfg", "[http]\nsslCAInfo = /inc.pem\n"}},
       global},
      {"missing include", {{"@/g", "[include]\npath = @/none\n[http]\nsslCAInfo = /a.pem\n"}}, global},
      {"system, then global",
       {{"@/s", "[http]\nsslCAInfo = /s.pem\n"}, {"@/g", "[http]\nsslCAInfo = /g.pem\n"}},
       {{"GIT_CONFIG_SYSTEM", "@/s"}, {"GIT_CONFIG_GLOBAL", "@/g"}}},
      {"system alone", {{"@/s", "[http]\nsslCAInfo = /s.pem\n"}}, {{"GIT_CONFIG_SYSTEM", "@/s"}}},
      {"system skipped", {{"@/s", "[http]\nsslCAInfo = /s.pem\n"}}, {{"GIT_CONFIG_SYSTEM", "@/s"}, {"GIT_CONFIG_NOSYSTEM", "true"}}},
      {"xdg, then .gitconfig",
       {{"@/.config/git/config", "[http]\nsslCAInfo = /x.pem\n"}, {"@/.gitconfig", "[http]\nsslCAInfo = /h.pem\n"}},
       {{"GIT_CONFIG_NOSYSTEM", "1"}}},
      {"XDG_CONFIG_HOME", {{"@/xdg/git/config", "[http]\nsslCAInfo = /x.pem\n"}},
       {{"GIT_CONFIG_NOSYSTEM", "1"}, {"XDG_CONFIG_HOME", "@/xdg"}}},
      {"GIT_CONFIG_GLOBAL empty", {{"@/.gitconfig", "[http]\nsslCAInfo = /h.pem\n"}},
       {{"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_CONFIG_GLOBAL", ""}}},
      {"pairs last",
       {{"@/g", "[http]\nsslCAInfo = /g.pem\n"}},
       {{"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_CONFIG_GLOBAL", "@/g"}, {"GIT_CONFIG_COUNT", " +1"},
        {"GIT_CONFIG_KEY_0", "Http.SslCaInfo"}, {"GIT_CONFIG_VALUE_0", "/c.pem"}}},
      {"include from a pair",
       {{"@/inc.cfg", "[http]\nsslCAInfo = /inc.pem\n"}},
       {{"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_CONFIG_COUNT", "1"}, {"GIT_CONFIG_KEY_0", "include.path"},
        {"GIT_CONFIG_VALUE_0", "@/inc.cfg"}}},
      {"bad third line", {{"@/g", "[http]\n\tsslVerify = false\nthis is not a key\n"}}, global},
      {"quote left open", {{"@/g", "[http]\nsslCAInfo = \"/a\n"}}, global},
      {"partial byte order mark", {{"@/g", "\xEF\xBB[http]\n"}}, global},
      {"bad header", {{"@/g", "# one\n[a_b]\n"}}, global},
      {"unknown escape", {{"@/g", "[http]\n\nsslCAInfo = a\\q\n"}}, global},
      {"blank after the subsection", {{"@/g", "[a \"b\" ]\n"}}, global},
      {"bad line in an include", {{"@/g", "[include]\npath = @/inc.cfg\n"}, {"@/inc.cfg", "\n\n[\n"}}, global},
  };
  // The whole error text must match, and "." does not cross a line end, so only this single
  // message counts. The groups are the line number and the file.
  const std::regex badLine("fatal: bad config line ([0-9]+) in file (.*)\n");
  for (const Case& c : cases) {
    // Emptied for each case, or a .gitconfig left by one case would be read by the next.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    Write(c.files);
    const auto vars = Vars(c.vars);
    const Answer git = Ask(vars);
    const Settings ours = Ours(vars);
    std::smatch m;
    // Git found a value. The level is checked too, since an empty value alone would look the same
    // as an unset one.
    if (git.code == 0) {
      EXPECT_EQ(ours.Unreadable, "") << c.name;
      EXPECT_NE(ours.CAInfoLevel, "") << c.name;
      EXPECT_EQ(ours.CAInfo, git.out) << c.name;
    } else if (git.code == 1 && git.err.empty()) {
      // Exit code 1 without a message is how git config says the key is not set; the reader must
      // then have read everything and found nothing.
      EXPECT_EQ(ours.Unreadable, "") << c.name;
      EXPECT_EQ(ours.CAInfoLevel, "") << c.name << ": " << ours.CAInfo;
    } else if (std::regex_match(git.err, m, badLine)) {
      // Line and file come from git's message, so the reader is held to git's own line counting,
      // also inside an include.
      EXPECT_EQ(ours.Unreadable,
                fmt::format("line {} of {} is not configuration git can read, and git stops there", m[1].str(), m[2].str()))
          << c.name;
    } else {
      // Any other answer fails the case, so none can pass without having been compared.
      ADD_FAILURE() << c.name << ": git answered " << git.code << ": " << git.err;
    }
  }
}

}  // namespace
}  // namespace vantrel::adapter::probe::git
