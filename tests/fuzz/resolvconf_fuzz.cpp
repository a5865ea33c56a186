// resolv.conf and the stub's upstream list (the input before and after its
// first NUL byte): every resolver listed is an IP address written in the
// file, none twice, at most three asked, and every one asked is known.
#include <algorithm>

#include "internal/adapter/dns/enumerate.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/base/ip.hpp"
#include "tests/fuzz/property.hpp"

using vantrel::fuzz::Require;

namespace {

bool Unique(const std::vector<std::string>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (std::count(list.begin(), list.end(), list[i]) != 1) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  const auto [resolvConf, upstream] = vantrel::fuzz::SplitAt(text, '\0');
  vantrel::adapter::probe::testing::FakeFiles files;
  files.files["/etc/resolv.conf"] = std::string(resolvConf);
  files.files["/run/systemd/resolve/resolv.conf"] = std::string(upstream);
  auto listing = vantrel::adapter::dns::Enumerate(files.Source());
  Require(listing.has_value(), "files that read give a listing");
  Require(listing->ToAsk.size() <= vantrel::adapter::dns::kMaxNameservers, "at most three are asked");
  Require(Unique(listing->ToAsk) && Unique(listing->Known), "no resolver is listed twice");
  for (const std::string& known : listing->Known) {
    Require(vantrel::base::ParseIP(known).has_value(), "a resolver is an IP address", known);
    Require(text.find(known) != std::string_view::npos, "a resolver is written in the files", known);
  }
  for (const std::string& asked : listing->ToAsk) {
    Require(std::find(listing->Known.begin(), listing->Known.end(), asked) != listing->Known.end(),
            "a resolver asked is known", asked);
    Require(resolvConf.find(asked) != std::string_view::npos, "a resolver asked is in resolv.conf", asked);
  }
  return 0;
}
