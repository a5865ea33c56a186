/*
 * Counts what went wrong across the addresses and words the layer's overall sentence from those
 * counts. Grade feeds Unheard with the failed outcomes and NameTally with the leaves of the
 * completed ones. Settle then decides whether the failures leave the question open, and DetailFor
 * words the remaining results. Both tallies must be filled completely before they are read,
 * because the sentences quote totals.
 */
#include "internal/core/handshake/tally.hpp"

#include <fmt/format.h>

#include "internal/core/handshake/grade.hpp"
#include "internal/core/status/not_finished.hpp"

namespace vantrel::core::handshake {
namespace {

// The DNS names then the addresses, the first three and how many more.
std::string NamesOn(const Certificate& leaf, std::size_t& count) {
  std::vector<std::string> names = leaf.DNSNames;
  names.insert(names.end(), leaf.IPAddresses.begin(), leaf.IPAddresses.end());
  // Reports the full number, not the number printed, since the caller picks its wording by it.
  // Five names give the first three "and 2 more", with count at 5.
  count = names.size();
  if (names.size() <= 3) return fmt::format("{}", fmt::join(names, ", "));
  return fmt::format("{} and {} more", fmt::join(names.begin(), names.begin() + 3, ", "), names.size() - 3);
}

std::string NameDetail(const NameTally& t) {
  // first is set only by a leaf whose name is uncovered or only in the common name, so without it
  // there is nothing to tell.
  if (!t.first) return {};
  // Uncovered leaves take precedence over common-name-only ones. The total is the addresses that
  // sent a leaf, not all addresses: 1 of 3 reads "1 of 3 address(es)", while 3 of 3 reads "the
  // server".
  const int affected = t.notCovered > 0 ? t.notCovered : t.commonOnly;
  const std::string subject =
      affected < t.withLeaf ? fmt::format("{} of {} address(es)", affected, t.withLeaf) : "the server";
  if (t.notCovered == 0) {
    return fmt::format(
        "{} presented a certificate with no subjectAltName, naming {} only in its common name - clients following "
        "RFC 9525 refuse that and older ones may still accept it, so whether this connection works depends on the "
        "client",
        subject, t.host);
  }
  std::size_t count = 0;
  const std::string names = NamesOn(*t.first, count);
  // Must be handled apart, because the sentences below would otherwise name an empty list.
  if (count == 0) {
    return fmt::format(
        "{} presented a certificate with no host name or address in its subjectAltName, so nothing in it covers {} - "
        "clients refuse that whatever they trust, so this is a fact about the server or about the name used to reach "
        "it",
        subject, t.host);
  }
  if (count == 1) {
    return fmt::format(
        "{} presented a certificate for {}, and that does not cover {} - clients refuse that whatever they trust, so "
        "this is a fact about the server or about the name used to reach it",
        subject, names, t.host);
  }
  return fmt::format(
      "{} presented a certificate for {}, and none of those names covers {} - clients refuse that whatever they "
      "trust, so this is a fact about the server or about the name used to reach it",
      subject, names, t.host);
}

std::string NotFinishedDetail(int skipped, int refused, int all) {
  return status::NotFinishedDetail({.found = "no address completed a TLS handshake",
                                    .doing = "trying",
                                    .skipped = "were never spoken to",
                                    .refused = "were never spoken to",
                                    .about = "those servers"},
                                   skipped, refused, all);
}

}  // namespace

// Timeouts, rejections and demands for a client certificate match no branch and are not counted.
// If those are the only failures, Settle finds nothing and Grade goes on to a Fail. Only the first
// words of each kind are kept, to be quoted as the example.
void Unheard::Count(const base::Error& err) {
  if (base::Is(err, errNotAttempted)) {
    ++skipped;
  } else if (base::Is(err, ErrRefusedByRule)) {
    ++refused;
  } else if (const EndedHere* e = base::As<EndedHere>(err)) {
    if (ended++ == 0) firstEnded = e->Words;
  } else if (const NotOpened* n = base::As<NotOpened>(err)) {
    if (unopened++ == 0) firstUnopened = n->Words;
  }
}

// Covered and Unknown leaves raise only withLeaf. first points at the caller's certificate, so
// that must outlive the tally. For a common-name-only leaf followed by uncovered leaves A and B,
// first ends at A.
void NameTally::Count(const Certificate& leaf, NameMatch name) {
  ++withLeaf;
  if (name == NameMatch::CommonNameOnly) {
    ++commonOnly;
    if (!first) first = &leaf;
  } else if (name == NameMatch::NotCovered) {
    // The first leaf that is not covered outranks a common-name-only one.
    if (notCovered++ == 0) first = &leaf;
  }
}

std::optional<Settled> Settle(const Unheard& u, int all) {
  // An address that was never tried outweighs every other failure, since it might have completed.
  // With three addresses, one skipped, one ended here and one rejected, the answer is that the run
  // did not finish.
  if (u.skipped + u.refused > 0) {
    return Settled{status::Status::Unknown, status::ReasonForNothingAttempted(u.skipped),
                   NotFinishedDetail(u.skipped, u.refused, all)};
  }
  // A single handshake ended on this side is enough for Unknown, even if the server rejected the
  // others.
  if (u.ended > 0) {
    return Settled{
        status::Status::Unknown, status::Reason::Undetermined,
        fmt::format("this program's own TLS library ended the handshake with {} of {} address(es) itself ({}), so "
                    "whether another client would complete it cannot be told here",
                    u.ended, all, u.firstEnded)};
  }
  if (u.unopened > 0) {
    return Settled{
        status::Status::Unknown, status::Reason::TransportError,
        fmt::format("no TLS handshake could start with {} of {} address(es): layer L3 connected to them, and the "
                    "second connection made for the handshake did not open ({}) - so what the server presents was "
                    "not established, and running the diagnosis again may get further",
                    u.unopened, all, u.firstUnopened)};
  }
  // No failure left the question open, so the caller grades the outcome as the server's own.
  return std::nullopt;
}

std::string DetailFor(int completed, int all, const Certificate* carrierLeaf, std::size_t chainLength, bool whole,
                      int others, const NameTally& names) {
  if (completed == 0) return fmt::format("none of the {} address(es) completed a TLS handshake", all);
  if (!carrierLeaf) {
    return fmt::format(
        "{} of {} address(es) completed a handshake and presented no certificate, so nothing on this machine has "
        "anything to judge - this is a fact about the server rather than about this machine",
        completed, all);
  }
  // Comes before the chain test because an uncovered name is what makes the grade a Fail, and the
  // sentence has to explain the status. An unsent issuer alone is only a Warn.
  if (names.notCovered > 0) return NameDetail(names);
  if (!whole) {
    return fmt::format(
        "the server presented {} certificate(s) and did not send the issuer of the first one, so only a client that "
        "already holds it can build a path",
        chainLength);
  }
  // Told after the unsent issuer, so when both apply the sentence speaks of the issuer and the
  // rows still carry the name.
  if (names.commonOnly > 0) return NameDetail(names);
  if (others > 0) {
    return fmt::format("{} of {} address(es) completed a handshake, and they did not all present the same chain",
                       completed, all);
  }
  // Only the combination that Grade passes gets here: a whole chain, no name trouble and no
  // differing chain. completed can still be below all, as in "2 of 3".
  return fmt::format("{} of {} address(es) completed a handshake and presented the same chain of {} certificate(s)",
                     completed, all, chainLength);
}

}  // namespace vantrel::core::handshake
