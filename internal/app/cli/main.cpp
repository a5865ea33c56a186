#include "internal/app/cli/main.hpp"

#include <signal.h>
#include <unistd.h>

#include "internal/adapter/file/stream.hpp"
#include "internal/adapter/pac/serve.hpp"
#include "internal/app/cli/environment.hpp"
#include "internal/app/cli/guarded.hpp"
#include "internal/app/cli/interrupt.hpp"
#include "internal/app/cli/version.hpp"
#include "internal/base/context.hpp"

namespace vantrel::app::cli {
namespace {

bool IsPACSandbox(const std::vector<std::string>& args) {
  return args.size() == 1 && args[0] == "--pac-sandbox";
}

// The PAC child: one request on standard input, its answer on standard
// output, and nothing else of the program.
int ServePACSandbox() {
  adapter::file::StreamPtr in = adapter::file::FdStream(0, "/dev/stdin");
  return adapter::pac::ServeConfined(*in, DescriptorWriter(1, "/dev/stdout"), kProgramVersion,
                                     [](int code) { ::_exit(code); });
}

}  // namespace

int MainCode(const std::vector<std::string>& args, const std::function<Environment()>& fill) {
  base::CancelScope root = base::WithCancel(base::Context::Background());
  SignalDefences defences(DescriptorWriter(2, "/dev/stderr"), root.Canceller());
  return Guarded(root.ctx(), args, fill()).Int();
}

int Main(int argc, char** argv) {
  OpenStandardDescriptors();
  // An output whose reader has gone, or a file past the size limit, is a
  // failed write with its exit code and its sentence, never death by signal.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (IsPACSandbox(args)) return ServePACSandbox();
  return MainCode(args);
}

}  // namespace vantrel::app::cli
