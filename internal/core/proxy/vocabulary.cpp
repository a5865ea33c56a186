/*
 * Holds the words for the proxy places and for how they compare, each with the sentence that
 * explains it. The two Registry functions hand these tables to the shared vocabulary base.
 */
#include "internal/core/proxy/vocabulary.hpp"

#include <array>

namespace vantrel::core::proxy {
namespace {

// Each word must be spelled exactly as its Stack constant in the header, since the two are joined
// by text alone.
constexpr std::array<base::WordEntry, 7> stackMeanings{{
    {"environment", "the proxy environment variables this process was started with"},
    {"wininet", "the current user's Internet Settings, which Edge, Chrome and .NET follow"},
    {"winhttp", "this machine's default WinHTTP configuration, which services follow"},
    {"macos_system", "the macOS system configuration, as scutil reports it"},
    {"gnome",
     "the GNOME desktop's proxy settings, which GNOME programs, and Chrome and Firefox on a GNOME desktop, follow"},
    {"etc_environment", "the variables /etc/environment gives every login session on this machine"},
    {"systemd", "the default environment systemd gives every service it starts"},
}};

// The two agree words differ in whether a proxy is named at all.
constexpr std::array<base::WordEntry, 5> divergenceMeanings{{
    {"agree", "every stack that could be read names the same proxies"},
    {"agree_direct", "every stack that could be read names no proxy at all"},
    {"one_sided",
     "one stack names a proxy and another names none, so two programs on this machine will do "
     "different things"},
    {"conflicting", "two stacks name proxies and they are not the same"},
    {"unreadable", "fewer than two stacks could be read, so nothing was compared"},
}};

}  // namespace

// The span only views the table, which has static storage, so it stays good after the call.
std::span<const base::WordEntry> Stack::Registry() { return stackMeanings; }
std::span<const base::WordEntry> Divergence::Registry() { return divergenceMeanings; }

}  // namespace vantrel::core::proxy
