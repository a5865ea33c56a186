// Layer L2: which proxy, if any, a program on this machine would use for the
// target, and whether that proxy wants credentials. The run calls Read, then
// Ask, then Challenge, handing each result to the next. Every live operation
// comes in through Input; an absent one makes the layer answer for it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/core/pac/result.hpp"
#include "internal/core/proxy/lens.hpp"
#include "internal/core/proxy/rule.hpp"
#include "internal/core/proxy/vocabulary.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/status/status.hpp"

namespace vantrel::core::proxy {

// What fetching and evaluating one PAC script gave.
struct ScriptAnswer {
  bool Fetched = false;
  std::string Detail{};  // why not, when not fetched
  pac::Result Result{};
};

// Fetches one PAC script and evaluates it for the target.
using Evaluate =
    std::function<ScriptAnswer(const base::Context& ctx, const std::string& scriptURL)>;

struct ChallengeRequest {
  std::string Endpoint{};  // the address to connect to
  proxy::Query Query{};
  std::string Authority{};  // the target's host and port the request names
};

struct ChallengeAnswer {
  bool Asked = false;    // a request was sent and an HTTP response read
  std::string Detail{};  // why not, when not asked
  std::int64_t Status = 0;
  std::vector<report::ProxyAuthScheme> Schemes{};  // in header order
  proxy::Unreached Unreached{};
};

// Asks one proxy whether it wants credentials; never sends any.
using ChallengeAsk =
    std::function<ChallengeAnswer(const base::Context& ctx, const ChallengeRequest& request)>;

struct Input {
  // Reads every place: the environment's lens first, then the system stacks'.
  std::function<std::vector<Lens>(const base::Context& ctx)> Lenses;
  proxy::Target Target{};
  proxy::Evaluate Evaluate{};
  std::string ScriptURL{};  // --pac-url; empty when not given
  ChallengeAsk Challenge{};
};

// One PAC script to ask, named by the command line or by a lens.
struct script {
  std::string url{};  // user information removed
  std::vector<std::string> namedBy{};
  bool carried = false;   // some naming carried user information
  ScriptAnswer answer{};  // filled by Ask
};

struct Reading {
  // The URL of every script to ask; the run authorises exactly these.
  std::vector<std::string> Scripts{};

  // Carried from Read to Ask; for this package only.
  std::vector<Lens> lenses{};
  std::vector<script> scripts{};
  std::string failure{};  // set only when lenses is empty
};

// One proxy to ask.
struct Endpoint {
  std::string Address{};  // host:port ([v6]:port), or the entry as written when not asked
  proxy::Query Query{};
  std::string Authority{};  // empty when it could not be formed
  std::vector<std::string> NamedBy{};
  bool CarriedCredentials = false;
  std::string Skip{};  // why it is not asked; empty when it is
};

struct Result {
  status::Status Status{};
  status::Reason Reason{};
  std::string Detail{};
  report::OptionalList<report::Finding> Findings{};
  std::vector<Endpoint> Endpoints{};

  // The Address of every endpoint to be asked (empty Skip), in order.
  std::vector<std::string> Dialable() const;
};

// The three steps of the layer; none of them fails, every obstacle becomes a
// status and a sentence. Defined with the layer.
Reading Read(const base::Context& ctx, const Input& in);
Result Ask(const base::Context& ctx, const Input& in, Reading reading);
Result Challenge(const base::Context& ctx, const Input& in, Result asked);

}  // namespace vantrel::core::proxy
