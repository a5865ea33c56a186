// The GNOME desktop's proxy settings, asked of /usr/bin/gsettings one key at
// a time (never the password key), the keys of one step side by side.
#include <fmt/format.h>

#include "internal/base/path.hpp"
#include "internal/adapter/proxyconf/places.hpp"
#include "internal/base/ip.hpp"
#include "internal/base/quote.hpp"
#include "internal/core/fanout/over.hpp"

namespace vantrel::adapter::proxyconf {
namespace {

constexpr std::string_view gsettings = "/usr/bin/gsettings";
constexpr std::string_view kGnomeSource = "gsettings org.gnome.system.proxy";
const std::string schema = "org.gnome.system.proxy";
const std::string httpSchema = schema + ".http";
const std::string httpsSchema = schema + ".https";
const std::string socksSchema = schema + ".socks";

using core::proxy::Lens;
using core::proxy::Server;
using core::proxy::Stack;

Lens unreadable(std::string why) {
  return core::proxy::UnreadableLens(Stack::Gnome, std::string(kGnomeSource), std::move(why));
}

// One gsettings run: its arguments and what came of it.
struct asked {
  std::vector<std::string> args;
  base::Result<CommandOutput> out;

  std::string command() const {
    std::string text(gsettings);
    for (const std::string& a : args) text += " " + a;
    return text;
  }
};

std::vector<asked> runAll(const base::Context& ctx, const Ports& ports, std::vector<std::vector<std::string>> argLists) {
  std::vector<asked> runs;
  for (auto& args : argLists) {
    runs.push_back(asked{std::move(args), base::Fail(base::Error::New("it was not started"))});
  }
  // A run that throws keeps its "not started" answer.
  (void)core::fanout::Over(static_cast<int>(runs.size()), [&](int i) {
    asked& run = runs[static_cast<std::size_t>(i)];
    run.out = ports.Run(ctx, std::string(gsettings), run.args);
  });
  return runs;
}

std::vector<std::string> getArgs(const std::string& in, const std::string& key) { return {"get", in, key}; }

// What a get printed, or the sentence of why it did not answer.
base::Result<std::string> printed(const asked& run) {
  if (!run.out) {
    return base::Fail(base::Errorf("{} could not be run, so the GNOME proxy settings were not read: {}", run.command(),
                                   run.out.error().Message()));
  }
  if (run.out->ExitCode != 0) {
    return base::Fail(base::Errorf("{} exited with code {}, so the GNOME proxy settings were not read", run.command(),
                                   run.out->ExitCode));
  }
  if (run.out->Truncated) {
    return base::Fail(base::Errorf("{} printed more than this program reads, so the GNOME proxy settings were not read",
                                   run.command()));
  }
  return run.out->Stdout;
}

template <class T>
base::Result<T> valueOf(const asked& run, std::optional<T> (*parse)(std::string_view), std::string_view kind) {
  const base::Result<std::string> text = printed(run);
  if (!text) return base::Fail(text.error());
  std::optional<T> value = parse(*text);
  if (!value) {
    return base::Fail(base::Errorf("{} printed something other than {}, so the GNOME proxy settings were not read",
                                   run.command(), kind));
  }
  return std::move(*value);
}

// Typed values read off several runs, keeping the first failure.
struct taken {
  base::Error failure{};

