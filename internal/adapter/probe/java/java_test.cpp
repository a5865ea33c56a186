/*
 * Tests how Java installs are found and how each one's trust store is judged against a presented
 * chain. Files come from an in-memory map, links from a resolve function and keytool's answers
 * from a Runner, so a test describes a machine by its paths and checks the installs, selection
 * reasons or rows that come out. The probe tests build on Machine, whose files, listings and
 * options must be set before Ask, because Ask builds the probe and runs it in one call. The chain
 * presented holds the leaf and intermediate but not the root, so a trusting verdict depends on
 * what keytool lists.
 */
#include "internal/adapter/probe/java/java.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"

namespace vantrel::adapter::probe::java {
namespace {

using core::report::TrustStore;
using probe::testing::Chain3;
using probe::testing::FakeFiles;

constexpr const char* kDebian = "/usr/lib/jvm/java-17-openjdk-amd64";
constexpr const char* kTemurin = "/usr/lib/jvm/temurin-25-jdk-amd64";

// A JDK folder: its store, keytool and java, and javac when a JDK.
void AddJDK(FakeFiles& fs, const std::string& root, bool javac = true) {
  fs.files[root + "/lib/security/cacerts"] = "JKS";
  // These bytes start an ELF header: 64-bit, little-endian, with the machine number at offset 18.
  // Seven bytes and then eleven zeros put '>' (0x3E, x86-64) exactly there, and the x64 expected
  // of the first install rests on it. The zeros come from std::string because a literal would be
  // cut at its first null, and "\x7f" stands apart so that the E after it is not taken as a hex
  // digit.
  fs.files[root + "/bin/keytool"] =
      std::string("\x7f") + "ELF\x02\x01\x01" +
      std::string(11, '\0') + ">" + std::string(8, '\0');
  fs.files[root + "/bin/java"] = "ELF";
  // javac alone separates a jdk from a jre in the expected Variant.
  if (javac) fs.files[root + "/bin/javac"] = "ELF";
}

// /usr/bin/java leads to the Debian JDK through /etc/alternatives.
file::Resolve Links() {
  // Only these exact paths are links; any other resolves to itself. So /usr/lib/jvm/default-java
  // leads to the Debian folder, while /usr/lib/jvm/default-java/bin/java comes back unchanged.
  return [](const std::string& p) -> base::Result<std::string> {
    if (p == "/usr/bin/java") return std::string(kDebian) + "/bin/java";
    if (p == "/usr/lib/jvm/default-java") return std::string(kDebian);
    return p;
  };
}

// Six candidates and two javas come down to three installs. kDebian and /usr/bin/java both resolve
// to the folder default-java already stands for, two folders are incomplete, and Contents/Home has
// no files, which leaves default-java, Temurin and /opt/jre.
TEST(JavaInstallations, CandidatesThenPathEachInstallOnce) {
  FakeFiles fs;
  AddJDK(fs, kDebian);
  AddJDK(fs, "/usr/lib/jvm/default-java");  // the same folder, seen through its link
  AddJDK(fs, kTemurin, false);
  // An install needs both a store and a keytool to list it with; this folder and the next each
  // lack one of them, so neither may appear.
  fs.files["/usr/lib/jvm/storeless/bin/keytool"] = "ELF";
  fs.files["/usr/lib/jvm/keytoolless/lib/security/cacerts"] = "JKS";
  AddJDK(fs, "/opt/jre");
  fs.files.erase("/opt/jre/bin/javac");
  // The runner stays empty because finding installs takes files and links, not a keytool run.
  const Ports ports{fs.Source(), Links(), {}};
  auto installs =
      Installations(ports,
                    {"/usr/lib/jvm/default-java", kDebian, "/usr/lib/jvm/keytoolless",
                     "/usr/lib/jvm/storeless", kTemurin, std::string(kTemurin) + "/Contents/Home"},
                    {"/usr/bin/java", "/opt/jre/bin/java"});
  ASSERT_EQ(installs.size(), 3u);
  EXPECT_EQ(installs[0].Root, "/usr/lib/jvm/default-java");  // the first path wins
  EXPECT_EQ(installs[0].Store, "/usr/lib/jvm/default-java/lib/security/cacerts");
  EXPECT_EQ(installs[0].Keytool, "/usr/lib/jvm/default-java/bin/keytool");
  EXPECT_EQ(installs[0].Variant, "jdk");
  EXPECT_EQ(installs[0].Architecture, "x64");
  EXPECT_EQ(installs[1].Root, kTemurin);
  EXPECT_EQ(installs[1].Variant, "jre");
  EXPECT_EQ(installs[2].Root, "/opt/jre");
  EXPECT_EQ(installs[2].Variant, "jre");
}

TEST(JavaSelectedBy, JavaHomeThenPath) {
  // Only the root matters to the selection, so store and keytool stay empty.
  const Install debian{kDebian, "", "", "jdk", ""};
  const std::string realJava = std::string(kDebian) + "/bin/java";
  struct Case {
    const char* name;
    std::string javaHome;
    std::vector<std::string> pathDirs;
    std::string firstJava;
    std::vector<std::string> want;
  };
  // The root is compared as a folder, not as text: a trailing slash, a subfolder such as /jre or a
  // link still selects it, but java-17-openjdk-amd64-old merely begins with the same characters
  // and must not. JAVA_HOME comes before PATH in the result, and PATH appears once even when both
  // the bin folder and the first java lead here.
  for (const Case& c : std::vector<Case>{
           {"nothing", "", {"/usr/bin"}, "/opt/other/bin/java", {}},
           {"first java resolves into it", "", {"/usr/bin"}, realJava, {"PATH"}},
           {"its bin on PATH", "", {"/bin", std::string(kDebian) + "/bin/"}, "", {"PATH"}},
           {"PATH once for both reasons", "", {std::string(kDebian) + "/bin"}, realJava, {"PATH"}},
           {"JAVA_HOME is it", std::string(kDebian) + "/", {}, "", {"JAVA_HOME"}},
           {"JAVA_HOME inside it", std::string(kDebian) + "/jre", {}, "", {"JAVA_HOME"}},
           {"JAVA_HOME through a link", "/usr/lib/jvm/default-java", {}, "", {"JAVA_HOME"}},
           {"JAVA_HOME before PATH", kDebian, {"/usr/bin"}, realJava, {"JAVA_HOME", "PATH"}},
           {"JAVA_HOME a sibling", std::string(kDebian) + "-old", {}, "", {}},
       }) {
    EXPECT_EQ(SelectedBy(Links(), debian, c.javaHome, c.pathDirs, c.firstJava), c.want) << c.name;
  }
}

struct Machine {
  Chain3 made;
  FakeFiles fs;
  // Members are initialized in the order they are declared, so made has to stay above chain, which
  // copies its certificates from it.
  core::trust::Chain chain{made.leaf.der(), made.intermediate.der()};
  std::map<std::string, base::Result<Output>> listings;  // by keytool
  std::vector<std::vector<std::string>> asked;
  // Guards asked, since the probe may call the runner for several stores at once.
  std::mutex mu;
  Options options;
  file::Resolve resolve = Links();

