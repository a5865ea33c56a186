// The functions a proxy auto-configuration script may call, without any
// platform access: names, addresses and the clock come through Ports. A
// helper never guesses: a date or time form it does not understand is said
// so through its second result, and a missing port answers as a name that
// did not resolve.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "internal/core/pac/result.hpp"

namespace vantrel::core::pac {

// One argument of a date or time helper: the script passed a string (Text)
// or anything else, taken as an integer (Number).
struct Argument {
  std::string Text{};
  std::int64_t Number = 0;
  bool IsText = false;
};

// An answer that may be "not understood" (the script's form has no reading).
struct Understood {
  bool answer = false;
  bool understood = false;
  bool operator==(const Understood&) const = default;
};

// How many steps ShExpMatchUntil takes between two calls of its stop test.
inline constexpr std::uint64_t kStopEvery = 1024;

struct Matched {
  bool matched = false;
  bool finished = false;
  bool operator==(const Matched&) const = default;
};

bool IsPlainHostName(std::string_view host);
// Byte for byte: case matters and the match need not start at a dot.
bool DNSDomainIs(std::string_view host, std::string_view domain);
bool LocalHostOrDomainIs(std::string_view host, std::string_view host_dom);
int DNSDomainLevels(std::string_view host);

// Shell-expression match on code points ("*", "?", "[a-z]", "[^x]"). The
// stop test, when given, is asked every kStopEvery steps; when it answers
// true the match ends unfinished.
Matched ShExpMatchUntil(std::string_view text, std::string_view pattern,
                        const std::function<bool()>& stop = {});

// The canonical text of an address literal (dotted IPv4, RFC 5952 IPv6 with
// "::ffff:" before a mapped IPv4 address, the zone kept), or nullopt.
std::optional<std::string> CanonicalAddress(std::string_view text);

// A literal is answered without a lookup; otherwise the first IPv4 address
// of the answer wins, then the first address of any kind.
std::optional<std::string> DNSResolve(const Ports& ports, std::string_view host);
bool IsResolvable(const Ports& ports, std::string_view host);
// This machine's address; "127.0.0.1", not ok, when LocalAddress has
// nothing usable.
struct LocalAnswer {
  std::string address{};
  bool ok = false;
};
LocalAnswer MyIPAddress(const Ports& ports);
bool IsInNet(const Ports& ports, std::string_view host, std::string_view pattern,
             std::string_view mask);

// Date and time ranges. A trailing "GMT" (any case) reads the clock in UTC;
// otherwise in the offset that the Now port's instant carries, which the
// caller sets to the machine's local zone. Ranges never wrap around.
Understood WeekdayRange(const Ports& ports, std::span<const Argument> args);
Understood DateRange(const Ports& ports, std::span<const Argument> args);
Understood TimeRange(const Ports& ports, std::span<const Argument> args);

}  // namespace vantrel::core::pac