  template <class T>
  T take(const asked& run, std::optional<T> (*parse)(std::string_view), std::string_view kind) {
    base::Result<T> value = valueOf(run, parse, kind);
    if (value) return std::move(*value);
    if (!failure) failure = value.error();
    return T{};
  }
};

bool listsMode(const std::string& keys) {
  std::size_t start = 0;
  while (start < keys.size()) {
    const std::size_t end = std::min(keys.find('\n', start), keys.size());
    if (std::string_view(keys).substr(start, end - start) == "mode") return true;
    start = end + 1;
  }
  return false;
}

// GLib keeps a user's own values in dconf's user database, or in its key
// file when that backend is chosen.
bool keepsOwnSettings(const Ports& ports) {
  if (!ports.Env) return false;
  std::string config = ports.Env("XDG_CONFIG_HOME").value_or("");
  if (config.empty()) {
    const std::string home = ports.Env("HOME").value_or("");
    if (home.empty()) return false;
    config = base::JoinPath(home, ".config");
  }
  const bool keyfile = ports.Env("GSETTINGS_BACKEND").value_or("") == "keyfile";
  return ports.Test(base::JoinPath(config, keyfile ? "glib-2.0/settings/keyfile" : "dconf/user")) != PathKind::Missing;
}

Lens readLens() {
  Lens lens;
  lens.Stack = Stack::Gnome;
  lens.Source = std::string(kGnomeSource);
  lens.Read = true;
  lens.Servers.emplace();
  lens.AutoDetect = core::proxy::Tristate::No;
  return lens;
}

// "host:port" as GLib writes it for a proxy, with brackets around an IPv6
// host; user information typed into the host is cut off.
Server serverAt(std::string protocol, std::string scheme, std::string_view host, std::int64_t port) {
  Server s{.Protocol = std::move(protocol), .Scheme = std::move(scheme)};
  if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) {
    s.CarriedCredentials = at > 0;
    host.remove_prefix(at + 1);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  s.Address = base::JoinHostPort(host, std::to_string(port));
  return s;
}

Lens manualLens(const base::Context& ctx, const Ports& ports) {
  const std::vector<asked> runs = runAll(
      ctx, ports,
      {getArgs(schema, "use-same-proxy"), getArgs(schema, "ignore-hosts"), getArgs(httpSchema, "host"),
       getArgs(httpSchema, "port"), getArgs(httpSchema, "use-authentication"),
       getArgs(httpSchema, "authentication-user"), getArgs(httpsSchema, "host"), getArgs(httpsSchema, "port"),
       getArgs(socksSchema, "host"), getArgs(socksSchema, "port")});
  taken v;
  const bool sameProxy = v.take(runs[0], gvariantBool, "true or false");
  const std::vector<std::string> ignoreHosts = v.take(runs[1], gvariantStrings, "a list of texts");
  const std::string httpHost = v.take(runs[2], gvariantString, "a text");
  const std::int64_t httpPort = v.take(runs[3], gvariantInt, "a number");
  const bool useAuth = v.take(runs[4], gvariantBool, "true or false");
  const std::string user = v.take(runs[5], gvariantString, "a text");
  const std::string httpsHost = v.take(runs[6], gvariantString, "a text");
  const std::int64_t httpsPort = v.take(runs[7], gvariantInt, "a number");
  const std::string socksHost = v.take(runs[8], gvariantString, "a text");
  const std::int64_t socksPort = v.take(runs[9], gvariantInt, "a number");
  if (v.failure) return unreadable(v.failure.Message());
  Lens lens = readLens();
  // Only the http settings hold a login; the password itself is never read.
  const bool credentials = useAuth && !user.empty();
  if (sameProxy && !httpHost.empty()) {
    lens.Servers->push_back(serverAt("", "http", httpHost, httpPort));
    lens.Servers->back().CarriedCredentials |= credentials;
  } else {
    if (!httpHost.empty()) {
      lens.Servers->push_back(serverAt("http", "http", httpHost, httpPort));
      lens.Servers->back().CarriedCredentials |= credentials;
    }
    if (!httpsHost.empty()) lens.Servers->push_back(serverAt("https", "http", httpsHost, httpsPort));
  }
  if (!socksHost.empty()) lens.Servers->push_back(serverAt("", "socks5", socksHost, socksPort));
  for (const std::string& host : ignoreHosts) lens.Bypass += (lens.Bypass.empty() ? "" : ", ") + host;
  lens.BypassSet = true;
  lens.Rule = core::proxy::Rule::GnomeIgnoreHosts;
  return lens;
}

Lens autoLens(const base::Context& ctx, const Ports& ports) {
  const std::vector<asked> runs = runAll(ctx, ports, {getArgs(schema, "autoconfig-url")});
  const base::Result<std::string> url = valueOf(runs[0], gvariantString, "a text");
  if (!url) return unreadable(url.error().Message());
  Lens lens = readLens();
  lens.PACURL = *url;
  if (url->empty()) lens.AutoDetect = core::proxy::Tristate::Yes;
  return lens;
}

}  // namespace

std::optional<Lens> gnomePlace(const base::Context& ctx, const Ports& ports) {
  if (!ports.Test || ports.Test(std::string(gsettings)) != PathKind::File) return std::nullopt;
  if (!ports.Run) return unreadable("no way to run programs was supplied, so the GNOME proxy settings could not be asked");
  // Most machines stop after this first step (no schema, or mode none), so
  // it asks only what every answer needs; every diagnosis pays for it.
  const std::vector<asked> first = runAll(ctx, ports, {{"list-keys", schema}, getArgs(schema, "mode")});
  const asked& list = first[0];
  if (!list.out) return unreadable(printed(list).error().Message());
  // Without the schema there are no GNOME proxy settings here at all.
  if (list.out->ExitCode != 0 || !listsMode(list.out->Stdout)) return std::nullopt;
  const base::Result<std::string> mode = valueOf(first[1], gvariantString, "a text");
  if (!mode) return unreadable(mode.error().Message());
  if (*mode == "manual") return manualLens(ctx, ports);
  if (*mode == "auto") return autoLens(ctx, ports);
  if (*mode != "none") {
    return unreadable(fmt::format(
        "the GNOME proxy mode is {}, which this program does not know how to read, so what a GNOME program would do here is undetermined",
        base::Quote(*mode)));
  }
  // Settings nobody ever changed say nothing about this machine.
  if (!keepsOwnSettings(ports)) return std::nullopt;
  Lens lens = readLens();
  lens.Detail = "this user's GNOME proxy settings say no proxy, so a program that follows them connects direct";
  return lens;
}

}  // namespace vantrel::adapter::proxyconf