  // Every Machine starts with the Debian JDK, reachable through /usr/bin/java because Ask passes
  // /usr/bin as the PATH. A test therefore gets one install even when it names no candidates.
  Machine() {
    AddJDK(fs, kDebian);
    fs.files["/usr/bin/java"] = "ELF";
  }

  std::vector<TrustStore> Ask(std::vector<std::string> candidates, std::string javaHome = "") {
    Runner run = [this](const base::Context&, const std::string& exe,
                        const std::vector<std::string>& args) {
      std::lock_guard lock(mu);
      asked.push_back(args);
      // A keytool without a prepared listing fails to run, so a test that forgets one gets an
      // undetermined row and not an empty store.
      auto it = listings.find(exe);
      return it != listings.end()
                 ? it->second
                 : base::Result<Output>(base::Fail(base::Error::New("no keytool")));
    };
    auto probe = java::Probe(fs.Source(), resolve, run, std::move(candidates), std::move(javaHome),
                             {"/usr/bin"}, options, [] { return probe::testing::kInside; });
    auto rows = probe(base::Context::Background(), chain);
    // An ASSERT cannot be used in a function that returns a value, so a failed probe is reported
    // here and the return below falls back to no rows.
    EXPECT_TRUE(rows);
    return rows ? *rows : std::vector<TrustStore>{};
  }
};

TEST(JavaProbe, NoInstallNoRow) {
  Machine m;
  // Without this the PATH would still lead to the Debian JDK, whose files stay in place.
  m.fs.files.erase("/usr/bin/java");
  EXPECT_TRUE(m.Ask({"/usr/lib/jvm/none"}).empty());
}

TEST(JavaProbe, JudgesTheStoreKeytoolLists) {
  Machine m;
  // The certificate sits between keytool's own text, as in a real listing. The header claims 2
  // entries but the row must count 1, because anchors are counted from the certificates read.
  const std::string listing =
      "Keystore type: JKS\n\nYour keystore contains 2 entries\n\nAlias name: test root\n" +
      m.made.root.pem() + "\n\nWarning:\nThe JKS keystore uses a proprietary format.\n";
  m.listings.emplace(std::string(kDebian) + "/bin/keytool", Output{listing, "", 0, false});
  auto rows = m.Ask({kDebian});
  ASSERT_EQ(rows.size(), 1u);
  const TrustStore& row = rows[0];
  EXPECT_EQ(row.Runtime, "java");
  EXPECT_EQ(row.Instance, kDebian);
  EXPECT_EQ(row.StorePath, std::string(kDebian) + "/lib/security/cacerts");
  EXPECT_EQ(row.StoreForm, core::report::StoreForm::File);
  EXPECT_EQ(row.Variant, "jdk");
  EXPECT_EQ(row.SelectedBy, std::vector<std::string>{"PATH"});
  EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(true));
  EXPECT_EQ(row.TrustAnchorCount, 1);
  ASSERT_EQ(m.asked.size(), 1u);
  // No -storetype appears because no option gave a type, and the password is the default one used
  // when no variable names a store.
  EXPECT_EQ(m.asked[0], (std::vector<std::string>{"-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC",
                                                  "-J-XX:CICompilerCount=1", "-J-XX:-UsePerfData", "-list", "-rfc",
                                                  "-keystore", std::string(kDebian) + "/lib/security/cacerts",
                                                  "-storepass", "changeit"}));
}

// Covers the ways a listing fails: a nonzero exit with or without keytool's own error line, output
// cut short despite exit code 0, and a run that gave no output at all. In each the verdict stays
// unset, not false, since an unread store says nothing about the chain.
TEST(JavaProbe, AStoreThatCannotBeReadSaysWhy) {
  struct Case {
    base::Result<Output> listing;
    std::string want;
  };
  for (const Case& c : std::vector<Case>{
           {Output{"", "keytool error: java.io.IOException: password was incorrect", 1, false},
            "the trust store could not be read: keytool exited with 1: keytool error: java.io.IOException: password was incorrect"},
           {Output{"", "", 1, false}, "the trust store could not be read: keytool exited with 1"},
           {Output{"-----BEGIN CERTIFICATE-----", "", 0, true},
            "the trust store could not be read: keytool listed more than this program keeps, so the store was not read in full"},
           {base::Fail(base::Error::New("/x/bin/keytool was stopped before it answered")),
            "the trust store could not be read: /x/bin/keytool was stopped before it answered"},
       }) {
    Machine m;
    m.listings.emplace(std::string(kDebian) + "/bin/keytool", c.listing);
    // No candidate is needed: the java on the PATH leads to the Debian JDK.
    auto rows = m.Ask({});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].TrustsPresentedChain.has_value());
    EXPECT_EQ(rows[0].TrustAnchorCount, 0);
    EXPECT_EQ(rows[0].NotAssessed, c.want);
  }
}

