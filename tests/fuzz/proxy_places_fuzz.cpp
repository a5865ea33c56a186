// The places besides the environment where programs find their proxy, read
// from the input's NUL-separated pieces: /etc/environment, systemd's
// system.conf and three drop-ins, then what gsettings prints for the mode
// and each key (a missing piece answers as a fresh desktop would; a piece
// starting with byte 1, 2 or 3 is a file that cannot be read, one linked to
// /dev/null, or a gsettings that fails, prints too much or cannot start).
// A password is planted ahead of the input in every place: it never shows
// in a server entry or a sentence; a place not read says why; gsettings is
// never asked for the password key.
#include <sys/stat.h>

#include <array>
#include <map>
#include <mutex>

#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/proxyconf/proxyconf.hpp"
#include "internal/base/utf8.hpp"
#include "tests/fuzz/property.hpp"

namespace proxyconf = vantrel::adapter::proxyconf;
namespace file = vantrel::adapter::file;
using vantrel::fuzz::Require;

namespace {

constexpr std::string_view kSecret = "Pl4ntedS3cret";

constexpr std::array<std::string_view, 5> kFiles = {
    "/etc/environment", "/etc/systemd/system.conf", "/etc/systemd/system.conf.d/10-proxy.conf",
    "/run/systemd/system.conf.d/10-proxy.conf", "/usr/lib/systemd/system.conf.d/20-more.conf"};

// Each key gsettings is asked, by schema and key, with what it prints on a
// desktop nobody changed; the https host carries the planted password.
struct Key {
  std::string_view schema, key, fresh;
};
const std::array<Key, 12> kKeys = {{
    {"org.gnome.system.proxy", "mode", "'none'\n"},
    {"org.gnome.system.proxy", "use-same-proxy", "false\n"},
    {"org.gnome.system.proxy", "ignore-hosts", "['localhost', '127.0.0.0/8', '::1']\n"},
    {"org.gnome.system.proxy.http", "host", "''\n"},
    {"org.gnome.system.proxy.http", "port", "8080\n"},
    {"org.gnome.system.proxy.http", "use-authentication", "false\n"},
    {"org.gnome.system.proxy.http", "authentication-user", "''\n"},
    {"org.gnome.system.proxy.https", "host", "'user:Pl4ntedS3cret@proxy.example'\n"},
    {"org.gnome.system.proxy.https", "port", "0\n"},
    {"org.gnome.system.proxy.socks", "host", "''\n"},
    {"org.gnome.system.proxy.socks", "port", "0\n"},
    {"org.gnome.system.proxy", "autoconfig-url", "''\n"},
}};

bool Shows(std::string_view text) {
  return vantrel::base::AsciiLower(text).find(vantrel::base::AsciiLower(kSecret)) != std::string::npos;
}

// A file piece as the opener meets it.
void Place(vantrel::adapter::probe::testing::FakeFiles& files, const std::string& path, std::string piece) {
  if (piece.starts_with('\x01')) {
    files.failing[path] = file::PathError{"read", path, EIO}.AsError();
  } else if (piece.starts_with('\x02')) {
    files.failing[path] = file::NotRegular{path, S_IFCHR | 0666}.AsError();
  } else {
    files.files[path] = std::move(piece);
  }
}

// A gsettings answer as the runner meets it.
vantrel::base::Result<proxyconf::CommandOutput> Printed(std::string_view piece) {
  if (piece.starts_with('\x01')) return proxyconf::CommandOutput{"", 1, false};
  if (piece.starts_with('\x02')) return proxyconf::CommandOutput{std::string(piece.substr(1)), 0, true};
  if (piece.starts_with('\x03')) return vantrel::base::Fail(vantrel::base::Error::New("it could not be started"));
  return proxyconf::CommandOutput{std::string(piece), 0, false};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = vantrel::fuzz::Text(data, size);
  if (Shows(rest)) return 0;
  std::vector<std::string> pieces;
  while (!rest.empty()) {
    const auto [piece, after] = vantrel::fuzz::SplitAt(rest, '\0');
    pieces.emplace_back(piece);
    rest = after;
  }
  pieces.resize(kFiles.size() + kKeys.size(), std::string(1, '\xff'));

  vantrel::adapter::probe::testing::FakeFiles files;
  const std::string planted[] = {"http_proxy=http://user:" + std::string(kSecret) + "@proxy.example:3128\n",
                                 "[Manager]\nDefaultEnvironment=https_proxy=http://u:" + std::string(kSecret) +
                                     "@proxy.example:3128\n"};
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    if (pieces[i] == "\xff") continue;
    const std::string& before = i == 0 ? planted[0] : i == 1 ? planted[1] : "";
    Place(files, std::string(kFiles[i]), pieces[i].starts_with('\x01') || pieces[i].starts_with('\x02') ? pieces[i] : before + pieces[i]);
  }
  std::map<std::string, std::string> answers;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const std::string& piece = pieces[kFiles.size() + i];
    answers[std::string(kKeys[i].schema) + " " + std::string(kKeys[i].key)] =
        piece == "\xff" ? std::string(kKeys[i].fresh) : piece;
  }

  std::mutex asked;
  proxyconf::Ports ports;
  ports.Open = files.Source();
  ports.List = files.Files();
  ports.Test = [](const std::string& path) {
    if (path == "/usr/bin/gsettings") return proxyconf::PathKind::File;
    if (path == "/run/systemd/system") return proxyconf::PathKind::Folder;
    return path == "/home/fuzz/.config/dconf/user" ? proxyconf::PathKind::File : proxyconf::PathKind::Missing;
  };
  ports.Env = [](std::string_view name) -> std::optional<std::string> {
    if (name == "HOME") return "/home/fuzz";
    return std::nullopt;
  };
  ports.Run = [&](const vantrel::base::Context&, const std::string& program, const std::vector<std::string>& args)
      -> vantrel::base::Result<proxyconf::CommandOutput> {
    std::lock_guard lock(asked);
    Require(program == "/usr/bin/gsettings", "only gsettings is run", program);
    if (args.size() == 2 && args[0] == "list-keys") return proxyconf::CommandOutput{"autoconfig-url\nmode\n", 0, false};
    Require(args.size() == 3 && args[0] == "get", "gsettings is asked one key at a time");
    Require(args[2] != "authentication-password", "the password key is never asked");
    const auto it = answers.find(args[1] + " " + args[2]);
    Require(it != answers.end(), "gsettings is asked only known keys", args[1] + " " + args[2]);
    return Printed(it->second);
  };

  for (const vantrel::core::proxy::Lens& lens : proxyconf::Read(vantrel::base::Context::Background(), ports)) {
    Require(!lens.Source.empty(), "a place says where it was read");
    if (!lens.Read) Require(!lens.Detail.empty(), "a place not read says why", lens.Source);
    Require(!Shows(lens.Detail), "a sentence never shows the password", lens.Detail);
    if (!lens.Servers) continue;
    for (const vantrel::core::proxy::Server& server : *lens.Servers) {
      Require(!server.Address.empty(), "a server entry has an address", lens.Source);
      Require(!Shows(server.Address), "a server entry never shows the password", server.Address);
    }
  }
  return 0;
}
