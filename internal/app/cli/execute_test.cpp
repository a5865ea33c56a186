#include "internal/app/cli/execute.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "internal/app/cli/fake_environment_for_test.hpp"
#include "internal/app/cli/guarded.hpp"

namespace vantrel::app::cli {
namespace {

using core::exitcode::Code;

struct Fixture : ::testing::Test {
  Captured captured;
  Environment env = FakeEnvironment(captured);
  base::Context ctx = base::Context::Background();

  Code Run(const std::vector<std::string>& args) { return Guarded(ctx, args, env); }
};

using Diagnosis = Fixture;

TEST_F(Diagnosis, WritesTheReportToStandardOutputWithTheVerdictsCode) {
  Code code = Run({"https://example.com", "--no-color"});
  EXPECT_EQ(captured.err, "");
  EXPECT_NE(captured.out, "");
  EXPECT_EQ(code, Code::Inconclusive);
  EXPECT_TRUE(captured.files.empty());
}

TEST_F(Diagnosis, AReportForAFileHasNoColourAndIsAnnounced) {
  Code code = Run({"--out", "r.txt", "https://example.com"});
  EXPECT_EQ(code, Code::Inconclusive);
  EXPECT_EQ(captured.out, "");
  ASSERT_EQ(captured.files.count("r.txt"), 1u);
  const std::string& page = captured.files["r.txt"];
  EXPECT_EQ(page.find('\x1b'), std::string::npos);
  EXPECT_EQ(captured.err,
            "vantrel: report written to r.txt, " + std::to_string(page.size()) + " bytes\n");
}

TEST_F(Diagnosis, AFailedDeliveryIsAnIOFault) {
  captured.stdoutFailure = base::Error::New("write /dev/stdout: broken pipe");
  EXPECT_EQ(Run({"https://example.com"}), Code::IO);
  EXPECT_EQ(captured.err,
            "vantrel: the report could not be written to standard output: write /dev/stdout: "
            "broken pipe\n");

  captured = Captured{};
  captured.fileFailure = base::Error::New("r.txt is a folder");
  EXPECT_EQ(Run({"--out=r.txt", "https://example.com"}), Code::IO);
  EXPECT_EQ(captured.err, "vantrel: r.txt is a folder\n");
}

// A path or an error from outside reaches standard error masked, and then
// with its control characters escaped, line by line.
TEST_F(Diagnosis, OutsideTextOnStandardErrorIsMaskedThenEscaped) {
  EXPECT_EQ(Run({"--out", "r\x1b[2J.txt", "https://example.com"}), Code::Inconclusive);
  EXPECT_TRUE(captured.err.starts_with("vantrel: report written to r\\u001b[2J.txt, ")) << captured.err;

  captured = Captured{};
  captured.fileFailure =
      base::Error::New("writing https:/u:secret@x/r\x1b]52;c;x\x07: gone\nsecond line\r");
  EXPECT_EQ(Run({"--out=r.txt", "https://example.com"}), Code::IO);
  EXPECT_EQ(captured.err,
            "vantrel: writing https:/[redacted]@x/r\\u001b]52;c;x\\u0007: gone\nsecond line\\u000d\n");
}

TEST_F(Diagnosis, AnInterruptedRunPrintsNoReport) {
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  scope.Cancel();
  ctx = scope.ctx();
  EXPECT_EQ(Run({"https://example.com"}), Code::Interrupted);
  EXPECT_EQ(captured.out, "");
  EXPECT_EQ(captured.err, "vantrel: interrupted before the run finished\n");
}

TEST_F(Diagnosis, RefusalsAreMaskedForCredentials) {
  EXPECT_EQ(Run({"ftp://user:secret@example.com/"}), Code::Usage);
  EXPECT_EQ(captured.err,
            "vantrel: \"ftp://[redacted]@example.com/\" uses the ftp scheme, and vantrel "
            "diagnoses only http:// and https:// addresses. Give one like https://example.com\n");
  EXPECT_EQ(captured.out, "");
}

TEST_F(Diagnosis, AnInternalFailureIsExitCodeOneWithAMaskedMessage) {
  env.layers.Context = [](const core::machine::Lookup&) -> core::machine::Result {
    throw std::out_of_range("index 7 of http://user:secret@proxy.example:3128");
  };
  EXPECT_EQ(Run({"https://example.com"}), Code::Runtime);
  EXPECT_EQ(captured.err,
            "vantrel: internal failure, no report was produced: index 7 of "
            "http://[redacted]@proxy.example:3128\n");
  EXPECT_EQ(captured.out, "");
}

TEST_F(Diagnosis, EachLayerIsGivenTheTargetAndTheProbeBudget) {
  core::resolve::Input resolution;
  core::proxy::Input proxy;
  core::tcp::Input reach;
  core::handshake::Input handshake;
  core::trust::Input trust;
  std::optional<base::Duration> reachLimit;
  env.layers.Resolution = [&](const base::Context&, const core::resolve::Input& in) {
    resolution = in;
    return core::resolve::Result{core::status::Status::Unknown, core::status::Reason::ProbeError,
                                 "fake", std::nullopt, std::nullopt};
  };
  env.layers.ProxyRead = [&](const base::Context&, const core::proxy::Input& in) {
    proxy = in;
    return core::proxy::Reading{};
  };
  env.layers.ProxyAsk = [&](const base::Context&, const core::proxy::Input&, core::proxy::Reading) {
    return core::proxy::Result{core::status::Status::Unknown, core::status::Reason::ProbeError,
                               "fake"};
  };
  env.layers.Reach = [&](const base::Context& c, const core::tcp::Input& in) {
    reach = in;
    reachLimit = c.Remaining();
    return core::tcp::Result{core::status::Status::Unknown, core::status::Reason::ProbeError,
                             "fake"};
  };
  env.layers.Handshake = [&](const base::Context&, const core::handshake::Input& in) {
    handshake = in;
    return core::handshake::Result{core::status::Status::Unknown, core::status::Reason::ProbeError,
                                   "fake"};
  };
  env.layers.Trust = [&](const base::Context&, const core::trust::Input& in) {
    trust = in;
    return core::trust::Result{core::status::Status::Unknown, core::status::Reason::ProbeError,
                               "fake"};
  };

  Run({"http://BÜCHER.example:8080/p?q=1", "--probe-timeout", "2.5", "--pac-url",
       "http://wpad.example/proxy.pac"});

  EXPECT_EQ(resolution.Name, "xn--bcher-kva.example");
  EXPECT_EQ(resolution.PerQuery, std::chrono::milliseconds(2500));
  EXPECT_EQ(resolution.ResolversError.Message(),
            "this build has no way to enumerate the resolvers this machine uses");
  EXPECT_FALSE(resolution.Exchange);
  EXPECT_FALSE(resolution.System);
  ASSERT_TRUE(resolution.QueryID);
  EXPECT_EQ(resolution.QueryID(), 0x1234);

  EXPECT_EQ(proxy.Target.Scheme, "http");
  EXPECT_EQ(proxy.Target.Host, "xn--bcher-kva.example");
  EXPECT_EQ(proxy.Target.Port, "8080");
  EXPECT_EQ(proxy.ScriptURL, "http://wpad.example/proxy.pac");
  EXPECT_FALSE(proxy.Evaluate);
  EXPECT_FALSE(proxy.Challenge);

  EXPECT_EQ(reach.Port, 8080);
  EXPECT_EQ(reach.PerAddress, std::chrono::milliseconds(2500));
  EXPECT_FALSE(reach.Connect);
  ASSERT_TRUE(reachLimit.has_value());
  EXPECT_LE(*reachLimit, std::chrono::milliseconds(2500));

  EXPECT_EQ(handshake.ServerName, "xn--bcher-kva.example");
  EXPECT_TRUE(handshake.Plaintext);

  // No trust probes in this build: the layer gets an empty record.
  EXPECT_TRUE(trust.Probes.empty());
  EXPECT_EQ(trust.Machine.OS, "");
}

TEST_F(Diagnosis, TheShownTargetIsMaskedAndNoted) {
  Code code = Run({"--format", "json", "https://user:pw@example.com/secret/path?token=abc"});
  EXPECT_EQ(code, Code::Inconclusive);
  EXPECT_EQ(captured.out.find("pw"), std::string::npos);
  EXPECT_EQ(captured.out.find("abc"), std::string::npos);
  EXPECT_NE(captured.out.find("https://[redacted]@example.com/[redacted]?token=[redacted]"),
            std::string::npos);
  EXPECT_NE(captured.out.find("run.target"), std::string::npos);
}

TEST_F(Diagnosis, TheWordToolRunsTheToolFrontRatherThanReadingAURL) {
  EXPECT_EQ(Run({"tool"}), Code::OK);
  EXPECT_TRUE(captured.out.starts_with("vantrel tool - small tools")) << captured.out;
  EXPECT_EQ(captured.err, "");
}

using Meta = Fixture;

TEST_F(Meta, HelpVersionAndLicenceAreAnsweredWithZero) {
  EXPECT_EQ(Run({"--help"}), Code::OK);
  EXPECT_NE(captured.out, "");
  std::string help = captured.out;
  captured.out.clear();
  EXPECT_EQ(Run({"-h", "--format", "nonsense"}), Code::OK);
  EXPECT_EQ(captured.out, help);
  captured.out.clear();
  EXPECT_EQ(Run({"--version"}), Code::OK);
  EXPECT_NE(captured.out.find("vantrel: 0.3.0\n"), std::string::npos);
  captured.out.clear();
  EXPECT_EQ(Run({"--license"}), Code::OK);
  EXPECT_NE(captured.out, "");
  EXPECT_EQ(captured.err, "");
}

}  // namespace
}  // namespace vantrel::app::cli