// Each keytool takes seconds: the installs must not wait for each other,
// and the rows still come in the installs' order.
TEST(JavaProbe, AsksEveryInstallAtOnceAndKeepsTheOrder) {
  Machine m;
  AddJDK(m.fs, kTemurin);
  std::mutex mu;
  std::condition_variable cv;
  int started = 0;
  Runner run = [&](const base::Context&, const std::string&, const std::vector<std::string>&) {
    std::unique_lock lock(mu);
    ++started;
    cv.notify_all();
    // Waiting releases the lock, so the second call can enter and bring started to 2. Were the
    // installs asked one after the other, the first call would wait out its 10 seconds with
    // started at 1 and answer exit code 9, and its row would not trust the chain.
    const bool together = cv.wait_for(lock, std::chrono::seconds(10), [&] { return started == 2; });
    return base::Result<Output>(
        Output{together ? m.made.root.pem() : "", "", together ? 0 : 9, false});
  };
  m.resolve = [](const std::string& p) -> base::Result<std::string> { return p; };  // two stores of their own
  // Built directly because Ask supplies its own runner. Temurin is named first although java-17
  // sorts before it, so the order checked below is that of the candidates.
  auto probe = java::Probe(m.fs.Source(), m.resolve, run, {kTemurin, kDebian}, "", {}, {},
                           [] { return probe::testing::kInside; });
  auto rows = probe(base::Context::Background(), m.chain);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].Instance, kTemurin);
  EXPECT_EQ((*rows)[1].Instance, kDebian);
  for (const TrustStore& row : *rows)
    EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(true));
}

