// Reading the machine's proxy places. FilePlaces reads /etc/environment and
// systemd's manager file with a drop-in, laid out under a scratch folder,
// through the live guarded opener; AllPlaces adds a GNOME desktop in manual
// mode, asked of /usr/bin/gsettings (key-file backend in a scratch HOME);
// UntouchedDesktop a desktop whose settings nobody changed.
// Run by hand: build/proxyconf_bench [benchmark flags]
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "internal/adapter/probe/runner.hpp"
#include "internal/adapter/proxyconf/proxyconf.hpp"

namespace adapter = vantrel::adapter;
namespace base = vantrel::base;
namespace proxyconf = vantrel::adapter::proxyconf;

namespace {

std::string scratch() {
  static const std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "proxyconf-bench-XXXXXX").string();
    return std::string(::mkdtemp(t.data()));
  }();
  return dir;
}

void write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// Seconds of CPU the finished children used, user and system.
double childrenCPU() {
  struct rusage usage {};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::optional<std::string> processEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v ? std::optional<std::string>(v) : std::nullopt;
}

// The live ports with the fixed places moved under the scratch folder.
proxyconf::Ports benchPorts(bool gnome) {
  const std::string root = scratch() + "/root";
  write(root + "/etc/environment",
        "PATH=\"/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\"\n"
        "# the office proxy\nexport http_proxy=\"http://proxy.corp.test:3128\"\n"
        "https_proxy=\"http://proxy.corp.test:3128\"\nno_proxy=\"localhost,127.0.0.1,.corp.test\"\n");
  write(root + "/etc/systemd/system.conf",
        "#  This file is part of systemd.\n[Manager]\n#LogLevel=info\n#DefaultTimeoutStartSec=90s\n"
        "DefaultEnvironment=\"https_proxy=http://proxy.corp.test:3128\" NO_PROXY=localhost\n");
  write(root + "/etc/systemd/system.conf.d/10-proxy.conf",
        "[Manager]\nDefaultEnvironment=http_proxy=http://proxy.corp.test:3128\n");
  proxyconf::Ports ports = proxyconf::LivePorts(proxyconf::CommandOf(adapter::probe::Run), processEnv);
  const auto moved = [root](const std::string& path) { return path.starts_with("/usr/bin/") ? path : root + path; };
  ports.Open = [open = ports.Open, moved](const std::string& path) { return open(moved(path)); };
  ports.List = [list = ports.List, moved](const std::string& path) { return list(moved(path)); };
  ports.Test = [test = ports.Test, moved, gnome](const std::string& path) {
    if (path == "/usr/bin/gsettings" && !gnome) return proxyconf::PathKind::Missing;
    if (path == "/run/systemd/system") return proxyconf::PathKind::Folder;
    return test(moved(path));
  };
  return ports;
}

void BM_FilePlaces(benchmark::State& state) {
  const proxyconf::Ports ports = benchPorts(false);
  for (auto _ : state) {
    std::vector<vantrel::core::proxy::Lens> lenses = proxyconf::Read(base::Context::Background(), ports);
    if (lenses.size() != 2) state.SkipWithError("the file places were not both read");
    benchmark::DoNotOptimize(lenses);
  }
}
BENCHMARK(BM_FilePlaces)->Unit(benchmark::kMicrosecond);

void BM_AllPlaces(benchmark::State& state) {
  const std::string home = scratch() + "/home";
  std::filesystem::create_directories(home);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
  for (const char* set : {"org.gnome.system.proxy mode manual", "org.gnome.system.proxy.http host proxy.corp.test",
                          "org.gnome.system.proxy.http port 3128"}) {
    if (std::system((std::string("/usr/bin/gsettings set ") + set).c_str()) != 0) {
      state.SkipWithError("gsettings could not set up the desktop");
      return;
    }
  }
  const proxyconf::Ports ports = benchPorts(true);
  const double before = childrenCPU();
  for (auto _ : state) {
    std::vector<vantrel::core::proxy::Lens> lenses = proxyconf::Read(base::Context::Background(), ports);
    if (lenses.size() != 3 || !lenses[0].Read) state.SkipWithError("the three places were not read");
    benchmark::DoNotOptimize(lenses);
  }
  // On a loaded machine the wall time says more about the neighbours; the
  // children's own CPU time says what the gsettings runs cost.
  state.counters["gsettings_cpu_ms"] =
      benchmark::Counter((childrenCPU() - before) * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AllPlaces)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every diagnosis pays on a machine with the schema and nobody's
// settings: the first step only, after which GNOME gives no lens.
void BM_UntouchedDesktop(benchmark::State& state) {
  const std::string home = scratch() + "/untouched";
  std::filesystem::create_directories(home);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
  const proxyconf::Ports ports = benchPorts(true);
  const double before = childrenCPU();
  for (auto _ : state) {
    std::vector<vantrel::core::proxy::Lens> lenses = proxyconf::Read(base::Context::Background(), ports);
    if (lenses.size() != 2) state.SkipWithError("an untouched desktop gave a lens");
    benchmark::DoNotOptimize(lenses);
  }
  state.counters["gsettings_cpu_ms"] =
      benchmark::Counter((childrenCPU() - before) * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UntouchedDesktop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: one child that does nothing, through the same runner.
void BM_BareChild(benchmark::State& state) {
  const double before = childrenCPU();
  for (auto _ : state) {
    if (!adapter::probe::Run(base::Context::Background(), "/bin/true", {})) state.SkipWithError("/bin/true failed");
  }
  state.counters["child_cpu_ms"] =
      benchmark::Counter((childrenCPU() - before) * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BareChild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
