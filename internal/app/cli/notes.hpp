// The notes every diagnosis starts with, before the run adds its own.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "internal/adapter/dns/nameservers.hpp"
#include "internal/core/report/report.hpp"
#include "internal/core/trust/descriptor.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::app::cli {

// Container detection, container diagnosis and the schema's stability.
std::vector<core::report::Note> StandingNotes();

// Which runtimes the trust matrix asks, given the probes this build has.
core::report::Note TrustCoverageNote(const std::map<std::string, core::trust::Probe>& probes);
core::report::Note CoverageNoteFor(const std::vector<core::trust::Descriptor>& wired);

// When the listing left resolvers out for being past its limit or repeated.
std::optional<core::report::Note> ResolverTrimNote(const adapter::dns::Nameservers& listing);

std::vector<core::report::Note> PendingNotes(
    bool targetReduced, const core::report::PrivilegeLevel& privilege,
    const std::map<std::string, core::trust::Probe>& probes,
    const adapter::dns::Nameservers& listing);

}  // namespace vantrel::app::cli
