// Layer L1, Name resolution: what the machine's resolvers and the platform's
// own resolver answer for the target's name. Every live operation comes in
// through Input; an absent one makes the layer answer for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/status/status.hpp"

namespace vantrel::core::resolve {

// Sends one query to one resolver and gives the answer's bytes; its errors
// wrap ErrRefused or ErrTimeout where those apply.
using Exchange = std::function<base::Result<std::vector<std::uint8_t>>(
    const base::Context& ctx, const std::string& resolver, std::span<const std::uint8_t> query)>;

// What the platform's own resolver said about one name. A name that does
// not exist is an answer: no NoAnswer and no address.
struct SystemAnswer {
  std::vector<std::string> Addresses{};
  // The platform's own resolver did the work, not one built into this program.
  bool ViaPlatform = false;
  report::NoAnswer NoAnswer{};  // empty when an answer came
  // The file the addresses came from ("/etc/hosts") rather than DNS; empty
  // when they came from DNS or that is not known.
  std::string From{};
};

// What programs on this machine get for the name: the platform resolver's
// addresses, and the file they came from, if any.
struct SystemView {
  std::vector<std::string> Addresses{};
  std::string From{};
};

using SystemLookup = std::function<SystemAnswer(const base::Context& ctx, const std::string& name)>;

// A source-order line the reading of the name-source order skipped.
struct SkippedLine {
  std::int64_t Line = 0;
  std::string Why{};
};

// The order in which the machine consults its name sources.
struct NameSources {
  std::vector<std::string> Order{};
  bool Declared = false;
  std::vector<SkippedLine> Skipped{};

  bool ConsultsHostsFile() const;
};

// The failures an Exchange reports for the layer to tell apart. They are this
// layer's own: the reach and handshake layers have values of the same names.
extern const base::Error ErrRefused;  // the connection guard refused the resolver
extern const base::Error ErrTimeout;  // nothing came back before the deadline

struct Input {
  std::string Name{};
  std::vector<std::string> Resolvers{};
  std::string ResolversFrom{};
  base::Error ResolversError{};
  resolve::Exchange Exchange{};
  // Absent when no unpredictable identifier could be drawn: that query is
  // then not sent, since a guessable one lets an off-path answer pass.
  std::function<std::optional<std::uint16_t>()> QueryID{};
  base::Clock Now{};
  SystemLookup System{};
  NameSources Sources{};
  base::Error SourcesError{};
  base::Duration PerQuery{0};  // the most one query may take; 0 or less: no limit of its own
};

struct Result {
  status::Status Status{};
  status::Reason Reason{};
  std::string Detail{};
  report::OptionalList<report::Finding> Findings{};
  // The distinct addresses the name resolved to, in the order first found:
  // absent when nobody was asked, empty when nobody gave an address.
  report::OptionalList<std::string> Addresses{};
  // Absent unless the system view was asked and gave at least one address.
  std::optional<SystemView> System{};
};

// The layer's entry; it never fails, every obstacle becomes a status.
Result Ask(const base::Context& ctx, const Input& in);

}  // namespace vantrel::core::resolve
