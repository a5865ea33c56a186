// What `curl --version` prints: the backend is read from the first line
// alone, outside parentheses, is one of the known names in lower case and
// is written in that line; a name inside parentheses never counts; a curl
// that exits non-zero reported nothing.
#include <algorithm>

#include "internal/adapter/probe/curl/backend.hpp"
#include "internal/base/utf8.hpp"
#include "tests/fuzz/property.hpp"

namespace curl = vantrel::adapter::probe::curl;
using vantrel::fuzz::Require;

namespace {

vantrel::base::Result<std::optional<std::string>> Asked(std::string_view printed, int code) {
  const vantrel::adapter::probe::Runner run = [&](const vantrel::base::Context&, const std::string&,
                                                  const std::vector<std::string>& args) {
    Require(args == std::vector<std::string>{"--version"}, "curl is asked its version only");
    return vantrel::base::Result<vantrel::adapter::probe::Output>(
        vantrel::adapter::probe::Output{std::string(printed), "", code, false});
  };
  return curl::BackendOf(vantrel::base::Context::Background(), run, "/usr/bin/curl");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view printed = vantrel::fuzz::Text(data, size);
  const std::string_view first = printed.substr(0, printed.find('\n'));
  const auto backend = Asked(printed, 0);
  Require(backend.has_value(), "a curl that answered is read");
  Require(*backend == curl::BackendIn(first), "the backend comes from the first line alone");
  Require(curl::BackendIn("curl 8.5.0 (x86_64-pc-linux-gnu) libcurl/8.5.0 (OpenSSL/3.0.2) " + std::string(first)) ==
              *backend,
          "a name inside parentheses never counts", first);
  if (*backend) {
    Require(**backend == vantrel::base::AsciiLower(**backend), "a backend is named in lower case", **backend);
    Require(vantrel::base::AsciiLower(curl::WithoutBracketed(first)).find(**backend) != std::string::npos,
            "a backend is written outside parentheses", **backend);
    Require(!curl::Unmeasured(**backend).empty(), "an unmeasured backend has a sentence");
  }
  const auto refused = Asked(printed, 1);
  Require(!refused && vantrel::base::Is(refused.error(), curl::ErrExitedNonZero), "a curl that exits non-zero reported nothing");
  return 0;
}
