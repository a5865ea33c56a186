#include "internal/adapter/pac/serve.hpp"

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "internal/adapter/pac/confine.hpp"
#include "internal/adapter/pac/sandbox.hpp"
#include "internal/adapter/pac/watchdog.hpp"

namespace vantrel::adapter::pac {

const base::Error errParentGone =
    base::Error::New("the run that asked for this evaluation stopped answering");

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

int Refusing(const Writer& out, std::string sentence) {
  ChildLine line;
  line.refused = std::move(sentence);
  // The parent sees a failed write as a missing answer.
  (void)WriteLine(out, line);
  return ExitRefused;
}

// The Resolve port of the child: one round trip to the parent per name.
class ParentLookups {
 public:
  ParentLookups(LineReader& in, const Writer& out) : in_(in), out_(out) {}

  base::Result<std::vector<std::string>> Ask(std::string_view name) {
    if (gone_) return base::Fail(errParentGone);
    ChildLine line;
    line.lookup = std::string(name);
    base::Result<LookupAnswer> answer = base::Fail(errParentGone);
    if (!WriteLine(out_, line)) {
      base::Result<std::string> text = in_.ReadLine(answerLimit);
      if (text) answer = DecodeLookupAnswer(*text);
    }
    if (!answer) {
      gone_ = true;
      return base::Fail(errParentGone);
    }
    if (!answer->failure.empty()) return base::Fail(base::Error::New(answer->failure));
    return std::move(answer->addresses);
  }

 private:
  LineReader& in_;
  const Writer& out_;
  bool gone_ = false;
};

base::Instant FromUnixNanos(std::int64_t ns) {
  constexpr std::int64_t kBillion = 1000000000;
  std::int64_t seconds = ns / kBillion, rest = ns % kBillion;
  if (rest < 0) {
    --seconds;
    rest += kBillion;
  }
  return base::Instant::FromUnix(seconds, static_cast<std::int32_t>(rest));
}

Sandbox SandboxOf(const Request& r, ParentLookups& parent) {
  Sandbox s;
  s.Budget = base::Duration(r.budget_ns);
  s.Ceiling = r.ceiling;
  s.MaxSource = r.max_source;
  s.MaxStack = r.max_stack;
  s.MaxLookups = r.max_lookups;
  s.MaxAnswer = r.max_answer;
  s.MaxDirectives = r.max_directives;
  if (r.resolver) s.Ports.Resolve = [&parent](std::string_view name) { return parent.Ask(name); };
  if (r.clock) {
    s.Ports.Now = [at = FromUnixNanos(r.now_unix_ns)] { return at; };
  }
  return s;
}

base::Duration HardTime(std::int64_t budget_ns) {
  const std::int64_t grace = childGrace.count();
  if (budget_ns > std::numeric_limits<std::int64_t>::max() - grace) return base::Duration::max();
  return base::Duration(std::max<std::int64_t>(budget_ns, 0) + grace);
}

// What no script may pass whatever the watchdog sees: data above the hard
// memory limit (thread stacks count here), processor time above the hard
// time limit, and any core dump.
void LimitProcess(std::uint64_t hard_memory, base::Duration hard_time) {
  const auto set = [](int resource, rlim_t value) {
    const struct rlimit lim{value, value};
    (void)::setrlimit(resource, &lim);
  };
  constexpr std::uint64_t kStacks = 64ull << 20;
  set(RLIMIT_DATA, hard_memory > kMax - kStacks ? RLIM_INFINITY : hard_memory + kStacks);
  struct rusage used {};
  ::getrusage(RUSAGE_SELF, &used);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(hard_time).count();
  if (seconds < std::numeric_limits<std::int32_t>::max()) {
    set(RLIMIT_CPU, static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec + seconds + 2));
  }
  set(RLIMIT_CORE, 0);
}

}  // namespace

std::uint64_t HardLimit(std::uint64_t ceiling) {
  return ceiling > kMax / hardCeilings ? kMax : ceiling * hardCeilings;
}

int Serve(file::Stream& in, const Writer& out, std::string_view program,
          const std::function<void(int)>& exit) {
  LineReader reader(in);
  base::Result<std::string> line = reader.ReadLine(requestLimit);
  if (!line) {
    return Refusing(out, fmt::format("the process running PAC files could not read what it was asked: {}",
                                     line.error()));
  }
  base::Result<Request> request = DecodeRequest(*line);
  if (!request) return Refusing(out, "the process running PAC files was asked something it cannot read");
  if (request->protocol != protocolVersion || request->program != program) {
    return Refusing(
        out,
        fmt::format(
            "the program file is vantrel {} and the run that started it is vantrel {}, so the file was replaced while the run was going",
            program, request->program));
  }
  ParentLookups parent(reader, out);
  const Sandbox sandbox = SandboxOf(*request, parent);
  const std::uint64_t hard_memory = HardLimit(request->ceiling);
  const base::Duration hard_time = HardTime(request->budget_ns);
  LimitProcess(hard_memory, hard_time);
  core::pac::Result result;
  {
    Watchdog watchdog(hard_memory, hard_time, exit);
    result = sandbox.Evaluate(base::Context::Background(), request->source, request->url, request->host);
    ChildLine answer;
    result.Directives.reset();
    answer.result = std::move(result);
    (void)WriteLine(out, answer);
  }
  return ExitAnswered;
}

int ServeConfined(file::Stream& in, const Writer& out, std::string_view program,
                  const std::function<void(int)>& exit) {
  if (base::Error err = Confine()) {
    return Refusing(
        out,
        fmt::format(
            "the process running PAC files could not shut itself off from the network and the files of this machine, so it did not run the script: {}",
            err));
  }
  return Serve(in, out, program, exit);
}

}  // namespace vantrel::adapter::pac
