#include <charconv>

#include "internal/adapter/pac/fetch.hpp"
#include "internal/base/ip.hpp"
#include "internal/base/quote.hpp"
#include "internal/base/url.hpp"

namespace vantrel::adapter::pac {

const base::Error ErrSchemeRefused = base::Error::New(
    "vantrel fetches an automatic configuration script over http or https and over nothing else");

base::Result<std::string> Target(std::string_view rawURL) {
  auto url = base::ParseURL(rawURL);
  if (!url) {
    return base::Fail(base::Error::Wrap(
        fmt::format("{} is not an address an automatic configuration script could be fetched from",
                    base::Quote(rawURL)),
        url.error()));
  }
  if (url->scheme != "http" && url->scheme != "https") return base::Fail(ErrSchemeRefused);
  const std::string host = url->Hostname();
  if (host.empty()) {
    return base::Fail(base::Errorf(
        "{} names no host, so there is nowhere to fetch an automatic configuration script from",
        base::Quote(rawURL)));
  }
  std::string port = url->Port();
  if (port.empty()) port = url->scheme == "http" ? "80" : "443";
  unsigned number = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
    return base::Fail(base::Errorf("{} asks for port {}, which is not a port", base::Quote(rawURL),
                                   base::Quote(port)));
  }
  return base::JoinHostPort(host, port);
}

}  // namespace vantrel::adapter::pac
