/*
 * Finds the node programs on the PATH folders and judges, for one presented chain, whether each
 * would trust it. Every program gets one row: its CA options are read from NODE_OPTIONS, node is
 * started with them to report its build facts and lists, and the answer decides the route. That
 * route is OpenSSL's default store, a sentence saying why nothing can be decided, or a check of
 * the chain against node's default list. What goes wrong with a single node ends in its row, not
 * as an error of the probe.
 */
#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "internal/adapter/probe/defer.hpp"
#include "internal/adapter/probe/file_end.hpp"
#include "internal/adapter/probe/node/answer.hpp"
#include "internal/adapter/probe/node/node.hpp"
#include "internal/adapter/probe/node/options.hpp"
#include "internal/adapter/probe/node/script.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/adapter/probe/walk.hpp"
#include "internal/core/fanout/over.hpp"

namespace vantrel::adapter::probe::node {
namespace {

using core::report::TrustStore;

// Variables no node this probe starts may see: NODE_OPTIONS is passed on
// only as the CA options it carries, the others would make node write files
// or change what OpenSSL loads.
const std::vector<std::string> kWithheld = {"NODE_OPTIONS", "NODE_V8_COVERAGE",
                                            "NODE_REDIRECT_WARNINGS", "NODE_COMPILE_CACHE",
                                            "OPENSSL_CONF"};

// Shared by the rows of one run and only read by them. The Runner in ports already leaves out the
// variables of kWithheld.
struct Settings {
  Ports ports;
  Environment env;
};

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The answer, or the sentence why there is none.
std::expected<Answer, std::string> ask(const base::Context& ctx, const Runner& run,
                                       const std::string& node,
                                       const std::vector<std::string>& said) {
  // An empty Runner is turned into an ordinary failed result, so it takes the same way out as a
  // program that could not be started.
  auto out = run ? run(ctx, node, Arguments(said))
                 : base::Result<Output>(
                       base::Fail(base::Error::New("no way to start a program was supplied")));
  if (!out)
    return std::unexpected(
        fmt::format("node could not be asked for its certificate lists: {}", out.error()));
  // Tested before the answer is decoded, because JSON that was cut short would otherwise be
  // reported as malformed.
  if (out->Truncated)
    return std::unexpected(std::string(
        "node answered with more than this program keeps, so the lists it sent are incomplete"));
  // The case with CA options comes first, since there the options can be what stops node; the
  // plain sentence below is left for a start without them.
  if (out->ExitCode != 0 && !said.empty())
    return std::unexpected(fmt::format(
        "node exited with {} when started with {}, the CA options NODE_OPTIONS carries, so it does not start that way and no list decides anything",
        out->ExitCode, joined(said)));
  if (out->ExitCode != 0)
    return std::unexpected(
        fmt::format("node exited with {} when asked for its certificate lists", out->ExitCode));
  auto answer = Decode(out->Stdout);
  if (!answer)
    return std::unexpected(
        fmt::format("node's answer was not the JSON this program asked for: {}", answer.error()));
  // The lists hold indexes into the table of certificates, so an index that points at nothing has
  // to be caught before a bundle is built from them.
  if (!Consistent(*answer))
    return std::unexpected(std::string(
        "node's answer was not the JSON this program asked for: a version or a certificate it points at is missing"));
  return std::move(*answer);
}

// Whether node trusts OpenSSL's default store rather than its own lists:
// its build decides, and the last of --use-bundled-ca and --use-openssl-ca.
bool openSSLStore(const Answer& a, const std::vector<std::string>& said) {
  bool store = a.CertStore;
  // The order of the words matters: --use-openssl-ca followed by --use-bundled-ca ends false
  // whatever the build says. Other words, the --no- forms among them, change nothing.
  for (const std::string& s : said) {
    if (s == "--use-bundled-ca") store = false;
    if (s == "--use-openssl-ca") store = true;
  }
  return store;
}

// Why OpenSSL's default file is not what this node reads; empty when it is.
std::string notTheDefaultFile(const Answer& a, const Environment& env) {
  // The first reason that applies is the only one given, so the order of these tests decides which
  // sentence the row shows.
  if (!a.SharedOpenSSL)
    return "it carries an OpenSSL of its own rather than the distribution's, and which default file that one reads is not known";
  if (env.CertFileSet)
    return "SSL_CERT_FILE is set, and OpenSSL reads the file it names in place of its default one";
  if (env.CertDirSet)
    return "SSL_CERT_DIR is set, and OpenSSL looks in the directories it names in place of its default one";
  if (!env.ExtraCACerts.empty())
    return "NODE_EXTRA_CA_CERTS adds the certificates of another file to that store";
  return "";
}

void judgedByOpenSSL(const base::Context& ctx, TrustStore& row, const Settings& s,
                     const Answer& a) {
  row.StoreForm = core::report::StoreForm::System;
  // The caller comes here only when openSSLStore was true, so a build without the define must have
  // been switched over by --use-openssl-ca.
  if (!a.CertStore) {
    Undetermined(row,
                 "NODE_OPTIONS carries --use-openssl-ca, so node trusts OpenSSL's default store rather than the list it reports");
    return;
  }
  const std::string base =
      "this node was built with NODE_OPENSSL_CERT_STORE to trust OpenSSL's default store rather than its own lists, the way distributions build it";
  if (std::string why = notTheDefaultFile(a, s.env); !why.empty()) {
    Undetermined(row, base + " - " + why);
  } else if (s.env.Platform == "linux") {
    // Only on Linux, and only with OpenSSL's default file in use, is the question handed on to the
    // platform; the other branches leave the row undetermined.
    DeferToThePlatform(ctx, row, s.ports, OpenSSLBuilds(), row.Instance, "nodejs", base);
  } else {
    Undetermined(row, base);
  }
}

// An empty result is the caller's leave to use a.Lists, which is known to be present from then on.
std::string unjudged(const Answer& a) {
  if (!a.SystemCAPath.empty())
    return fmt::format(
        "this node was built to read its system certificates from {}, which this program does not follow",
        a.SystemCAPath);
  if (!a.Lists)
    return fmt::format(
        "node {} has no tls.getCACertificates, which arrived in v22.15.0 and v23.10.0, so the list it trusts cannot be read",
        a.Node);
  return "";
}

std::vector<std::string> selectedBy(const Answer& a, const std::map<std::string, bool>& flags,
                                    const Environment& env) {
  std::vector<std::string> by{"PATH"};
  const Lists& l = *a.Lists;
  // The system list counts as in effect when all its indexes are in the default list: system {4,
  // 7} is in effect with default {0, 4, 7}, but not with {0, 4}. An empty system list would pass
  // as well, hence the extra test below.
  const bool systemInEffect = std::all_of(l.System.begin(), l.System.end(), [&](std::int64_t i) {
    return std::find(l.Default.begin(), l.Default.end(), i) != l.Default.end();
  });
  // The option is named before the variable when both ask for the system list. If neither does, no
  // source is added for it.
  if (!l.System.empty() && systemInEffect) {
    if (auto f = flags.find("use-system-ca"); f != flags.end() && f->second) {
      by.emplace_back("NODE_OPTIONS");
    } else if (env.UseSystemCA == "1") {
      by.emplace_back("NODE_USE_SYSTEM_CA");
    }
  }
  if (!l.Extra.empty()) by.emplace_back("NODE_EXTRA_CA_CERTS");
  return by;
}

// Whether asking node for the platform's list, as the fix would, closes the
// chain this node refuses.
bool systemListCloses(const Answer& a, const std::map<std::string, bool>& flags,
                      const Environment& env, const core::trust::Chain& chain, base::Instant now) {
  // Any mention of the option, the --no- form too, or any value of the variable means the choice
  // was already made, so the answer is no.
  if (flags.contains("use-system-ca") || !env.UseSystemCA.empty()) return false;
  if (!KnowsUseSystemCA(a.Node)) return false;
  // Default and system certificates are tried together, since the platform's list would be added
  // to the default one. The check fills a scratch row to leave the verdict in the real row
  // untouched.
  std::vector<std::int64_t> both = a.Lists->Default;
  both.insert(both.end(), a.Lists->System.begin(), a.Lists->System.end());
  TrustStore scratch;
  scratch.Runtime = "node";
  VerifySelfSignedAnchors(scratch, Bundle(a, both), chain, now);
  // A result that was never set compares unequal to true, so an undecided check counts as not
  // closing the chain.
  return scratch.TrustsPresentedChain == std::optional<bool>(true);
}

TrustStore storeFor(const base::Context& ctx, const Settings& s, const std::string& node,
                    const core::trust::Chain& chain, const base::Clock& now) {
  TrustStore row;
  row.Runtime = "node";
  row.Instance = node;
  row.SelectedBy = std::vector<std::string>{"PATH"};
  row.StoreForm = core::report::StoreForm::Builtin;
  // Splitting comes before node is started: text that cannot be split ends the row without running
  // anything.
  auto words = SplitOptions(s.env.Options);
  if (!words) {
    Undetermined(row,
                 fmt::format("{}, which Node refuses to start with, so no list decides anything",
                             words.error()));
    return row;
  }
  const std::vector<std::string> said = Mentions(*words);
  const std::map<std::string, bool> flags = FlagsIn(said);
  auto answer = ask(ctx, s.ports.Run, node, said);
  if (!answer) {
    Undetermined(row, answer.error());
    return row;
  }
  // This comes before the test for lists, so a node too old to report them can still be judged
  // when it uses OpenSSL's store. A build with its own system path skips it and gets its sentence
  // from unjudged.
  if (answer->SystemCAPath.empty() && openSSLStore(*answer, said)) {
    judgedByOpenSSL(ctx, row, s, *answer);
    return row;
  }
  if (std::string why = unjudged(*answer); !why.empty()) {
    Undetermined(row, why);
    return row;
  }
  // One instant serves both checks, so a certificate that expires between them cannot make the two
  // verdicts disagree.
  const base::Instant at = now();
  VerifySelfSignedAnchors(row, Bundle(*answer, answer->Lists->Default), chain, at);
  if (!answer->Lists->Extra.empty()) row.FileEnd = ReadEndOf(s.ports.Source, s.env.ExtraCACerts);
  row.SelectedBy = selectedBy(*answer, flags, s.env);
  // The second check runs only for a chain refused for an unknown authority, as more roots would
  // not mend another kind of refusal.
  row.PlatformListCloses = row.Refused() &&
                           row.TrustFailure == core::report::TrustFailure::UnknownAuthority &&
                           systemListCloses(*answer, flags, s.env, chain, at);
  return row;
}

}  // namespace

// The returned function owns its copies of the arguments and can be called again; the folders are
// searched anew on each call.
core::trust::Probe Probe(file::Source source, file::Resolve resolve, RunnerWithout without,
                         std::vector<std::string> pathDirs, Environment env, base::Clock now) {
  return [source = std::move(source), resolve = std::move(resolve), without = std::move(without),
          pathDirs = std::move(pathDirs), env = std::move(env), now = std::move(now)](
             const base::Context& ctx,
             const core::trust::Chain& chain) -> base::Result<std::vector<TrustStore>> {
    const std::vector<std::string> nodes = Binaries(source, resolve, pathDirs, {"node"});
    // Rows are sized beforehand so that each task writes only its own slot, without a lock, and
    // the rows keep the order in which the programs were found.
    std::vector<TrustStore> rows(nodes.size());
    if (nodes.empty()) return rows;
    const Settings s{Ports{source, resolve, without ? without(kWithheld) : Runner{}}, env};
    base::Error err = core::fanout::Over(static_cast<int>(nodes.size()), [&](int i) {
      rows[static_cast<std::size_t>(i)] =
          storeFor(ctx, s, nodes[static_cast<std::size_t>(i)], chain, now);
    });
    if (err) return base::Fail(err);
    return rows;
  };
}

}  // namespace vantrel::adapter::probe::node
