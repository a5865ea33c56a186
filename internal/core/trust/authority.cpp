/*
 * Works out who signed the server's certificate and which stores accept that signer, and words it
 * as one finding. AuthorityOf sorts the rows into trusting and refusing stores, grades the split
 * as all, some or none, and picks the sentence and caveat from that grade. If the issuer's name
 * matches an entry in a short list of inspection products, the finding names the product and takes
 * a different caveat. KeyOf decides when two rows mean the same store, and the code that offers
 * fixes uses it too, so both must agree on what one store is.
 */
#include "internal/core/trust/authority.hpp"

#include <fmt/format.h>
#include <strings.h>

#include <map>
#include <set>

#include "internal/base/utf8.hpp"
#include "internal/core/report/words.hpp"

namespace vantrel::core::trust {
namespace {

using report::AnchorHolding;
using report::TrustStore;

// Built once, on first use. MatchInspection returns the first entry that fits, so order would
// matter if two entries could match one issuer.
const std::vector<InspectionProduct>& InspectionProducts() {
  static const std::vector<InspectionProduct> products{
      {"mitmproxy", "CN", "mitmproxy", Source::Measured,
       "mitmproxy's own certificate authority is generated with the common name mitmproxy (https://docs.mitmproxy.org/stable/concepts-certificates/); measured by running mitmdump and reading the issuer of what it presents."},
      {"Cisco Umbrella", "CN", "Cisco Umbrella", Source::Documentation,
       "Cisco's documentation of the Umbrella root certificate names its common name Cisco Umbrella Primary SubCA and Cisco Umbrella Root CA (https://docs.umbrella.com/deployment-umbrella/docs/rebrand-cisco-certificate-import-information)."},
  };
  return products;
}

std::string Caveat(const AnchorHolding& held) {
  if (held == AnchorHolding::AllStores) {
    return "this is what an ordinary publicly trusted authority looks like from here, and it is also what a private authority looks like once it has been deployed everywhere on a machine";
  }
  if (held == AnchorHolding::SomeStores) {
    return "TLS inspection looks exactly like this, so does an organisation's own certificate authority and so does a public authority some of these stores do not carry yet, and this program cannot tell those three apart from one connection - the issuer and the fingerprint beside this line are what somebody who can tell them apart would need";
  }
  // Reached only for NoStores, the one grade left after the two tests above.
  return "no store assessed here accepts this signer, so this is not a question of one runtime being configured differently from another - a store this program does not read, a browser's own among them, is not covered by that";
}

// Replaces the caveat chosen by grade when a product matched, since the claim then rests on a name
// and no longer on which stores hold the signer.
constexpr std::string_view kInspectionCaveat =
    "this name comes from a list this program carries, with a source beside every entry - it rests on the NAME in the issuer rather than on anything measured about this network, and an organisation is free to call its own authority anything at all, so the fingerprint above is what somebody checking this would compare";

std::string Trimmed(std::string_view s) { return std::string(base::TrimSpace(s)); }

// The zero byte keeps the parts apart: "ab" with "c" and "a" with "bc" would otherwise give the
// same key.
std::string RefKey(const std::string& runtime, const std::string& instance) {
  return runtime + '\0' + instance;
}

}  // namespace

// Tries the most telling name first. The file a path leads to comes before the path, so
// /usr/lib/ssl/cert.pem and the bundle it links to count as one store; runtime and instance serve
// only when there is neither.
std::string KeyOf(const TrustStore& s) {
  if (!s.StoreFile.empty()) return s.StoreFile;
  if (!s.StorePath.empty()) return s.StorePath;
  // An interpreter on the platform's store reads this account's store.
  if (s.Runtime == "python" && s.StoreForm == report::StoreForm::System) {
    return RefKey("system-store", "CurrentUser");
  }
  return RefKey(s.Runtime, s.Instance);
}

namespace {

// Names a deferring row after the store it reads, because the lists in the finding are about
// stores and not the programs that use them.
std::string Label(const TrustStore& s) {
  if (s.DefersTo) return Trimmed(s.DefersTo->Runtime + " " + s.DefersTo->Instance);
  return Trimmed(s.Runtime + " " + s.Instance);
}

struct Sides {
  std::vector<std::string> trusting, refusing;
};

// Only a verdict on the signer counts: a trust, or a refusal for want of
// one; a store stands once, on the side of its first counting row.
Sides SidesOf(const std::vector<Row>& rows) {
  // A first pass over the rows that own their store, so a deferring row finds its store's key
  // wherever the two stand in the list.
  std::map<std::string, std::string> keys;
  for (const Row& r : rows) {
    if (!r.store.DefersTo) keys.emplace(RefKey(r.store.Runtime, r.store.Instance), KeyOf(r.store));
  }
  Sides sides;
  std::set<std::string> seen;
  for (const Row& r : rows) {
    const TrustStore& s = r.store;
    // An absent verdict does not equal true, so an unassessed row is not counted as trusting.
    const bool trusts = s.TrustsPresentedChain == true;
    // An expired certificate, for example, says nothing about whether the store holds the signer,
    // so such a refusal lands on neither side.
    const bool refuses = s.Refused() && s.TrustFailure == report::TrustFailure::UnknownAuthority;
    if (!trusts && !refuses) continue;
    std::string key = KeyOf(s);
    if (s.DefersTo) {
      const std::string ref = RefKey(s.DefersTo->Runtime, s.DefersTo->Instance);
      auto it = keys.find(ref);
      // If the store deferred to gave no row, the reference itself is the key, and two programs
      // deferring to it still count once.
      key = it != keys.end() ? it->second : ref;
    }
    if (!seen.insert(key).second) continue;
    (trusts ? sides.trusting : sides.refusing).push_back(Label(s));
  }
  return sides;
}

// Two empty sides would come out as AllStores, so AuthorityOf has to return before calling this
// when nothing was counted.
AnchorHolding HoldingOf(const Sides& s) {
  if (s.refusing.empty()) return AnchorHolding::AllStores;
  if (!s.trusting.empty()) return AnchorHolding::SomeStores;
  return AnchorHolding::NoStores;
}

// With two trusting stores and one refusing, the sentence ends "and 2 store(s) assessed here hold
// an anchor for it and 1 do not".
std::string SentenceFor(const report::Certificate& leaf, const AnchorHolding& held, const Sides& s) {
  const std::string signer = leaf.Issuer + " signed this certificate" + (leaf.SelfSigned ? " itself" : "");
  if (held == AnchorHolding::NoStores) {
    return fmt::format("{}, and none of the {} store(s) assessed here holds an anchor for it", signer,
                       s.refusing.size());
  }
  if (held == AnchorHolding::AllStores) {
    return fmt::format("{}, and all {} store(s) assessed here hold an anchor for it", signer, s.trusting.size());
  }
  return fmt::format("{}, and {} store(s) assessed here hold an anchor for it and {} do not", signer,
                     s.trusting.size(), s.refusing.size());
}

}  // namespace

// Splits at commas that are not escaped: "O=A\, B,CN=C" gives O with "A, B" and CN with "C". A
// lone backslash at the end is dropped, and so is a part without an equals sign or with an empty
// side.
std::vector<Attribute> SplitDistinguishedName(std::string_view name) {
  // Starting with one empty part keeps back() valid from the first character; for an empty name
  // that part has no equals sign and is skipped.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 1 < name.size()) {
      parts.back().push_back(name[++i]);
    } else if (name[i] == '\\') {
      continue;
    } else if (name[i] == ',') {
      parts.emplace_back();
    } else {
      parts.back().push_back(name[i]);
    }
  }
  std::vector<Attribute> out;
  for (const std::string& part : parts) {
    // Only the first equals sign separates, so a value may contain more of them.
    const std::size_t eq = part.find('=');
    if (eq == std::string::npos) continue;
    Attribute a{Trimmed(std::string_view(part).substr(0, eq)), Trimmed(std::string_view(part).substr(eq + 1))};
    if (!a.kind.empty() && !a.value.empty()) out.push_back(std::move(a));
  }
  return out;
}

