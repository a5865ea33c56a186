// HTTP responses as the proxy question and the PAC fetch's GET read them:
// the head and the body read the same whether the bytes come at once or one
// at a time, the body stays under its cap, and what is kept of a head
// (header names, values, the offered proxy schemes) carries no line break.
#include <algorithm>

#include "internal/adapter/http/get.hpp"
#include "internal/adapter/http/response_head.hpp"
#include "internal/adapter/proxyauth/proxyauth.hpp"
#include "tests/fuzz/property.hpp"

namespace http = vantrel::adapter::http;
using vantrel::base::Context;
using vantrel::fuzz::Require;

namespace {

constexpr std::size_t kBodyCap = 1 << 16;

// The input handed out at most `step` bytes per read, then the end.
class ScriptedStream : public vantrel::adapter::dial::Stream {
 public:
  ScriptedStream(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}
  vantrel::base::Result<std::size_t> Read(const Context&, std::span<char> buffer) override {
    const std::size_t n = std::min({buffer.size(), step_, bytes_.size()});
    std::copy_n(bytes_.data(), n, buffer.data());
    bytes_.remove_prefix(n);
    return n;
  }
  vantrel::base::Error Write(const Context&, std::string_view) override { return {}; }
  void Close() override {}
  int Fd() const override { return -1; }

 private:
  std::string_view bytes_;
  std::size_t step_;
};

struct Reading {
  bool headRead = false;
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  vantrel::base::Result<std::string> body = std::string();
};

// The input read as the answer to a GET, handed out `step` bytes at a time.
Reading Read(std::string_view bytes, std::size_t step) {
  const Context ctx = Context::Background();
  const vantrel::adapter::dial::Dialer dial = [&](const Context&, std::string_view)
      -> vantrel::base::Result<std::unique_ptr<vantrel::adapter::dial::Stream>> {
    return std::make_unique<ScriptedStream>(bytes, step);
  };
  static const vantrel::base::URL url = *vantrel::base::ParseURL("http://pac.test/proxy.pac?v=1");
  Reading r;
  auto response = http::Get(ctx, dial, "pac.test:80", url, "vantrel");
  if (!response) {
    vantrel::fuzz::RequireSentence(response.error(), "a refused head is a sentence");
    return r;
  }
  r.headRead = true;
  r.status = response->Head().Status;
  r.headers = response->Head().Headers;
  r.body = response->ReadBody(ctx, kBodyCap);
  return r;
}

bool NoBreak(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = vantrel::fuzz::Text(data, size);
  const Reading whole = Read(bytes, bytes.size() + 1);
  const Reading trickled = Read(bytes, 1);
  Require(whole.headRead == trickled.headRead && whole.status == trickled.status &&
              whole.headers == trickled.headers,
          "a head reads the same at once and byte by byte");
  Require(whole.body.has_value() == trickled.body.has_value() &&
              (!whole.body || *whole.body == *trickled.body),
          "a body reads the same at once and byte by byte");
  if (!whole.headRead) return 0;
  Require(whole.status >= 0 && whole.status <= 999, "a status has three digits");
  std::vector<std::string> challenges;
  for (const auto& [name, value] : whole.headers) {
    Require(!name.empty() && NoBreak(name) && NoBreak(value), "a header keeps no line break", name);
    if (name == "proxy-authenticate") challenges.push_back(value);
  }
  if (whole.body) Require(whole.body->size() <= kBodyCap, "a body stays under its cap");
  for (const auto& offered : vantrel::adapter::proxyauth::schemesOf(challenges)) {
    Require(!offered.Scheme.empty() && NoBreak(offered.Scheme) && NoBreak(offered.Realm),
            "an offered scheme is a word", offered.Scheme);
  }
  return 0;
}
