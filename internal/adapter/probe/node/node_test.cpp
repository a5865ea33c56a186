/*
 * Runs the node probe against a made-up machine and checks the rows it returns. A test sets files,
 * links, environment and scripted answers on a Machine, then calls Ask, which builds the probe
 * with fakes and hands it a chain of leaf and intermediate. The expected sentences are compared
 * word for word, so a change of wording in the probe shows up here.
 */
#include "internal/adapter/probe/node/node.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <mutex>

#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/node/script.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::adapter::probe::node {
namespace {

using core::report::FileEnd;
using core::report::StoreForm;
using core::report::TrustFailure;
using core::report::TrustStore;
using probe::testing::Chain3;
using probe::testing::FakeFiles;
using probe::testing::Issue;
using probe::testing::Issued;

// A node's answer: the PEM table and three lists of indexes into it.
std::string Answered(const std::string& version, const std::vector<std::string>& pem,
                     const std::string& lists, bool certStore = false, bool shared = false,
                     const std::string& caPath = "") {
  // Each PEM goes through the JSON writer because its line breaks must be escaped. The other
  // arguments are pasted in as they are, so `lists` has to be JSON already and the version and
  // path must need no escaping.
  std::string texts;
  for (const std::string& p : pem)
    texts +=
        (texts.empty() ? "" : ",") + *tool::jsontext::Compact(tool::jsontext::Value::String(p));
  return fmt::format(
      R"({{"node":"{}","cert_store":{},"shared_openssl":{},"system_ca_path":"{}","lists":{},"pem":[{}]}})",
      version, certStore, shared, caPath, lists, texts);
}

// A pretend machine with one node in /usr/bin on linux. Tests change its fields before Ask, which
// copies the environment into the probe, and read `withheld` and `said` afterwards to see how the
// nodes were started.
struct Machine {
  Chain3 made;
  // A root unrelated to the chain, for lists that must not close it.
  Issued other = Issue("Other Root", nullptr, {.ca = true});
  FakeFiles fs;
  Environment env;
  std::map<std::string, base::Result<Output>> answers;  // by executable
  std::map<std::string, std::string> links;
  std::vector<std::string> withheld;
  std::vector<std::vector<std::string>> said;  // the arguments before -e, per run
  std::mutex mu;
  // Built from `made`, which must therefore be declared first, as members are initialised in order
  // of declaration. The root is left out, so trust has to come from a store.
  core::trust::Chain chain{made.leaf.der(), made.intermediate.der()};

  Machine() {
    fs.files["/usr/bin/node"] = "ELF";
    env.Platform = "linux";
  }

  // The node in /usr/bin answers with the other root by default and the
  // test root on the system list.
  void Answers(std::string text, int code = 0, bool truncated = false,
               const std::string& node = "/usr/bin/node") {
    // A second call for the same node replaces its answer.
    answers.insert_or_assign(node, Output{std::move(text), "", code, truncated});
  }

  std::vector<TrustStore> Ask(std::vector<std::string> path = {"/usr/bin"}) {
    RunnerWithout without = [this](std::vector<std::string> names) -> Runner {
      withheld = names;
      return [this](const base::Context&, const std::string& exe,
                    const std::vector<std::string>& args) {
        // The probe asks its nodes at once, so runs may overlap, and both `said` and the gtest
        // checks are reached from each of them.
        std::lock_guard lock(mu);
        EXPECT_GE(args.size(), 2u);
        EXPECT_EQ(args.back(), kScript);
        // The last two arguments are -e and the script; what stands before them is the CA options
        // passed on. The size check above does not stop the run, so fewer than two arguments would
        // make this range invalid.
        said.emplace_back(args.begin(), args.end() - 2);
        auto it = answers.find(exe);
        // A node without a scripted answer fails to run, as if it could not be started.
        return it != answers.end()
                   ? it->second
                   : base::Result<Output>(base::Fail(base::Error::New("no such node")));
      };
    };
    file::Resolve resolve = [this](const std::string& p) -> base::Result<std::string> {
      auto it = links.find(p);
      // A path with no link resolves to itself.
      return it != links.end() ? it->second : p;
    };
    // The clock returns one constant, so the validity of the test certificates does not depend on
    // the day of the run.
    auto probe = Probe(fs.Source(), resolve, without, std::move(path), env,
                       [] { return probe::testing::kInside; });
    auto rows = probe(base::Context::Background(), chain);
    EXPECT_TRUE(rows);
    // A failed probe is recorded above and then read as no rows, so the caller's own checks can
    // still run.
    return rows ? *rows : std::vector<TrustStore>{};
  }

