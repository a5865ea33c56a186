/*
 * Turns the outcomes of all attempts into one Result: a row per address, an overall status with
 * its sentence, and the chain handed on to the next layer. Grade first picks the carrier, the
 * outcome the others are compared with, then tallies failures and name matches in one pass and
 * builds the rows in a second. Only when nothing completed and no client certificate was demanded
 * may Settle end the grading early. The carrier is recognised by its address in memory, so the
 * helpers must be given elements of the caller's vector, not copies.
 */
#include "internal/core/handshake/grade.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "internal/core/handshake/tally.hpp"

namespace vantrel::core::handshake {
namespace {

// The first outcome that completed and presented a certificate: its chain is
// the one later layers judge.
std::optional<std::size_t> CarrierIndex(const std::vector<Outcome>& outcomes) {
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i].Completed() && !outcomes[i].shown.Chain.empty()) return i;
  }
  return std::nullopt;
}

std::string LeafFingerprint(const Presented& p) {
  return p.Chain.empty() ? std::string() : p.Chain.front().FingerprintSHA256;
}

// Compares position by position, so the same certificates in another order count as a different
// chain. Two empty chains are equal.
bool ChainsEqual(const Presented& a, const Presented& b) {
  if (a.Chain.size() != b.Chain.size()) return false;
  for (std::size_t i = 0; i < a.Chain.size(); ++i) {
    if (a.Chain[i].FingerprintSHA256 != b.Chain[i].FingerprintSHA256) return false;
  }
  return true;
}

report::Certificate ReportCertificate(const Certificate& c) {
  return report::Certificate{.Subject = c.Subject,
                             .Issuer = c.Issuer,
                             .DNSNames = c.DNSNames,
                             .NotBefore = c.NotBefore,
                             .NotAfter = c.NotAfter,
                             .FingerprintSHA256 = c.FingerprintSHA256,
                             .IsCA = c.IsCA,
                             .SelfSigned = c.SelfSigned};
}

std::string SummaryFor(const Outcome& o, int port, const Outcome* carrier) {
  const Presented& p = o.shown;
  // This test must come first: carrier is null when no completed outcome has a chain, and the
  // lines below dereference it.
  if (p.Chain.empty()) return fmt::format("{} on port {} completed a handshake and presented no certificate", o.address, port);
  if (&o == carrier) return fmt::format("{} on port {} presented {} certificate(s)", o.address, port, p.Chain.size());
  if (LeafFingerprint(p) != LeafFingerprint(carrier->shown)) {
    return fmt::format("{} on port {} presented a DIFFERENT certificate from the first address", o.address, port);
  }
  // The leaves are equal from here on, so a difference lies further up. With a carrier chain of A,
  // B, an address that sends only A gets the last sentence, and one that sends C, B was already
  // caught above.
  if (ChainsEqual(p, carrier->shown)) {
    return fmt::format("{} on port {} presented the same chain as the first address", o.address, port);
  }
  return fmt::format("{} on port {} presented the same certificate as the first address, in a DIFFERENT chain",
                     o.address, port);
}

std::string NameClause(NameMatch name, const std::string& host) {
  if (name == NameMatch::CommonNameOnly) return ", and its certificate names " + host + " only in its common name";
  if (name == NameMatch::NotCovered) return ", and its certificate does not cover " + host;
  return {};
}

std::string ClientCertificateClause(const Presented& p) {
  // A refusal outranks a mere request, because a server that ended the connection did not go on
  // without the certificate.
  if (p.ClientCertificateRequired) {
    return ", and then ended the connection because no client certificate was sent";
  }
  if (p.ClientCertificateRequested) return ", and asked for a client certificate and went on without one";
  return {};
}

// The server refused this client for want of a certificate, during the
// handshake or just after it.
bool RequiresACertificate(const Outcome& o) {
  // The refusal is read from two places because in TLS 1.3 a client can finish its handshake
  // before the server rejects the missing certificate. A completed outcome therefore carries it as
  // a flag, a failed one as its error.
  return o.Completed() ? o.shown.ClientCertificateRequired : base::Is(o.err, ErrCertificateRequired);
}

report::Finding Row(const Outcome& o, int port, const std::string& host, const Outcome* carrier, bool whole) {
  report::TLSHandshake h{.Address = o.address, .Port = port, .Completed = o.Completed()};
  report::Finding f{.Kind = report::FindingKind::TLSHandshake, .Source = report::Source::Detected};
  if (!h.Completed) {
    h.NotCompleted = ReasonFor(o.err);
    f.Summary = fmt::format("{} on port {}: {}", o.address, port, h.NotCompleted);
    f.TLSHandshake = std::move(h);
    return f;
  }
  const Presented& p = o.shown;
  h.Version = p.Version;
  h.CipherSuite = p.CipherSuite;
  h.CipherSuiteName = p.CipherSuiteName;
  h.ALPN = p.Protocol;
  h.ServerName = p.ServerName;
  h.ClientCertificateRequested = p.ClientCertificateRequested;
  h.LeafFingerprintSHA256 = LeafFingerprint(p);
  if (!h.LeafFingerprintSHA256.empty()) {
    // The carrier cannot be null here, since a completed outcome with a leaf exists: o itself. The
    // carrier's own row gets no match value, as it would only be compared with itself.
    if (&o != carrier) h.MatchesFirstAddress = h.LeafFingerprintSHA256 == LeafFingerprint(carrier->shown);
    // Unknown leaves the field untouched rather than claiming a mismatch. CommonNameOnly is
    // written as false, the same as NotCovered; the summary's clause tells the two apart.
    if (p.Name != NameMatch::Unknown) h.NameCovered = p.Name == NameMatch::Covered;
  }
  // Only the carrier's row lists the full chain; the other rows identify theirs by the leaf
  // fingerprint.
  if (&o == carrier) {
    h.ChainComplete = whole;
    h.Chain.emplace();
    for (const Certificate& c : p.Chain) h.Chain->push_back(ReportCertificate(c));
  }
  f.Summary = SummaryFor(o, port, carrier) + NameClause(p.Name, host) + ClientCertificateClause(p);
  f.TLSHandshake = std::move(h);
  return f;
}

}  // namespace

