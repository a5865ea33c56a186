/*
 * Drives Read and the text parsers against a made-up machine. A `machine` holds maps of files,
 * path kinds, variables and gsettings answers, and ports() turns them into the functions that Read
 * calls; desktop() fills in a GNOME session that a test then changes key by key. The lens tests
 * set up a machine, read it and compare the lenses, while the parser tests call their functions
 * directly. The maps may be changed between two reads of one machine, but `asked` keeps growing
 * over them.
 */
#include "internal/adapter/proxyconf/proxyconf.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/proxyconf/places.hpp"

namespace vantrel::adapter::proxyconf {
namespace {

using core::proxy::Lens;
using core::proxy::Server;
using core::proxy::Stack;
using core::proxy::Tristate;

// A machine behind the ports: files, what paths are, the environment, and
// what gsettings prints for each "schema key" (absent keys exit 1).
struct machine {
  probe::testing::FakeFiles files;
  std::map<std::string, PathKind> kinds;
  std::map<std::string, std::string> env;
  std::map<std::string, std::string> gsettings;
  std::map<std::string, base::Error> failingRuns;  // by "schema key"
  // The keys of one step are asked side by side, so their order here is not fixed and `mu` guards
  // each append. The other maps are only looked up during a read and need no lock.
  std::vector<std::string> asked;
  std::mutex mu;

  // The functions hold `this`, so the ports must not outlive the machine.
  Ports ports() {
    return Ports{
        .Run = [this](const base::Context&, const std::string& program,
                      const std::vector<std::string>& args) -> base::Result<CommandOutput> {
          EXPECT_EQ(program, "/usr/bin/gsettings");
          std::string key;
          // The arguments get, org.gnome.system.proxy and mode make the key
          // "org.gnome.system.proxy mode"; list-keys is stored under its own name, without the
          // schema.
          for (std::size_t i = 1; i < args.size(); ++i) key += (i > 1 ? " " : "") + args[i];
          if (args[0] == "list-keys") key = "list-keys";
          {
            std::lock_guard lock(mu);
            asked.push_back(key);
          }
          // This is a run that gave no exit code at all. It wins over a stored answer and differs
          // from a missing key below, which is a finished run with exit code 1.
          if (auto f = failingRuns.find(key); f != failingRuns.end()) return base::Fail(f->second);
          auto it = gsettings.find(key);
          if (it == gsettings.end()) return CommandOutput{.ExitCode = 1};
          // The added line end is what the parsers have to trim off.
          return CommandOutput{.Stdout = it->second + "\n"};
        },
        .Open = files.Source(),
        .List = files.Files(),
        .Test = [this](const std::string& path) {
          auto it = kinds.find(path);
          return it == kinds.end() ? PathKind::Missing : it->second;
        },
        .Env = [this](std::string_view name) -> std::optional<std::string> {
          auto it = env.find(std::string(name));
          if (it == env.end()) return std::nullopt;
          return it->second;
        },
    };
  }

  // GNOME's defaults, as a fresh desktop holds them, and the given mode.
  void desktop(std::string mode) {
    kinds["/usr/bin/gsettings"] = PathKind::File;
    env["HOME"] = "/home/u";
    // The whole map is replaced, so a test calls desktop() first and changes keys afterwards. No
    // dconf file is marked as present, so mode none counts as settings nobody changed. The
    // password key has an answer, so asking for it would go through, and Manual checks `asked` to
    // show that it does not happen.
    gsettings = {
        {"list-keys", "autoconfig-url\nignore-hosts\nmode\nuse-same-proxy"},
        {"org.gnome.system.proxy mode", "'" + mode + "'"},
        {"org.gnome.system.proxy use-same-proxy", "true"},
        {"org.gnome.system.proxy ignore-hosts", "['localhost', '127.0.0.0/8', '::1']"},
        {"org.gnome.system.proxy autoconfig-url", "''"},
        {"org.gnome.system.proxy.http host", "''"},
        {"org.gnome.system.proxy.http port", "8080"},
        {"org.gnome.system.proxy.http use-authentication", "false"},
        {"org.gnome.system.proxy.http authentication-user", "''"},
        {"org.gnome.system.proxy.http authentication-password", "'secret'"},
        {"org.gnome.system.proxy.https host", "''"},
        {"org.gnome.system.proxy.https port", "0"},
        {"org.gnome.system.proxy.socks host", "''"},
        {"org.gnome.system.proxy.socks port", "0"},
    };
  }

