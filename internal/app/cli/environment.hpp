// The record of live operations: every platform fact and operation the
// command line may use, filled once at start and copied into each command.
// Nothing else in the command line touches the network, files, clock or
// console, so every step can run over a record filled otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/adapter/dns/nameservers.hpp"
#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/stream.hpp"
#include "internal/adapter/keys/key_terminal.hpp"
#include "internal/adapter/render/capability.hpp"
#include "internal/app/run/wire.hpp"
#include "internal/base/context.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/allowed/allowed.hpp"
#include "internal/core/handshake/handshake.hpp"
#include "internal/core/machine/machine.hpp"
#include "internal/core/proxy/proxy.hpp"
#include "internal/core/report/report.hpp"
#include "internal/core/resolve/resolve.hpp"
#include "internal/core/tcp/tcp.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::app::cli {

// Receives a whole text in one call.
using Writer = std::function<base::Error(std::string_view text)>;

// The allowed set of one diagnosis, shared with the ports bound to it: they
// read it as it grows between layers.
using AllowedSet = std::shared_ptr<core::allowed::Targets>;

// Standard input, or ErrNothingPiped beside it when it is a terminal.
struct StandardInput {
  adapter::file::StreamPtr reader;
  base::Error err;
};

struct Environment {
  Writer stdout{};
  Writer stderr{};
  std::function<adapter::render::Capability(bool noColorAsked)> capability{};
  base::Clock now{};
  core::report::Platform platform{};
  core::report::PrivilegeLevel privilege{};
  // Asked only when a layer needs it: the fallback reads the user database.
  std::function<std::string()> home{};  // empty when it cannot be found
  core::machine::Lookup lookupEnv{};
  std::function<base::Error(const std::string& path, std::string_view bytes)> writeFile{};
  std::function<adapter::file::Source(std::int64_t limit)> openFile{};
  std::function<StandardInput()> stdin{};
  // Standard input as a raw terminal whose reads end with the context, or
  // nullptr when it is not a terminal.
  std::function<adapter::keys::KeyTerminalPtr(const base::Context&)> keys{};
  // The operations below may be absent; the layer they feed then answers
  // for the missing one.
  std::function<base::Result<adapter::dns::Nameservers>()> nameservers{};
  std::function<std::vector<core::proxy::Lens>(const base::Context&)> systemProxy{};
  std::function<core::proxy::Evaluate(AllowedSet, std::vector<std::string> resolvers,
                                      std::string targetURL, std::string targetHost)>
      evaluateScript{};
  std::function<core::proxy::ChallengeAsk(AllowedSet, base::Duration perEndpoint)> challengeProxy{};
  std::function<std::map<std::string, core::trust::Probe>(bool addressed)> trustProbes{};
  std::function<base::Result<core::resolve::NameSources>()> sources{};
  std::function<core::resolve::Exchange(AllowedSet)> exchange{};
  std::function<core::tcp::Connect(AllowedSet)> connect{};
  std::function<core::resolve::SystemLookup(std::shared_ptr<const core::allowed::Targets>)>
      system{};
  std::function<core::handshake::Shake(AllowedSet)> shake{};
  std::function<std::optional<std::uint16_t>()> queryID{};
  // The layers' entry operations; the live record has the layers
  // themselves, a test may hand in one that waits on its context.
  run::Entries layers{};
};

// Writes everything to a descriptor, however many calls that takes. A
// reader that has gone is an error like any other (SIGPIPE is ignored).
Writer DescriptorWriter(int fd, std::string name);

// Every field as this build has it on this machine.
Environment LiveEnvironment();

// Two bytes of the cryptographic random source, high byte first.
std::optional<std::uint16_t> QueryID();

}  // namespace vantrel::app::cli