  TrustStore One() {
    auto rows = Ask();
    EXPECT_EQ(rows.size(), 1u);
    // The size check does not stop the test, and front() on an empty vector would be undefined,
    // hence the blank row.
    return rows.empty() ? TrustStore{} : rows.front();
  }
};

TEST(NodeProbe, NoNodeNoRow) {
  Machine m;
  // The only node lies in /usr/bin, so this search path finds none, and that is an empty result
  // and not an error.
  EXPECT_TRUE(m.Ask({"/opt/bin"}).empty());
}

TEST(NodeProbe, RowShapeWithheldVariablesAndPathOrder) {
  Machine m;
  m.fs.files["/opt/node/bin/node"] = "ELF";
  // Lists of null stand for a release without tls.getCACertificates, which leads to the sentence
  // expected for the second row.
  m.Answers(Answered("v20.20.2", {}, "null"));
  m.Answers(Answered("v24.6.0", {m.made.root.pem()}, R"({"default":[0],"system":[],"extra":[]})"),
            0, false, "/opt/node/bin/node");
  // The path names /opt first although its answer was added last, so the rows can only follow the
  // path.
  auto rows = m.Ask({"/opt/node/bin", "/usr/bin"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Instance, "/opt/node/bin/node");
  EXPECT_EQ(rows[0].TrustsPresentedChain, std::optional<bool>(true));
  EXPECT_EQ(rows[1].Instance, "/usr/bin/node");
  for (const TrustStore& row : rows) {
    EXPECT_EQ(row.Runtime, "node");
    EXPECT_EQ(row.StoreForm, StoreForm::Builtin);
    EXPECT_EQ(row.SelectedBy, std::vector<std::string>{"PATH"});
  }
  EXPECT_EQ(
      rows[1].NotAssessed,
      "node v20.20.2 has no tls.getCACertificates, which arrived in v22.15.0 and v23.10.0, so the list it trusts cannot be read");
  // NODE_OPTIONS is withheld because its CA options are passed as arguments instead. The next
  // three would have node write coverage, warnings or a compile cache to the places they name, and
  // OPENSSL_CONF would change the OpenSSL settings it loads.
  EXPECT_EQ(m.withheld,
            (std::vector<std::string>{"NODE_OPTIONS", "NODE_V8_COVERAGE", "NODE_REDIRECT_WARNINGS",
                                      "NODE_COMPILE_CACHE", "OPENSSL_CONF"}));
}

TEST(NodeProbe, PassesOnTheCAOptionsOfNodeOptions) {
  Machine m;
  // The quoted blank keeps the title one word, which is then dropped as no CA option. The other
  // word reaches the node with dashes for underscores.
  m.env.Options = R"(--title="a b" --use_system_ca)";
  m.Answers(Answered("v24.6.0", {m.made.root.pem()}, R"({"default":[0],"system":[0],"extra":[]})"));
  TrustStore row = m.One();
  ASSERT_EQ(m.said.size(), 1u);
  EXPECT_EQ(m.said[0], std::vector<std::string>{"--use-system-ca"});
  EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(true));
  EXPECT_EQ(row.SelectedBy, (std::vector<std::string>{"PATH", "NODE_OPTIONS"}));

  Machine quoted;
  quoted.env.Options = "\"x";
  EXPECT_EQ(quoted.One().NotAssessed,
            "NODE_OPTIONS ends inside a quoted string, which Node refuses to start with, so no list decides anything");
  // The variable is judged before any node is started, so no run was recorded.
  EXPECT_TRUE(quoted.said.empty());
}

// Covers the steps at which an answer can be lost: the run itself, the exit code, the size limit,
// the JSON, and the check that indexes and version hold together. Each leaves the verdict unset
// and gives a sentence, so a reader can tell "not trusted" from "not known".
TEST(NodeProbe, AnAnswerThatCannotBeReadSaysWhy) {
  struct Case {
    const char* name;
    std::string options;
    base::Result<Output> answer;
    std::string want;
  };
  const std::string bad = "node's answer was not the JSON this program asked for: ";
  for (const Case& c : std::vector<Case>{
           {"exit", "", Output{"", "", 9, false},
            "node exited with 9 when asked for its certificate lists"},
           {"exit with options", "--use-openssl-ca --no-use-system-ca", Output{"", "", 9, false},
            "node exited with 9 when started with --use-openssl-ca --no-use-system-ca, the CA options NODE_OPTIONS carries, so it does not start that way and no list decides anything"},
           {"runner", "", base::Fail(base::Error::New("it could not start")),
            "node could not be asked for its certificate lists: it could not start"},
           {"truncated", "", Output{"{", "", 0, true},
            "node answered with more than this program keeps, so the lists it sent are incomplete"},
           {"not JSON", "", Output{"v24.6.0\n", "", 0, false}, bad + "is not valid JSON at byte 1"},
           {"wrong kind", "", Output{R"({"lists":true})", "", 0, false},
            bad + R"(its member "lists" is a boolean, not an object)"},
           {"no version", "", Output{R"({"lists":null})", "", 0, false},
            bad + "a version or a certificate it points at is missing"},
           {"index outside", "",
            Output{R"({"node":"v24.6.0","lists":{"default":[2]},"pem":["A"]})", "", 0, false},
            bad + "a version or a certificate it points at is missing"},
       }) {
    Machine m;
    m.env.Options = c.options;
    // Set directly because a case may hold a failed run, which Answers cannot express.
    m.answers.insert_or_assign("/usr/bin/node", c.answer);
    TrustStore row = m.One();
    EXPECT_FALSE(row.TrustsPresentedChain.has_value()) << c.name;
    EXPECT_EQ(row.NotAssessed, c.want) << c.name;
  }
}

TEST(NodeProbe, ANodeThatReadsOpenSSLsStore) {
  const std::string base =
      "this node was built with NODE_OPENSSL_CERT_STORE to trust OpenSSL's default store rather than its own lists, the way distributions build it";
  struct Case {
    const char* name;
    std::string options;
    bool certStore, shared, certFile = false;
    std::string want;
  };
  // In the last case the build flag and the option both lead to OpenSSL's store, and the sentence
  // names the build. SSL_CERT_FILE is then the obstacle, though the node shares the system's
  // OpenSSL.
  for (const Case& c : std::vector<Case>{
           {"option", "--use-openssl-ca", false, false, false,
            "NODE_OPTIONS carries --use-openssl-ca, so node trusts OpenSSL's default store rather than the list it reports"},
           {"own OpenSSL", "", true, false, false,
            base + " - it carries an OpenSSL of its own rather than the distribution's, and which default file that one reads is not known"},
           {"SSL_CERT_FILE", "--use-bundled-ca --use-openssl-ca", true, true, true,
            base + " - SSL_CERT_FILE is set, and OpenSSL reads the file it names in place of its default one"},
       }) {
    Machine m;
    m.env.Options = c.options;
    m.env.CertFileSet = c.certFile;
    // The reported list holds the right root in every case, so an unset verdict shows that this
    // list was not used to decide.
    m.Answers(Answered("v24.6.0", {m.made.root.pem()}, R"({"default":[0],"system":[],"extra":[]})",
                       c.certStore, c.shared));
    TrustStore row = m.One();
    EXPECT_EQ(row.StoreForm, StoreForm::System) << c.name;
    EXPECT_FALSE(row.TrustsPresentedChain.has_value()) << c.name;
    EXPECT_EQ(row.NotAssessed, c.want) << c.name;
  }
  // --use-bundled-ca last: the node's own list decides after all.
  Machine bundled;
  bundled.env.Options = "--use-openssl-ca --use-bundled-ca";
  // Both build flags are true as well, so the last option outweighs the build and not just the
  // earlier option.
  bundled.Answers(Answered("v24.6.0", {bundled.made.root.pem()},
                           R"({"default":[0],"system":[],"extra":[]})", true, true));
  EXPECT_EQ(bundled.One().TrustsPresentedChain, std::optional<bool>(true));
  // A build reading its own system CA path is not followed.
  Machine own;
  own.Answers(Answered("v24.6.0", {}, "null", false, false, "/opt/ssl/certs"));
  EXPECT_EQ(own.One().NotAssessed,
            "this node was built to read its system certificates from /opt/ssl/certs, which this program does not follow");
}

// The deferral rests on several files agreeing: os-release names the distribution, the dpkg list
// shows that its package owns this node, and OpenSSL's default cert.pem resolves to the
// distribution's bundle. The row then points at the store named by the os-release ID.
TEST(NodeProbe, ADistributionsNodeDefersToThePlatformStore) {
  Machine m;
  m.fs.files["/etc/os-release"] = "ID=debian\n";
  m.fs.files["/var/lib/dpkg/info/nodejs.list"] = "/usr/bin/node\n";
  m.fs.files["/etc/ssl/certs/ca-certificates.crt"] = "bundle";
  m.links["/usr/lib/ssl/cert.pem"] = "/etc/ssl/certs/ca-certificates.crt";
  // The lists are null, so the deferral cannot come from them; it follows from the two build
  // flags.
  m.Answers(Answered("v18.19.0", {}, "null", true, true));
  TrustStore row = m.One();
  ASSERT_TRUE(row.DefersTo);
  EXPECT_EQ(row.DefersTo->Instance, "debian");
  EXPECT_EQ(row.StoreForm, StoreForm::System);
}

TEST(NodeProbe, WhetherThePlatformListWouldCloseTheChain) {
  struct Case {
    const char* version;
    std::string useSystemCA;
    std::string options;
    bool want;
  };
  // The platform list is offered as a remedy when the release reads NODE_USE_SYSTEM_CA and nothing
  // has turned it off. v23.11.0 fails the first condition although it is newer than v22.19.0; the
  // last two cases fail the second, one through the variable and one through the option.
  for (const Case& c : std::vector<Case>{
           {"v24.6.0", "", "", true},
           {"v22.19.0", "", "", true},
           {"v23.11.0", "", "", false},
           {"v24.6.0", "0", "", false},
           {"v24.6.0", "", "--no-use-system-ca", false},
       }) {
    Machine m;
    m.env.UseSystemCA = c.useSystemCA;
    m.env.Options = c.options;
    // The node's own list holds another root; the platform's holds ours.
    m.Answers(Answered(c.version, {m.other.pem(), m.made.root.pem()},
                       R"({"default":[0],"system":[1],"extra":[]})"));
    TrustStore row = m.One();
    EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(false)) << c.version;
    EXPECT_EQ(row.TrustFailure, TrustFailure::UnknownAuthority);
    // Two certificates are in the table but one is on the default list, so the count follows that
    // list.
    EXPECT_EQ(row.TrustAnchorCount, 1);
    EXPECT_EQ(row.PlatformListCloses, c.want) << c.version << " " << c.useSystemCA << c.options;
    // In the last case NODE_OPTIONS does carry a CA option, yet it is not named, because turning
    // the system list off selects nothing.
    EXPECT_EQ(row.SelectedBy,
              std::vector<std::string>{"PATH"});  // the system list is not in effect
  }
}

