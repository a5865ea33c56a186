/*
 * Writes the notes that tell a report's reader what the run did not cover or could not determine.
 * PendingNotes puts the list together: the standing notes and the trust coverage come with each
 * run, and the others only when their condition holds. The coverage note is worked out from the
 * probes actually registered, so its text follows the build.
 */
#include "internal/app/cli/notes.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace vantrel::app::cli {
namespace {

using core::report::Note;
using core::report::NoteKind;

// At least one count must be above zero, which ResolverTrimNote checks first; with both at zero
// the last line would report 0 repeats. Counts of 2 and 1 give "2 were past the limit and 1
// repeated an address already on the list".
std::string TrimCounts(const adapter::dns::Nameservers& listing) {
  if (listing.BeyondLimit > 0 && listing.Repeated > 0) {
    return fmt::format("{} were past the limit and {} repeated an address already on the list",
                       listing.BeyondLimit, listing.Repeated);
  }
  if (listing.BeyondLimit > 0) return fmt::format("{} were past the limit", listing.BeyondLimit);
  return fmt::format("{} repeated an address already on the list", listing.Repeated);
}

}  // namespace

// These hold whatever the run found, so they take no input.
std::vector<Note> StandingNotes() {
  return {
      Note{.Kind = NoteKind::Undetermined,
           .Field = "run.platform.container",
           .Detail = "vantrel does not detect containers yet, so this is left empty rather than "
                     "answered no"},
      Note{.Kind = NoteKind::NotImplemented,
           .Field = "layers",
           .Detail = "diagnosis from inside a container is not built yet, so this report covers "
                     "the machine it ran on and nothing else - to look inside a container, run "
                     "vantrel there"},
      Note{.Kind = NoteKind::Undetermined,
           .Field = "schema_version",
           .Detail = "this schema is still moving and will keep moving until vantrel reaches "
                     "1.0.0 - pin this version only if you are prepared to update, and read "
                     "CHANGELOG.md before you do"},
  };
}

// `wired` holds the runtimes that can be asked. An empty list gets its own sentence, since the
// general one would show empty brackets.
Note CoverageNoteFor(const std::vector<core::trust::Descriptor>& wired) {
  Note note{.Kind = NoteKind::NotImplemented, .Field = "trust_matrix"};
  if (wired.empty()) {
    note.Detail =
        "this build has no runtime probes, so the trust matrix is empty rather than "
        "complete";
    return note;
  }
  std::vector<std::string> names;
  // The names keep the order of `wired`: curl and then python would read "(curl, python)".
  for (const auto& d : wired) names.push_back(d.Runtime);
  note.Detail = fmt::format(
      "the trust matrix asks only the runtimes this build has probes for ({}) - the other "
      "families are not asked yet, so an absent runtime here means nobody looked rather than "
      "nothing was found",
      fmt::join(names, ", "));
  return note;
}

// Goes through the known descriptors rather than the probes, so a probe key that no descriptor
// refers to adds nothing to the note.
Note TrustCoverageNote(const std::map<std::string, core::trust::Probe>& probes) {
  std::vector<core::trust::Descriptor> wired;
  for (const auto& d : core::trust::All()) {
    // A runtime may be asked through another's probe. With AskedBy set, that key decides whether
    // it counts as covered; otherwise its own ID does. One registered probe can therefore cover
    // several runtimes.
    const std::string& asker = d.AskedBy.empty() ? d.ID : d.AskedBy;
    if (probes.contains(asker)) wired.push_back(d);
  }
  return CoverageNoteFor(wired);
}

// Gives a note only if something was left out of the listing; either count alone is enough.
std::optional<Note> ResolverTrimNote(const adapter::dns::Nameservers& listing) {
  if (listing.BeyondLimit <= 0 && listing.Repeated <= 0) return std::nullopt;
  return Note{
      .Kind = NoteKind::Skipped,
      .Layer = core::layer::ID::L1,
      .Field = "findings[].name_resolution.resolver",
      .Detail = fmt::format(
          "{} names more resolvers than this run asked: {}. This machine's own resolver reads "
          "three resolvers and no more (MAXNS in glibc and in musl), so asking a fourth would "
          "compare the report against a lens that could never have asked it.",
          listing.From, TrimCounts(listing))};
}

// The order is fixed: three standing notes, trust coverage, then resolver trim, privilege and
// target where they apply. A run therefore carries between four and seven notes.
std::vector<Note> PendingNotes(bool targetReduced, const core::report::PrivilegeLevel& privilege,
                               const std::map<std::string, core::trust::Probe>& probes,
                               const adapter::dns::Nameservers& listing) {
  std::vector<Note> notes = StandingNotes();
  notes.push_back(TrustCoverageNote(probes));
  if (auto trim = ResolverTrimNote(listing)) notes.push_back(*trim);
  // Only an unknown level needs explaining; any other value stands in the report without a note.
  if (privilege == core::report::PrivilegeLevel::Unknown) {
    notes.push_back(Note{.Kind = NoteKind::Undetermined,
                         .Field = "run.privilege_level",
                         .Detail = "the operating system did not answer when asked what "
                                   "privilege this process runs with, so the level is left "
                                   "unknown rather than guessed"});
  }
  // Tells the reader that the target shown is not the full one that was given.
  if (targetReduced) {
    notes.push_back(Note{
        .Kind = NoteKind::Reduced,
        .Field = "run.target",
        .Detail = "parts of the target were masked out of the report: user info, the values of "
                  "any query parameters, and the path, which is shown as a marker because "
                  "deciding which path segments are identifiers would take a threshold nobody "
                  "has measured"});
  }
  return notes;
}

}  // namespace vantrel::app::cli
