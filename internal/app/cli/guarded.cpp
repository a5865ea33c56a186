/*
 * Turns an exception that escapes Execute into the runtime exit code, after one line on standard
 * error.
 */
#include "internal/app/cli/guarded.hpp"

#include <fmt/format.h>

#include <exception>

#include "internal/app/cli/complain.hpp"
#include "internal/app/cli/execute.hpp"
#include "internal/app/cli/fault.hpp"

namespace vantrel::app::cli {
namespace {

core::exitcode::Code InternalFailure(const Environment& env, std::string_view what) {
  SayOnStandardError(env, fmt::format("internal failure, no report was produced: {}", what));
  return core::exitcode::Code::Runtime;
}

}  // namespace

core::exitcode::Code Guarded(const base::Context& ctx, const std::vector<std::string>& args,
                             const Environment& env) {
  try {
    // Execute gets its own copy of the record, so the handlers below still report through the
    // caller's env, whatever the command did to its own.
    return Execute(ctx, args, Environment(env));
  } catch (const std::exception& failure) {
    return InternalFailure(env, failure.what());
  } catch (...) {
    return InternalFailure(env, "a failure that carried no description");
  }
}

}  // namespace vantrel::app::cli