  std::vector<Lens> read() { return Read(base::Context::Background(), ports()); }
};

std::vector<std::string> addresses(const Lens& lens) {
  std::vector<std::string> out;
  for (const Server& s : lens.Servers.value_or(std::vector<Server>{})) {
    out.push_back(s.Protocol + "=" + s.Scheme + "://" + s.Address + (s.CarriedCredentials ? " (login)" : ""));
  }
  return out;
}

TEST(GnomeLens, Manual) {
  struct row {
    std::string name;
    std::map<std::string, std::string> set;
    std::vector<std::string> servers;
  };
  // Each row lists only what differs from desktop(), where use-same-proxy is true and the http
  // port is 8080. In the third row the http host is empty, so there is no shared proxy and the
  // https server stands alone. The login row marks only the http server, and its https port stays
  // at the default 0. In the IPv6 row the host gains brackets, and ann:pw@ is cut off but still
  // counts as a login.
  const std::vector<row> rows{
      {"one proxy for all", {{"org.gnome.system.proxy.http host", "'proxy.corp.test'"}}, {"=http://proxy.corp.test:8080"}},
      {"apart",
       {{"org.gnome.system.proxy use-same-proxy", "false"},
        {"org.gnome.system.proxy.http host", "'h.test'"},
        {"org.gnome.system.proxy.https host", "'s.test'"},
        {"org.gnome.system.proxy.https port", "3129"}},
       {"http=http://h.test:8080", "https=http://s.test:3129"}},
      {"only https, same proxy asked for",
       {{"org.gnome.system.proxy.https host", "'s.test'"}, {"org.gnome.system.proxy.https port", "3129"}},
       {"https=http://s.test:3129"}},
      {"socks last",
       {{"org.gnome.system.proxy.socks host", "'sox.test'"},
        {"org.gnome.system.proxy.socks port", "1080"},
        {"org.gnome.system.proxy.http host", "'h.test'"}},
       {"=http://h.test:8080", "=socks5://sox.test:1080"}},
      {"a login on the http settings",
       {{"org.gnome.system.proxy use-same-proxy", "false"},
        {"org.gnome.system.proxy.http host", "'h.test'"},
        {"org.gnome.system.proxy.http use-authentication", "true"},
        {"org.gnome.system.proxy.http authentication-user", "'ann'"},
        {"org.gnome.system.proxy.https host", "'s.test'"}},
       {"http=http://h.test:8080 (login)", "https=http://s.test:0"}},
      {"authentication without a user",
       {{"org.gnome.system.proxy.http host", "'h.test'"}, {"org.gnome.system.proxy.http use-authentication", "true"}},
       {"=http://h.test:8080"}},
      {"an IPv6 host and user information typed into a host",
       {{"org.gnome.system.proxy.http host", "'fd00::1'"},
        {"org.gnome.system.proxy.socks host", "'ann:pw@sox.test'"},
        {"org.gnome.system.proxy.socks port", "1080"}},
       {"=http://[fd00::1]:8080", "=socks5://sox.test:1080 (login)"}},
      {"nothing named", {}, {}},
  };
  for (const row& r : rows) {
    machine m;
    m.desktop("manual");
    for (const auto& [k, v] : r.set) m.gsettings[k] = v;
    const std::vector<Lens> lenses = m.read();
    ASSERT_EQ(lenses.size(), 1u) << r.name;
    const Lens& lens = lenses[0];
    EXPECT_EQ(lens.Stack, Stack::Gnome);
    EXPECT_EQ(lens.Source, "gsettings org.gnome.system.proxy");
    EXPECT_TRUE(lens.Read) << lens.Detail;
    EXPECT_EQ(addresses(lens), r.servers) << r.name;
    EXPECT_EQ(lens.Bypass, "localhost, 127.0.0.0/8, ::1");
    EXPECT_TRUE(lens.BypassSet);
    EXPECT_EQ(lens.Rule, core::proxy::Rule::GnomeIgnoreHosts);
    EXPECT_EQ(lens.AutoDetect, Tristate::No);
    EXPECT_EQ(lens.PACURL, "");
    for (const std::string& key : m.asked) EXPECT_EQ(key.find("password"), std::string::npos) << key;
  }
}

TEST(GnomeLens, NoneAndAuto) {
  machine none;
  none.desktop("none");
  EXPECT_TRUE(none.read().empty());  // settings nobody changed
  // Sorted because the two runs of the first step may be recorded in either order. The check comes
  // before the next read, which would add to the list.
  std::ranges::sort(none.asked);
  EXPECT_EQ(none.asked, (std::vector<std::string>{"list-keys", "org.gnome.system.proxy mode"}));

  // With a user database present, mode none is taken as this user's own setting and gets a lens,
  // whose server list is there but empty.
  none.kinds["/home/u/.config/dconf/user"] = PathKind::File;
  std::vector<Lens> lenses = none.read();
  ASSERT_EQ(lenses.size(), 1u);
  EXPECT_TRUE(lenses[0].Read);
  EXPECT_TRUE(lenses[0].Servers && lenses[0].Servers->empty());
  EXPECT_FALSE(lenses[0].BypassSet);
  EXPECT_EQ(lenses[0].AutoDetect, Tristate::No);
  EXPECT_EQ(lenses[0].Detail,
            "this user's GNOME proxy settings say no proxy, so a program that follows them connects direct");

  machine keyfile;
  keyfile.desktop("none");
  // The keyfile backend moves the test to glib-2.0/settings/keyfile, and XDG_CONFIG_HOME takes the
  // place of /home/u/.config. The dconf file under the home folder therefore does not count, and
  // the lens appears only once the key file exists.
  keyfile.env["GSETTINGS_BACKEND"] = "keyfile";
  keyfile.env["XDG_CONFIG_HOME"] = "/cfg";
  keyfile.kinds["/home/u/.config/dconf/user"] = PathKind::File;  // another backend's
  EXPECT_TRUE(keyfile.read().empty());
  keyfile.kinds["/cfg/glib-2.0/settings/keyfile"] = PathKind::File;
  EXPECT_EQ(keyfile.read().size(), 1u);

  machine script;
  script.desktop("auto");
  // A script address leaves AutoDetect at No. `discover` below keeps the default empty address and
  // gets Yes instead.
  script.gsettings["org.gnome.system.proxy autoconfig-url"] = "'http://wpad.corp.test/proxy.pac'";
  lenses = script.read();
  ASSERT_EQ(lenses.size(), 1u);
  EXPECT_EQ(lenses[0].PACURL, "http://wpad.corp.test/proxy.pac");
  EXPECT_EQ(lenses[0].AutoDetect, Tristate::No);
  EXPECT_TRUE(lenses[0].Servers && lenses[0].Servers->empty());

  machine discover;
  discover.desktop("auto");
  lenses = discover.read();
  ASSERT_EQ(lenses.size(), 1u);
  EXPECT_EQ(lenses[0].PACURL, "");
  EXPECT_EQ(lenses[0].AutoDetect, Tristate::Yes);
}

TEST(GnomeLens, NotHere) {
  machine noProgram;
  noProgram.desktop("manual");
  // Only a regular file counts as the program, so a folder of that name means no lens and not a
  // single run.
  noProgram.kinds["/usr/bin/gsettings"] = PathKind::Folder;
  EXPECT_TRUE(noProgram.read().empty());
  EXPECT_TRUE(noProgram.asked.empty());

  machine noSchema;
  noSchema.desktop("manual");
  // list-keys now exits with 1, which reads as no schema and so no lens, although the mode key
  // would still answer manual.
  noSchema.gsettings.erase("list-keys");
  EXPECT_TRUE(noSchema.read().empty());
}

TEST(GnomeLens, Unreadable) {
  struct row {
    std::string name;
    std::function<void(machine&)> change;
    std::string detail;
  };
  // One bad key spoils the whole lens, even the socks port while no socks host is set. The quoted
  // '8080' is a text and not a number. In the last row list-keys fails to run, which gives an
  // unreadable lens, whereas its exit code 1 in NotHere gives none.
  const std::vector<row> rows{
      {"an unknown mode", [](machine& m) { m.gsettings["org.gnome.system.proxy mode"] = "'pac'"; },
       "the GNOME proxy mode is \"pac\", which this program does not know how to read, so what a GNOME program would "
       "do here is undetermined"},
      {"a key that fails", [](machine& m) { m.gsettings.erase("org.gnome.system.proxy.socks port"); },
       "/usr/bin/gsettings get org.gnome.system.proxy.socks port exited with code 1, so the GNOME proxy settings "
       "were not read"},
      {"a value of another type", [](machine& m) { m.gsettings["org.gnome.system.proxy.http port"] = "'8080'"; },
       "/usr/bin/gsettings get org.gnome.system.proxy.http port printed something other than a number, so the GNOME "
       "proxy settings were not read"},
      {"a run that cannot start",
       [](machine& m) { m.failingRuns["list-keys"] = base::Error::New("the context ended"); },
       "/usr/bin/gsettings list-keys org.gnome.system.proxy could not be run, so the GNOME proxy settings were not "
       "read: the context ended"},
  };
  for (const row& r : rows) {
    machine m;
    m.desktop("manual");
    r.change(m);
    const std::vector<Lens> lenses = m.read();
    ASSERT_EQ(lenses.size(), 1u) << r.name;
    EXPECT_FALSE(lenses[0].Read) << r.name;
    EXPECT_FALSE(lenses[0].Servers) << r.name;
    EXPECT_EQ(lenses[0].Detail, r.detail) << r.name;
  }
}

TEST(GVariantText, AsGsettingsPrintsIt) {
  EXPECT_EQ(gvariantString("'manual'\n"), "manual");
  EXPECT_EQ(gvariantString("\"it's\""), "it's");
  // Undoes an escaped backslash, an escaped quote and a tab, then a four-digit and an eight-digit
  // code point, which come out as two and four bytes of UTF-8.
  EXPECT_EQ(gvariantString("'a\\\\b\\'c\\t\\u00e9\\U0001f600'"), "a\\b'c\t\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_EQ(gvariantString("'open"), std::nullopt);
  EXPECT_EQ(gvariantString("'a' 'b'"), std::nullopt);
  EXPECT_EQ(gvariantString("8080"), std::nullopt);
  EXPECT_EQ(gvariantStrings("@as []"), std::vector<std::string>{});
  EXPECT_EQ(gvariantStrings("['*.corp.test', \"it's\",'x']"),
            (std::vector<std::string>{"*.corp.test", "it's", "x"}));
  EXPECT_EQ(gvariantStrings("['a',]"), std::nullopt);
  EXPECT_EQ(gvariantStrings("['a' 'b']"), std::nullopt);
  EXPECT_EQ(gvariantInt("-1\n"), -1);
  EXPECT_EQ(gvariantInt("80a"), std::nullopt);
  EXPECT_EQ(gvariantBool("true\n"), true);
  EXPECT_EQ(gvariantBool("True"), std::nullopt);
}

TEST(EtcEnvironment, Lines) {
  machine m;
  // The second HTTP_PROXY replaces the first. The https_proxy line is read despite its leading
  // blanks, the word export, the quotes and the carriage return. NO_PROXY= sets an empty bypass
  // list, which differs from none being set, and all_proxy without "=" adds no server. The http
  // server comes first although https_proxy stands earlier in the file.
  m.files.files["/etc/environment"] =
      "# proxies for everybody\n"
      "PATH=\"/usr/local/bin:/usr/bin\"\n"
      "  export https_proxy=\"http://ann:pw@proxy.corp.test:3128\"\r\n"
      "HTTP_PROXY='http://old.corp.test:80'\n"
      "HTTP_PROXY=http://proxy.corp.test:3128\n"
      "no proxy=x\n"
      "NO_PROXY=\n"
      "all_proxy\n";
  const std::vector<Lens> lenses = m.read();
  ASSERT_EQ(lenses.size(), 1u);
  const Lens& lens = lenses[0];
  EXPECT_EQ(lens.Stack, Stack::EtcEnvironment);
  EXPECT_EQ(lens.Source, "/etc/environment");
  EXPECT_TRUE(lens.Read);
  EXPECT_EQ(addresses(lens), (std::vector<std::string>{"http=http://proxy.corp.test:3128",
                                                      "https=http://proxy.corp.test:3128 (login)"}));
  EXPECT_TRUE(lens.BypassSet);
  EXPECT_EQ(lens.Bypass, "");
  EXPECT_TRUE(lens.Rule.Empty());  // read under the environment's rules
}

TEST(EtcEnvironment, PresentOnlyWithAProxyVariable) {
  machine m;
  EXPECT_TRUE(m.read().empty());  // no file
  // None of these lines assigns a proxy variable: PATH is another name, the second line is a
  // comment, and the mixed-case Https_Proxy is not among the accepted spellings.
  m.files.files["/etc/environment"] = "PATH=/usr/bin\n#https_proxy=http://p:1\nHttps_Proxy=http://p:1\n";
  EXPECT_TRUE(m.read().empty());
  // The file is still in `files`, but the failure is what Open reports, so the place now yields an
  // unreadable lens instead of none.
  m.files.failing["/etc/environment"] = file::TooLarge{"/etc/environment", 1 << 20}.AsError();
  const std::vector<Lens> lenses = m.read();
  ASSERT_EQ(lenses.size(), 1u);
  EXPECT_FALSE(lenses[0].Read);
  EXPECT_EQ(lenses[0].Detail,
            "/etc/environment could not be read, so the variables it gives login sessions are unknown: "
            "/etc/environment is larger than the 1048576 bytes this may be read under, so it was not handed to a "
            "parser");
}

TEST(SystemdWords, SplitAsSystemdDoes) {
  struct row {
    std::string_view value;
    std::vector<std::string> words;
  };
  // Quoted and bare parts that touch form one word, so X="a"'b'c is X=abc. Hexadecimal 41 and
  // octal 101 are both 65, the letter A, and \s is a space. A pair of quotes with nothing inside
  // still makes a word. A fault drops the word it stands in and all that follow, so B and C are
  // both gone in the \q row.
  const std::vector<row> rows{
      {"A=1  B=2\tC=3", {"A=1", "B=2", "C=3"}},
      {"\"https_proxy=http://p:3128\" no_proxy='a b'", {"https_proxy=http://p:3128", "no_proxy=a b"}},
      {"X=\"a\"'b'c", {"X=abc"}},
      {"Y=\\x41\\101\\u00e9\\s\\t", {"Y=AA\xc3\xa9 \t"}},
      {"X=\"in \\\"quotes\\\"\"", {"X=in \"quotes\""}},
      {"A=1 B=\\q C=3", {"A=1"}},          // an unknown escape ends the list
      {"A=1 B=\\x00", {"A=1"}},             // no NUL
      {"A=1 B=\"open", {"A=1"}},            // an unclosed quote
      {"A=1 B=2\\", {"A=1"}},               // a trailing backslash
      {"A=\"\" ''", {"A=", ""}},
      {"   ", {}},
  };
  for (const row& r : rows) EXPECT_EQ(systemdWords(r.value), r.words) << r.value;
}

TEST(SystemdManager, DefaultEnvironmentLines) {
  struct row {
    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> want;  // of the names below
  };
  const std::vector<std::string> names{"http_proxy", "https_proxy", "no_proxy", "OTHER"};
  // An empty assignment also removes what was set before this file, so OTHER=earlier is gone in
  // the second row but survives in the third, where the lines naming OTHER are outside [Manager]
  // or commented out. In the continued row the comment between the two halves is skipped, and the
  // backslash at the very end of the file does no harm to OTHER=y.
  const std::vector<row> rows{
      {"lines add up and replace",
       "[Manager]\nDefaultEnvironment=http_proxy=http://a:1 OTHER=x\n  DefaultEnvironment = http_proxy=http://b:2\n",
       {{"http_proxy", "http://b:2"}, {"OTHER", "x"}}},
      {"an empty one clears",
       "[Manager]\nDefaultEnvironment=OTHER=x\nDefaultEnvironment=\nDefaultEnvironment=no_proxy=.corp.test\n",
       {{"no_proxy", ".corp.test"}}},
      {"other sections and no section",
       "DefaultEnvironment=OTHER=before\n[Journal]\nDefaultEnvironment=OTHER=journal\n[Manager]\n"
       "#DefaultEnvironment=OTHER=comment\n;DefaultEnvironment=OTHER=comment\nDefaultEnvironment=https_proxy=p:1\n",
       {{"https_proxy", "p:1"}, {"OTHER", "earlier"}}},
      {"continued lines",
       "[Manager]\nDefaultEnvironment=http_proxy=http://a:1 \\\n# a comment inside\n  OTHER=y\\\n",
       {{"http_proxy", "http://a:1"}, {"OTHER", "y"}}},
      {"invalid assignments are passed over",
       "[Manager]\nDefaultEnvironment=1X=a =b OTHER=ok bad-name=c noequals\n",
       {{"OTHER", "ok"}}},
      {"a broken header ends the file",
       "[Manager]\nDefaultEnvironment=OTHER=x\n[Manager\nDefaultEnvironment=http_proxy=http://a:1\n",
       {{"OTHER", "x"}}},
      {"a byte order mark and Windows line ends",
       "\xEF\xBB\xBF[Manager]\r\nDefaultEnvironment=OTHER=x\r\n",
       {{"OTHER", "x"}}},
  };
  for (const row& r : rows) {
    variables env;
    // Stands for a value left by a file applied before, which shows whether a row keeps, replaces
    // or clears it.
    env.set("OTHER", "earlier");
    applyManagerFile(r.text, env);
    std::vector<std::pair<std::string, std::string>> got;
    // Looked up in the order of `names`, so `want` has to follow that order and not the one in the
    // text.
    for (const std::string& n : names) {
      if (auto v = env.get(n)) got.emplace_back(n, *v);
    }
    EXPECT_EQ(got, r.want) << r.name;
  }
}

TEST(SystemdLens, DropInsInNameOrder) {
  machine m;
  m.kinds["/run/systemd/system"] = PathKind::Folder;
  // The main file comes first and 10-proxy.conf replaces its value, giving lib:2. Both
  // 20-more.conf files share a name, and the one under /etc hides the one under /run; otherwise
  // hidden:3 would win, as 20 sorts after 10. The last file does not end in .conf and is passed
  // over, or its empty assignment would clear everything.
  m.files.files = {
      {"/etc/systemd/system.conf", "[Manager]\nDefaultEnvironment=https_proxy=http://main:1\n"},
      {"/usr/lib/systemd/system.conf.d/10-proxy.conf", "[Manager]\nDefaultEnvironment=https_proxy=http://lib:2\n"},
      {"/run/systemd/system.conf.d/20-more.conf", "[Manager]\nDefaultEnvironment=https_proxy=http://hidden:3\n"},
      {"/etc/systemd/system.conf.d/20-more.conf", "[Manager]\nDefaultEnvironment=NO_PROXY=.corp.test\n"},
      {"/etc/systemd/system.conf.d/30-off.conf.bak", "[Manager]\nDefaultEnvironment=\n"},
  };
  std::vector<Lens> lenses = m.read();
  ASSERT_EQ(lenses.size(), 1u);
  EXPECT_EQ(lenses[0].Stack, Stack::Systemd);
  EXPECT_EQ(lenses[0].Source, "DefaultEnvironment= of the systemd manager");
  EXPECT_EQ(addresses(lenses[0]), std::vector<std::string>{"https=http://lib:2"});
  EXPECT_EQ(lenses[0].Bypass, ".corp.test");

  // A drop-in linked to /dev/null hides its name and says nothing.
  m.files.failing["/usr/lib/systemd/system.conf.d/10-proxy.conf"] =
      file::NotRegular{"/usr/lib/systemd/system.conf.d/10-proxy.conf", S_IFCHR}.AsError();
  lenses = m.read();
  ASSERT_EQ(lenses.size(), 1u);
  EXPECT_EQ(addresses(lenses[0]), std::vector<std::string>{"https=http://main:1"});

  // Sorted last, this file clears every variable set before it. With no proxy variable left, the
  // place gives no lens.
  m.files.files["/usr/local/lib/systemd/system.conf.d/90-clear.conf"] = "[Manager]\nDefaultEnvironment=\n";
  EXPECT_TRUE(m.read().empty());

  m.kinds.erase("/run/systemd/system");  // not booted with systemd
  // Taking the clearing file away again leaves the missing /run/systemd/system folder as the only
  // reason for an empty answer.
  m.files.files.erase("/usr/local/lib/systemd/system.conf.d/90-clear.conf");
  EXPECT_TRUE(m.read().empty());
}

TEST(SystemdLens, Unreadable) {
  machine m;
  m.kinds["/run/systemd/system"] = PathKind::Folder;
  m.files.failing["/run/systemd/system.conf.d"] = file::PathError{"open", "/run/systemd/system.conf.d", ENOTDIR}.AsError();
  std::vector<Lens> lenses = m.read();
  ASSERT_EQ(lenses.size(), 1u);
  EXPECT_FALSE(lenses[0].Read);
  EXPECT_EQ(lenses[0].Detail,
            "/run/systemd/system.conf.d could not be listed, so the default environment systemd gives services is "
            "unknown: open /run/systemd/system.conf.d: not a directory");
  // Without this the folder failure would still be there and could be reported in place of the one
  // for system.conf.
  m.files.failing.clear();
  m.files.failing["/etc/systemd/system.conf"] = file::PathError{"open", "/etc/systemd/system.conf", EISDIR}.AsError();
  lenses = m.read();
  ASSERT_EQ(lenses.size(), 1u);
  EXPECT_EQ(lenses[0].Detail,
            "/etc/systemd/system.conf could not be read, so the default environment systemd gives services is "
            "unknown: open /etc/systemd/system.conf: is a directory");
}

// All three places exist on this machine and each names a different server, so Read must return
// three separate lenses and not merge them.
TEST(Read, EveryPlaceInOrder) {
  machine m;
  m.desktop("manual");
  m.gsettings["org.gnome.system.proxy.http host"] = "'g.test'";
  m.files.files["/etc/environment"] = "https_proxy=http://e.test:1\n";
  m.kinds["/run/systemd/system"] = PathKind::Folder;
  m.files.files["/etc/systemd/system.conf"] = "[Manager]\nDefaultEnvironment=https_proxy=http://s.test:2\n";
  const std::vector<Lens> lenses = m.read();
  ASSERT_EQ(lenses.size(), 3u);
  EXPECT_EQ(lenses[0].Stack, Stack::Gnome);
  EXPECT_EQ(lenses[1].Stack, Stack::EtcEnvironment);
  EXPECT_EQ(lenses[2].Stack, Stack::Systemd);
}

}  // namespace
}  // namespace vantrel::adapter::proxyconf
