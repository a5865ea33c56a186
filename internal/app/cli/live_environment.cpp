/*
 * Fills the Environment record with the real system: descriptors, clock, process environment,
 * files, name lookup, network and trust probes. Most fields are functions that touch the system
 * only when the run calls them, while the privilege level is read once as the record is built.
 * Network fields take the allowed set when called and build their guarded function from it.
 * Failures come back as errors or empty values for the caller to handle.
 */
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "internal/adapter/dial/guard.hpp"
#include "internal/adapter/dns/enumerate.hpp"
#include "internal/adapter/dns/exchange.hpp"
#include "internal/adapter/dns/system.hpp"
#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/file/live.hpp"
#include "internal/adapter/handshake/handshake.hpp"
#include "internal/adapter/output/write_file.hpp"
#include "internal/adapter/privilege/level.hpp"
#include "internal/adapter/probe/runner.hpp"
#include "internal/adapter/proxyconf/proxyconf.hpp"
#include "internal/adapter/proxyauth/proxyauth.hpp"
#include "internal/adapter/tcp/tcp.hpp"
#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/fault.hpp"
#include "internal/app/cli/pac_evaluation.hpp"
#include "internal/app/cli/trust_probes.hpp"
#include "internal/app/cli/version.hpp"

namespace vantrel::app::cli {
namespace {

// The resolver lists are read under this cap.
constexpr std::int64_t kResolverListLimit = 1 << 20;
// Blocking lists make hosts files of several megabytes.
constexpr std::int64_t kHostsFileLimit = 16 << 20;

// An unset variable gives nullopt and one set to nothing gives an empty string, so callers can
// tell them apart. The value is copied because getenv's pointer may not survive a later change to
// the environment.
std::optional<std::string> LookupProcessEnv(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// An empty HOME counts as unset, and the effective user's password entry is asked instead. Gives
// an empty string when that fails too.
std::string HomeDirectory() {
  if (auto home = LookupProcessEnv("HOME"); home && !home->empty()) return *home;
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // getpwuid_r returns 0 even when the user has no entry, so `found` has to be checked as well.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr) {
    return "";
  }
  // pw_dir points into `buffer`; the conversion to a string copies it before the buffer goes.
  return found->pw_dir;
}

// A copy of descriptor 0, so that closing the reader leaves standard input
// open. A terminal (or the null device) has nothing piped into it.
StandardInput LiveStandardInput() {
  StandardInput in;
  struct stat st {};
  // Only marks the input: the reader is still opened below, so a caller that wants to read a
  // terminal can do so despite the error.
  if (::fstat(0, &st) == 0 && S_ISCHR(st.st_mode)) in.err = ErrNothingPiped;
  int copy = ::dup(0);
  if (copy < 0) {
    in.err = base::Errorf("reading standard input: {}", adapter::file::ErrnoText(errno));
    return in;
  }
  in.reader = adapter::file::FdStream(copy, "/dev/stdin");
  return in;
}

}  // namespace

// The writer does not own `fd` and never closes it, so the descriptor must stay open as long as
// the writer is used.
Writer DescriptorWriter(int fd, std::string name) {
  return [fd, name](std::string_view text) -> base::Error {
    while (!text.empty()) {
      ssize_t n = ::write(fd, text.data(), text.size());
      if (n < 0) {
        // An interrupted call wrote nothing, so the same text is tried again.
        if (errno == EINTR) continue;
        return base::Errorf("write {}: {}", name, adapter::file::ErrnoText(errno));
      }
      // write may take only part: if it takes 4 of 10 bytes, the next round sends the other 6.
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
  };
}

// Gives a random 16-bit identifier, or nullopt when the system supplies no randomness.
std::optional<std::uint16_t> QueryID() {
  unsigned char bytes[2] = {0, 0};
  ssize_t got = -1;
  do {
    got = ::getrandom(bytes, sizeof bytes, 0);
  } while (got < 0 && errno == EINTR);
  // Never a made-up identifier: the query is not sent instead.
  if (got != static_cast<ssize_t>(sizeof bytes)) return std::nullopt;
  // The first byte is the high one: 0x12 and 0x34 give 0x1234.
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// Some fields capture copies of earlier ones, so the order of assignment matters: openFile must be
// set before nameservers and system, and lookupEnv before systemProxy. Replacing openFile in the
// finished record does not change the readers those fields already hold.
Environment LiveEnvironment() {
  Environment env;
  env.stdout = DescriptorWriter(1, "/dev/stdout");
  env.stderr = DescriptorWriter(2, "/dev/stderr");
  // The capability is that of descriptor 1, so colour follows where the report goes, not where
  // errors go.
  env.capability = [](bool noColorAsked) {
    return adapter::render::DetectCapability(
        adapter::render::TerminalAt(1),
        [](const std::string& name) { return LookupProcessEnv(name); }, noColorAsked);
  };
  env.now = base::SystemNow;
  env.platform = core::report::Platform{kOS, kArch, core::report::Tristate::Undetermined};
  env.privilege = adapter::privilege::Level();
  env.home = HomeDirectory;
  env.lookupEnv = LookupProcessEnv;
  env.writeFile = adapter::output::WriteFile;
  // The size limit is chosen per use: the resolver lists and the hosts file below pass different
  // caps.
  env.openFile = [](std::int64_t limit) {
    return adapter::file::Guarded(adapter::file::LiveSource, adapter::file::LiveResolve, limit, {});
  };
  env.stdin = LiveStandardInput;
  env.keys = adapter::keys::Raw;
  // This platform declares no order of name sources.
  env.sources = []() -> base::Result<core::resolve::NameSources> {
    return core::resolve::NameSources{};
  };
  env.queryID = QueryID;
  env.nameservers = [open = env.openFile] { return adapter::dns::Enumerate(open(kResolverListLimit)); };
  env.exchange = [](AllowedSet allowed) {
    return adapter::dns::GuardedExchange(std::move(allowed));
  };
  // glibc sends its own queries, which no permission check can see, so the
  // system view has no use for the allowed set.
  env.system = [open = env.openFile](std::shared_ptr<const core::allowed::Targets>) {
    return adapter::dns::System(open(kHostsFileLimit));
  };
  env.connect = [](AllowedSet allowed) { return adapter::tcp::Connect(adapter::dial::Permission(allowed)); };
  env.shake = [](AllowedSet allowed) { return adapter::handshake::Shake(adapter::dial::Permission(allowed)); };
  env.evaluateScript = EvaluateScript;
  env.systemProxy = [lookup = env.lookupEnv](const base::Context& ctx) {
    namespace proxyconf = adapter::proxyconf;
    return proxyconf::Read(ctx, proxyconf::LivePorts(proxyconf::CommandOf(adapter::probe::Run), lookup));
  };
  env.challengeProxy = [](AllowedSet allowed, base::Duration perProxy) {
    return adapter::proxyauth::Ask(adapter::dial::Permission(allowed), perProxy);
  };
  // The home folder is looked up when the probes are asked for, not when the record is built.
  env.trustProbes = [](bool addressed) { return LiveTrustProbes(addressed, HomeDirectory()); };
  return env;
}

}  // namespace vantrel::app::cli
