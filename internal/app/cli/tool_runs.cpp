#include "internal/app/cli/tool_runs.hpp"

#include "internal/tool/cert/cert.hpp"
#include "internal/tool/csr/csr.hpp"
#include "internal/tool/jwt/jwt.hpp"
#include "internal/tool/noproxy/noproxy.hpp"

namespace vantrel::app::cli {

const ToolRuns& Runs() {
  static const ToolRuns runs{
      {"cert",
       [](const ToolInputs& in, const base::Instant& now) {
         return tool::cert::Decode(in.at("certificates"), now);
       }},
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