std::string ReasonFor(const base::Error& err) {
  // Reached when an outcome has no error yet its shown.Completed is false, which Completed() also
  // treats as a failure.
  if (!err) return "the handshake did not complete and no reason was given, which is a defect on our side";
  if (base::Is(err, errNotAttempted)) return err.Message();
  if (base::Is(err, ErrRefusedByRule)) return ErrRefusedByRule.Message();
  if (const NotOpened* n = base::As<NotOpened>(err)) return "layer L3 connected to this address, and " + NotOpenedText(n->Words);
  if (base::Is(err, ErrTimeout)) return ErrTimeout.Message();
  if (base::Is(err, ErrCertificateRequired)) return ErrCertificateRequired.Message();
  if (const EndedHere* e = base::As<EndedHere>(err)) {
    return EndedHereText(e->Words) + ", so whether another client would complete it cannot be told here";
  }
  // Any error not matched above is told as a rejection by the server, so a new kind of failure
  // needs its own test before this line.
  return ErrRejected.Message();
}

Result Grade(const std::vector<Outcome>& outcomes, int port, const std::string& host) {
  const std::optional<std::size_t> carrierAt = CarrierIndex(outcomes);
  // Points into outcomes, as leaf does, so both hold only while the caller's vector is unchanged.
  const Outcome* carrier = carrierAt ? &outcomes[*carrierAt] : nullptr;
  const Certificate* leaf = carrier ? &carrier->shown.Chain.front() : nullptr;
  // A self-signed leaf needs no issuer, so a chain of one can be whole.
  const bool whole = leaf && (leaf->SelfSigned || leaf->IssuerSent);

  Unheard unheard;
  NameTally names{.host = host};
  int completed = 0, others = 0;
  for (const Outcome& o : outcomes) {
    if (!o.Completed()) {
      unheard.Count(o.err);
      continue;
    }
    ++completed;
    if (!o.shown.Chain.empty()) names.Count(o.shown.Chain.front(), o.shown.Name);
    // An address that completed without a certificate also counts here, because its empty chain
    // differs from the carrier's.
    if (carrier && &o != carrier && !ChainsEqual(o.shown, carrier->shown)) ++others;
  }

  Result r;
  r.Findings.emplace();
  for (const Outcome& o : outcomes) r.Findings->push_back(Row(o, port, host, carrier, whole));
  const int all = static_cast<int>(outcomes.size());
  const bool required = std::ranges::any_of(outcomes, RequiresACertificate);
  // A demanded client certificate is a definite answer about the server, so it skips Settle and
  // fails even if other addresses were never tried.
  if (completed == 0 && !required) {
    if (std::optional<Settled> s = Settle(unheard, all)) {
      r.Status = s->status;
      r.Reason = s->reason;
      r.Detail = s->detail;
      // The rows are already in place, while the chain, the leaf and the chain flags keep their
      // defaults.
      return r;
    }
  }
  r.Detail = required ? ErrCertificateRequired.Message()
                      : DetailFor(completed, all, leaf, leaf ? carrier->shown.Chain.size() : 0, whole, others, names);
  // The order of these tests decides the status. One uncovered name among several good addresses
  // is a Fail, whereas an unsent issuer, a name found only in the common name or a differing chain
  // is a Warn. Addresses that failed do not prevent a Pass: with three addresses, two alike and
  // whole and one timed out, the result is Pass. DetailFor tests the same conditions, so a change
  // here needs one there.
  if (required || completed == 0 || !carrier || names.notCovered > 0) {
    r.Status = status::Status::Fail;
  } else if (whole && names.commonOnly == 0 && others == 0) {
    r.Status = status::Status::Pass;
  } else {
    r.Status = status::Status::Warn;
  }
  r.ChainWhole = whole;
  r.OtherChains = others;
  if (carrier) {
    r.Presented.emplace();
    for (const Certificate& c : carrier->shown.Chain) {
      // Certificates without DER bytes are left out, so the list handed on can be shorter than the
      // carrier's chain.
      if (!c.Raw.empty()) r.Presented->push_back(c.Raw);
    }
    r.Leaf = ReportCertificate(*leaf);
  }
  return r;
}

}  // namespace vantrel::core::handshake