std::optional<InspectionProduct> MatchInspection(std::string_view issuer) {
  const std::vector<Attribute> attributes = SplitDistinguishedName(issuer);
  for (const InspectionProduct& p : InspectionProducts()) {
    for (const Attribute& a : attributes) {
      // The attribute's type must match as well as its value, so a product name in another field
      // of the issuer does not count.
      if (strcasecmp(a.kind.c_str(), p.Attribute.c_str()) == 0 && report::ContainsWord(a.value, p.Match)) {
        return p;
      }
    }
  }
  return std::nullopt;
}

std::optional<report::Finding> AuthorityOf(const std::optional<report::Certificate>& leaf,
                                           const std::vector<Row>& rows) {
  if (!leaf || leaf->Issuer.empty() || leaf->FingerprintSHA256.empty()) return std::nullopt;
  Sides sides = SidesOf(rows);
  // Without a store that trusts the signer or refuses it as unknown there is nothing to report
  // about who holds it.
  if (sides.trusting.empty() && sides.refusing.empty()) return std::nullopt;
  const AnchorHolding held = HoldingOf(sides);
  report::SigningAuthority body;
  body.Issuer = leaf->Issuer;
  body.LeafFingerprint = leaf->FingerprintSHA256;
  body.HeldBy = held;
  body.Caveat = Caveat(held);
  // Must come before the two moves below, since the sentence is built from the sizes of both
  // lists.
  std::string summary = SentenceFor(*leaf, held, sides);
  body.TrustingStores = std::move(sides.trusting);
  body.RefusingStores = std::move(sides.refusing);
  if (auto product = MatchInspection(leaf->Issuer)) {
    body.Inspection = report::Inspection{product->Product, product->Attribute};
    body.Caveat = std::string(kInspectionCaveat);
    summary += fmt::format(
        " - and that issuer names {}, a TLS inspection product, so this connection is being intercepted and re-signed between here and the server",
        product->Product);
  }
  report::Finding f;
  f.Kind = report::FindingKind::SigningAuthority;
  f.Source = report::Source::Detected;
  f.Summary = std::move(summary);
  f.SigningAuthority = std::move(body);
  return f;
}

}  // namespace vantrel::core::trust
