/*
 * Pins down the notes a diagnosis opens with: which ones appear, in what order, and with what
 * kind, layer and wording. The inputs are mostly empty probe maps and default listings, so a
 * conditional note turns up only where a test sets its condition. Wording is compared literally,
 * so a changed sentence has to be changed here too.
 */
#include "internal/app/cli/notes.hpp"

#include <gtest/gtest.h>

namespace vantrel::app::cli {
namespace {

using core::report::NoteKind;

// Keeps the order of the notes, so one comparison checks both which notes came and in what
// sequence.
std::vector<std::string> NoteFields(const std::vector<core::report::Note>& notes) {
  std::vector<std::string> fields;
  for (const auto& n : notes) fields.push_back(n.Field);
  return fields;
}

TEST(PendingNotes, EveryDiagnosisStartsWithTheStandingNotesAndTheCoverage) {
  auto notes = PendingNotes(false, core::report::PrivilegeLevel::User, {}, {});
  EXPECT_EQ(NoteFields(notes), (std::vector<std::string>{"run.platform.container", "layers",
                                                     "schema_version", "trust_matrix"}));
  EXPECT_EQ(notes[3].Kind, NoteKind::NotImplemented);
  EXPECT_TRUE(notes[3].Layer.Empty());
  EXPECT_EQ(notes[3].Detail,
            "this build has no runtime probes, so the trust matrix is empty rather than complete");
  for (const auto& n : notes) EXPECT_TRUE(n.Reason.Empty());
}

TEST(PendingNotes, AnUnknownPrivilegeAndAReducedTargetAreNoted) {
  auto notes = PendingNotes(true, core::report::PrivilegeLevel::Unknown, {}, {});
  // The four notes of the previous test still come first, so the conditional ones sit at index 4
  // and 5, privilege before target.
  ASSERT_EQ(notes.size(), 6u);
  EXPECT_EQ(notes[4].Field, "run.privilege_level");
  EXPECT_EQ(notes[4].Kind, NoteKind::Undetermined);
  EXPECT_EQ(notes[5].Field, "run.target");
  EXPECT_EQ(notes[5].Kind, NoteKind::Reduced);
}

TEST(TrustCoverageNote, NamesEveryFamilyAProbeAnswersFor) {
  core::trust::Probe probe = [](const base::Context&, const core::trust::Chain&) {
    return base::Result<std::vector<core::report::TrustStore>>{};
  };
  // Two keys yield three names, and system-store leads although the map sorts python first: the
  // sentence follows neither the number nor the order of the keys.
  auto note = TrustCoverageNote({{"python", probe}, {"system-store", probe}});
  EXPECT_EQ(note.Detail,
            "the trust matrix asks only the runtimes this build has probes for (system-store, "
            "python, pip) - the other families are not asked yet, so an absent runtime here means "
            "nobody looked rather than nothing was found");
}

TEST(ResolverTrimNote, CountsWhatTheListingLeftOut) {
  adapter::dns::Nameservers listing{.From = "/etc/resolv.conf"};
  EXPECT_FALSE(ResolverTrimNote(listing).has_value());
  listing.BeyondLimit = 2;
  listing.Repeated = 1;
  auto note = ResolverTrimNote(listing);
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->Kind, NoteKind::Skipped);
  EXPECT_EQ(note->Layer, core::layer::ID::L1);
  EXPECT_EQ(note->Field, "findings[].name_resolution.resolver");
  EXPECT_EQ(note->Detail,
            "/etc/resolv.conf names more resolvers than this run asked: 2 were past the limit and "
            "1 repeated an address already on the list. This machine's own resolver reads three "
            "resolvers and no more (MAXNS in glibc and in musl), so asking a fourth would compare "
            "the report against a lens that could never have asked it.");
  listing.BeyondLimit = 0;
  // With a single non-zero count, the other clause and the joining "and" must be gone; 85
  // characters reach far enough to show it.
  EXPECT_EQ(ResolverTrimNote(listing)->Detail.substr(0, 85),
            "/etc/resolv.conf names more resolvers than this run asked: 1 repeated an address "
            "alre");
}

}  // namespace
}  // namespace vantrel::app::cli
