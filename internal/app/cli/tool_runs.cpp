#include "internal/app/cli/tool_runs.hpp"

#include "internal/tool/csr/csr.hpp"
#include "internal/tool/jwt/jwt.hpp"
#include "internal/tool/noproxy/noproxy.hpp"

namespace vantrel::app::cli {
namespace {

// A tool whose row is still waiting for it says so as a failure of the
// tool, not as something wrong with the input.
base::Result<tool::spec::Outcome> notYet(const ToolInputs&, const base::Instant&) {
  return base::Fail(base::Error::New("this build does not have it yet"));
}

}  // namespace

const ToolRuns& Runs() {
  static const ToolRuns runs{
      {"cert", notYet},
      {"csr", [](const ToolInputs& in, const base::Instant&) { return tool::csr::Decode(in.at("csr")); }},
      {"jwt", [](const ToolInputs& in,
                 const base::Instant& now) { return tool::jwt::Decode(in.at("token"), now); }},
      {"noproxy",
       [](const ToolInputs& in, const base::Instant&) {
         return tool::noproxy::Ask(in.at("list"), in.at("address"));
       }},
  };
  return runs;
}

}  // namespace vantrel::app::cli