// Both Debian JDKs' cacerts lead to one shared file: keytool lists it once
// and both rows judge that listing.
TEST(JavaProbe, OneListingPerStoreFile) {
  Machine m;
  AddJDK(m.fs, kTemurin);
  m.resolve = [](const std::string& p) -> base::Result<std::string> {
    if (p.ends_with("/lib/security/cacerts")) return std::string("/etc/ssl/certs/java/cacerts");
    return Links()(p);
  };
  // Both keytools could answer, so the verdicts hold whichever is chosen; the count of calls is
  // what shows the listing was shared.
  m.listings.emplace(std::string(kDebian) + "/bin/keytool", Output{m.made.root.pem(), "", 0, false});
  m.listings.emplace(std::string(kTemurin) + "/bin/keytool", Output{m.made.root.pem(), "", 0, false});
  auto rows = m.Ask({kDebian, kTemurin});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(m.asked.size(), 1u);
  for (const TrustStore& row : rows) {
    EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(true)) << row.Instance << ": " << row.NotAssessed;
    // StoreFile is the resolved file both rows share, while StorePath below remains the path
    // inside each JDK.
    EXPECT_EQ(row.StoreFile, "/etc/ssl/certs/java/cacerts");
  }
  EXPECT_EQ(rows[1].StorePath, std::string(kTemurin) + "/lib/security/cacerts");
}