// The intermediate is part of the presented chain, yet holding it in the store does not close the
// chain. With no other certificate listed, the row has no anchor to judge by and gives a sentence
// instead of a verdict.
TEST(NodeProbe, OnlyASelfSignedCertificateEndsAChain) {
  Machine m;
  m.Answers(Answered("v24.6.0", {m.made.intermediate.pem()},
                     R"({"default":[0],"system":[],"extra":[]})"));
  EXPECT_EQ(m.One().NotAssessed,
            "the store holds no self-signed certificate this program could read, and only one of those ends a chain for this runtime");
}

TEST(NodeProbe, TheExtraFileAndTheSystemListInEffect) {
  Machine m;
  m.env.UseSystemCA = "1";
  m.env.ExtraCACerts = "/etc/extra.pem";
  // The text after the PEM block leaves the file without a final line break, which the row must
  // report as NoNewline.
  m.fs.files["/etc/extra.pem"] = m.made.root.pem() + "# no line break at the end";
  m.Answers(Answered("v24.6.0", {m.other.pem(), m.made.root.pem()},
                     R"({"default":[0,1],"system":[0],"extra":[1]})"));
  TrustStore row = m.One();
  EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(true));
  EXPECT_EQ(row.TrustAnchorCount, 2);
  // PATH comes first, then each variable that had a part in the list.
  EXPECT_EQ(row.SelectedBy,
            (std::vector<std::string>{"PATH", "NODE_USE_SYSTEM_CA", "NODE_EXTRA_CA_CERTS"}));
  EXPECT_EQ(row.FileEnd, FileEnd::NoNewline);
}

}  // namespace
}  // namespace vantrel::adapter::probe::node
