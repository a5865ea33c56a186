/*
 * Masks the texts of layer rows, their findings and the notes in place, leaving the structure
 * around them as it is. Mask hands each finding to MaskFinding, which rewrites the summary and
 * then runs the MaskBody overload for each listed body that is present. One Redaction passes by
 * reference through all these calls and remembers the pseudonyms it has issued, so a host met
 * twice gets the same one. Swapping two masking calls can therefore change the numbers in the
 * result.
 */
#include "internal/core/report/mask.hpp"

#include <string>

#include "internal/core/redact/credentials.hpp"

namespace vantrel::core::report {
namespace {

using redact::Redaction;

// An absent list stays absent; a present one is rewritten element by element, in list order.
void MaskEach(Redaction& r, OptionalList<std::string>& texts) {
  if (!texts) return;
  for (std::string& text : *texts) text = r.Text(text);
}

// A field the names mode hides whole; credentials go from it in every mode.
void HideForNames(Redaction& r, std::string& text) {
  // An empty text takes the else branch, so a field that was empty can still be told from one that
  // was hidden. Replacing the whole text bypasses Text and so issues no pseudonym.
  if (r.MasksNames() && !text.empty()) {
    text = std::string(redact::kRedacted);
  } else {
    text = r.Text(text);
  }
}

void MaskBody(Redaction& r, EnvironmentVariable& body) {
  // An unset variable has no value to mask, and its CarriedCredentials stays as it came.
  if (!body.Set) return;
  // The name goes along because it can decide alone: SSL_KEY_PASSWORD with the value hunter2 is
  // hidden whole, though nothing in the value marks it as a secret.
  redact::SettingShown shown = r.SettingValue(body.Name, body.Value);
  body.Value = std::move(shown.value);
  body.CarriedCredentials = shown.carried_credentials;
}

void MaskBody(Redaction& r, NameResolution& body) {
  body.Name = r.Text(body.Name);
  body.Resolver = r.Text(body.Resolver);
}

void MaskBody(Redaction& r, TLSHandshake& body) {
  body.ServerName = r.Text(body.ServerName);
  if (!body.Chain) return;
  for (Certificate& certificate : *body.Chain) {
    certificate.Subject = r.Text(certificate.Subject);
    certificate.Issuer = r.Text(certificate.Issuer);
    MaskEach(r, certificate.DNSNames);
  }
}

void MaskBody(Redaction& r, TrustStore& body) {
  body.StorePath = r.Text(body.StorePath);
  body.Instance = r.Text(body.Instance);
  body.NotAssessed = r.Text(body.NotAssessed);
  body.RefusalDetail = r.Text(body.RefusalDetail);
  // Text could rewrite a placeholder that looks like a credential, such as <password=hunter2>. The
  // Placeholders list itself stays unmasked, since its entries are searched for literally in the
  // command.
  if (body.Fix) body.Fix->Command = MaskBetween(r, body.Fix->Command, Listed(body.Fix->Placeholders));
}

void MaskBody(Redaction& r, SigningAuthority& body) {
  body.Issuer = r.Text(body.Issuer);
  // Both store lists come out as lists, so readers need not tell absent from empty.
  if (!body.TrustingStores) body.TrustingStores.emplace();
  if (!body.RefusingStores) body.RefusingStores.emplace();
  MaskEach(r, body.TrustingStores);
  MaskEach(r, body.RefusingStores);
}

void MaskBody(Redaction& r, ProxyStack& body) {
  body.Detail = r.Text(body.Detail);
  body.PACURL = r.Text(body.PACURL);
  if (body.Servers) {
    for (ProxyServer& server : *body.Servers) server.Address = r.Authority(server.Address);
  }
  // Selected holds its own address apart from Servers, so it needs its own masking.
  if (body.Selected) body.Selected->Address = r.Authority(body.Selected->Address);
  HideForNames(r, body.Bypass);
}

// What the script answered and asked about may repeat the URL it was handed,
// so the target's hidden parts are hidden here too.
void MaskBody(Redaction& r, PACScript& body) {
  body.URL = r.Text(body.URL);
  // HideTargetParts has to see the script's own wording, before Text rewrites the URLs in it.
  body.Detail = r.Text(r.HideTargetParts(body.Detail));
  if (body.Directives) {
    for (PACDirective& directive : *body.Directives) {
      directive.Endpoint = r.Authority(r.HideTargetParts(directive.Endpoint));
    }
  }
  if (body.Selected) body.Selected->Endpoint = r.Authority(r.HideTargetParts(body.Selected->Endpoint));
  // In the credentials mode the answer stays readable, so the target's parts must go from it
  // first; in the names mode the next call replaces a non-empty answer whole.
  body.Answer = r.HideTargetParts(body.Answer);
  HideForNames(r, body.Answer);
  if (body.Asked) {
    for (std::string& name : *body.Asked) name = r.Authority(r.HideTargetParts(name));
  }
}

void MaskBody(Redaction& r, ProxyChallenge& body) {
  body.Endpoint = r.Authority(body.Endpoint);
  body.Detail = r.Text(body.Detail);
  // The request names the target's host, which the names mode hides.
  body.Query = r.Text(body.Query);
  if (body.Schemes) {
    for (ProxyAuthScheme& scheme : *body.Schemes) HideForNames(r, scheme.Realm);
  }
}

// The type of the body selects the MaskBody overload, so a new body with text needs both an
// overload and a line in MaskFinding.
template <class Body>
void MaskIfPresent(Redaction& r, base::Boxed<Body>& body) {
  if (body) MaskBody(r, *body);
}

}  // namespace

void MaskFinding(Redaction& redaction, Finding& finding) {
  // A script's summary quotes its detail.
  if (finding.PACScript) finding.Summary = redaction.HideTargetParts(finding.Summary);
  finding.Summary = redaction.Text(finding.Summary);
  // Every body present is masked, so one that does not match the kind
  // cannot slip through unmasked. Connects and divergences hold no text
  // to mask.
  MaskIfPresent(redaction, finding.EnvironmentVariable);
  MaskIfPresent(redaction, finding.NameResolution);
  MaskIfPresent(redaction, finding.TLSHandshake);
  MaskIfPresent(redaction, finding.TrustStore);
  MaskIfPresent(redaction, finding.SigningAuthority);
  MaskIfPresent(redaction, finding.ProxyStack);
  MaskIfPresent(redaction, finding.PACScript);
  MaskIfPresent(redaction, finding.ProxyChallenge);
}

void Mask(Redaction& redaction, std::span<LayerResult> rows, std::span<Note> notes) {
  for (LayerResult& row : rows) {
    row.Detail = redaction.Text(row.Detail);
    if (!row.Findings) continue;
    for (Finding& finding : *row.Findings) MaskFinding(redaction, finding);
  }
  for (Note& note : notes) note.Detail = redaction.Text(note.Detail);
}

std::string MaskBetween(Redaction& redaction, std::string_view command,
                        std::span<const std::string> placeholders) {
  std::string out;
  std::string_view rest = command;
  while (!rest.empty()) {
    std::size_t at = std::string_view::npos;
    const std::string* earliest = nullptr;
    for (const std::string& placeholder : placeholders) {
      // An empty placeholder would match at 0 and remove nothing from rest, so the loop would not
      // end.
      if (placeholder.empty()) continue;
      std::size_t found = rest.find(placeholder);
      // A placeholder that does not occur gives npos, which is not below at. The strict comparison
      // keeps the first listed on a tie.
      if (found < at) {
        at = found;
        earliest = &placeholder;
      }
    }
    if (!earliest) {
      out += redaction.Text(rest);
      break;
    }
    out += redaction.Text(rest.substr(0, at));
    out += *earliest;
    rest.remove_prefix(at + earliest->size());
  }
  return out;
}

}  // namespace vantrel::core::report