TEST(JavaOptions, TheLastVariableToNameAPropertyWins) {
  struct Case {
    const char* name;
    Options options;
    std::optional<std::string> want;  // variable, path, type, password joined by "|"
  };
  // Each triple fills tool, launcher and underscore, in the order they are read. In the expected
  // text an unset type is empty and an unset password is "-".
  const std::vector<Case> cases = {
      {"none", {"-Xmx1g", "", ""}, std::nullopt},
      {"tool options", {"-Djavax.net.ssl.trustStore=/corp.jks -Xmx1g", "", ""}, "JAVA_TOOL_OPTIONS|/corp.jks||-"},
      {"type and password beside it",
       {"-Djavax.net.ssl.trustStore=/corp.p12 -Djavax.net.ssl.trustStoreType=PKCS12 -Djavax.net.ssl.trustStorePassword=s3cret", "", ""},
       "JAVA_TOOL_OPTIONS|/corp.p12|PKCS12|s3cret"},
      {"the launcher's after the tool's",
       {"-Djavax.net.ssl.trustStore=/a.jks", "-Djavax.net.ssl.trustStore=/b.jks", ""}, "JDK_JAVA_OPTIONS|/b.jks||-"},
      {"_JAVA_OPTIONS last", {"-Djavax.net.ssl.trustStore=/a.jks", "", " -Djavax.net.ssl.trustStore='/my stores/c.jks' "},
       "_JAVA_OPTIONS|/my stores/c.jks||-"},
      {"a password alone names no store", {"-Djavax.net.ssl.trustStorePassword=x", "", ""}, std::nullopt},
      {"an empty one leaves the JDK's own", {"-Djavax.net.ssl.trustStore=/a.jks", "", "-Djavax.net.ssl.trustStore="}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = NamedTrustStore(c.options);
    const std::optional<std::string> said =
        got ? std::optional<std::string>(got->variable + "|" + got->path + "|" + got->type + "|" + got->password.value_or("-"))
            : std::nullopt;
    EXPECT_EQ(said, c.want) << c.name;
  }
}

// A store the options name is the one every JDK judges, read with the type
// and password they give; one it cannot read, or a relative one, says why.
TEST(JavaProbe, TheStoreTheOptionsName) {
  Machine m;
  AddJDK(m.fs, kTemurin);
  m.options.tool = "-Djavax.net.ssl.trustStore=/corp/trust.p12 -Djavax.net.ssl.trustStoreType=PKCS12";
  // An empty listing with exit code 0 counts as read, so the row complains of no certificates and
  // not of a failed keytool.
  m.listings.emplace(std::string(kDebian) + "/bin/keytool", Output{"", "", 0, false});
  m.listings.emplace(std::string(kTemurin) + "/bin/keytool", Output{"", "", 0, false});
  auto rows = m.Ask({kDebian, kTemurin});
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(m.asked.size(), 1u);
  // Ending at -storetype shows that no -storepass follows: the default password belongs to the
  // JDK's own store and is not passed for a named one.
  const std::vector<std::string> tail(m.asked[0].end() - 5, m.asked[0].end());
  EXPECT_EQ(tail, (std::vector<std::string>{"-rfc", "-keystore", "/corp/trust.p12", "-storetype", "PKCS12"}));
  for (const TrustStore& row : rows) {
    EXPECT_EQ(row.StorePath, "/corp/trust.p12");
    // The variable comes after any other reason, so Debian's row has PATH before it.
    EXPECT_EQ(row.SelectedBy->back(), "JAVA_TOOL_OPTIONS");
    EXPECT_EQ(row.NotAssessed, "the store holds no certificate this program could read");
  }

  Machine missing;
  missing.options.underscore = "-Djavax.net.ssl.trustStore=/none.jks -Djavax.net.ssl.trustStorePassword=changeit";
  // Here keytool's error is on standard output, which is searched before standard error, and the
  // line break at its end is dropped from the message.
  missing.listings.emplace(std::string(kDebian) + "/bin/keytool",
                           Output{"keytool error: java.lang.Exception: Keystore file does not exist: /none.jks\n", "", 1, false});
  rows = missing.Ask({kDebian});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].NotAssessed,
            "the trust store could not be read: keytool exited with 1: keytool error: java.lang.Exception: Keystore file does not exist: /none.jks");

  Machine relative;
  relative.options.launcher = "-Djavax.net.ssl.trustStore=other.jks";
  rows = relative.Ask({kDebian});
  ASSERT_EQ(rows.size(), 1u);
  // A relative path is settled without running keytool, so no listing is prepared for this
  // machine.
  EXPECT_TRUE(relative.asked.empty());
  EXPECT_EQ(rows[0].NotAssessed,
            "JDK_JAVA_OPTIONS names the trust store other.jks, a relative path each java looks up from wherever it starts, so which store it reads is undetermined");
}

}  // namespace
}  // namespace vantrel::adapter::probe::java
