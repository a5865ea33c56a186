// One credential question to a loopback proxy that answers 407 at once: the
// dial, the request, the head read and the scheme reading together.
// Run by hand: build/proxyauth_bench [benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "internal/adapter/dial/loopback_test.hpp"
#include "internal/adapter/proxyauth/proxyauth.hpp"

namespace adapter = vantrel::adapter;
namespace base = vantrel::base;

namespace {

void BM_AskLoopbackProxy(benchmark::State& state) {
  adapter::dial::testing::Loopback listener(64);
  std::atomic<bool> done{false};
  std::thread proxy([&] {
    const std::string reply =
        "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"bench\"\r\n\r\n";
    while (!done) {
      const int peer = ::accept(listener.fd, nullptr, nullptr);
      if (peer < 0) break;
      char buffer[4096];
      (void)::recv(peer, buffer, sizeof buffer, 0);
      (void)::send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(peer);
    }
  });
  auto ask = adapter::proxyauth::Ask([](std::string_view) { return base::Error{}; },
                                     std::chrono::seconds(5));
  for (auto _ : state) {
    auto answer = ask(base::Context::Background(),
                      {listener.address, vantrel::core::proxy::Query::Connect, "example.test:443"});
    if (answer.Status != 407) state.SkipWithError("the proxy was not asked");
  }
  done = true;
  ::shutdown(listener.fd, SHUT_RDWR);
  proxy.join();
}
BENCHMARK(BM_AskLoopbackProxy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
