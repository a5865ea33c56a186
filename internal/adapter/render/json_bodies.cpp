// The ten finding bodies of the JSON form, key by key in the document's
// order.
#include "internal/adapter/render/json_parts.hpp"
#include "internal/base/instant.hpp"

namespace vantrel::adapter::render::detail {

namespace {

namespace report = core::report;

// The order of the statements is the order of the keys, here and in the writers below.
// ValidateValue has a quick path for objects whose members follow the schema's order; in another
// order they still validate, but by looking names up.
void EnvironmentVariableOf(Sink& s, const report::EnvironmentVariable& b) {
  Object v(s);
  Text(v["name"], b.Name);
  // An unset variable has no value, whatever text the model holds.
  if (b.Set) {
    Text(v["value"], b.Value);
  } else {
    // The key is written even without a value, since the checker reports a declared member that is
    // missing.
    v["value"].Null();
  }
  v["set"].Bool(b.Set);
  v["carried_credentials"].Bool(b.CarriedCredentials);
}

void NameResolutionOf(Sink& s, const report::NameResolution& b) {
  Object v(s);
  Text(v["name"], b.Name);
  Text(v["view"], b.View.String());
  // The choice of helper has to agree with the schema: one that writes null fits only a member
  // declared nullable, because the checker reports null anywhere else.
  Optional(v["resolver"], b.Resolver);
  Optional(v["query_type"], b.QueryType);
  Optional(v["response_code"], b.ResponseCode);
  OptionalWord(v["no_answer"], b.NoAnswer);
  Texts(v["addresses"], b.Addresses);
  v["duration_ms"].Int(b.DurationMS);
  OptionalWord(v["divergence"], b.Divergence);
}

void TCPConnectOf(Sink& s, const report::TCPConnect& b) {
  Object v(s);
  Text(v["address"], b.Address);
  v["port"].Int(b.Port);
  Text(v["outcome"], b.Outcome.String());
  v["duration_ms"].Int(b.DurationMS);
}

// Certificate times are written in whole seconds, in UTC.
void CertificateTime(Sink& s, const base::Instant& t) {
  // The instant is moved to UTC before it is formatted: midnight on 1 January 2025 at +02:00 is
  // written as 2024-12-31T22:00:00Z.
  Text(s, base::FormatRFC3339(t.UTC(), false));
}

// Handed to NullableList as the writer of one element, so its shape, a sink and one value, has to
// stay. The same holds for the other writers passed to List, NullableList and Present.
void CertificateOf(Sink& s, const report::Certificate& c) {
  Object v(s);
  Text(v["subject"], c.Subject);
  Text(v["issuer"], c.Issuer);
  Texts(v["dns_names"], c.DNSNames);
  CertificateTime(v["not_before"], c.NotBefore);
  CertificateTime(v["not_after"], c.NotAfter);
  Text(v["fingerprint_sha256"], c.FingerprintSHA256);
  v["is_ca"].Bool(c.IsCA);
}

// What a handshake negotiated is written only when it completed, and the
// chain only with a chain list: an incomplete handshake shows no leftovers.
void TLSHandshakeOf(Sink& s, const report::TLSHandshake& b) {
  const bool done = b.Completed;
  // Needs both conditions. With Completed false and two certificates held, chain and
  // chain_complete are both null; with Completed true and an empty list, chain_complete is still a
  // real true or false.
  const bool chain = done && b.Chain.has_value();
  Object v(s);
  // Writes a member as its value or as null. The key is taken before the choice, so it appears in
  // either case and the set of keys does not depend on the handshake's outcome.
  auto when = [&v](bool written, std::string_view name, auto write) {
    Sink& member = v[name];
    if (written) {
      write(member);
    } else {
      member.Null();
    }
  };
  Text(v["address"], b.Address);
  v["port"].Int(b.Port);
  v["completed"].Bool(b.Completed);
  Optional(v["not_completed"], b.NotCompleted);
  // The lambda's own s is the member's sink and hides the outer one; a write to the outer sink
  // would not go to this member.
  when(done, "version", [&](Sink& s) { Optional(s, b.Version); });
  when(done, "cipher_suite", [&](Sink& s) { s.Uint(b.CipherSuite); });
  when(done, "cipher_suite_name", [&](Sink& s) { Optional(s, b.CipherSuiteName); });
  when(done, "server_name", [&](Sink& s) { Optional(s, b.ServerName); });
  when(done, "alpn", [&](Sink& s) { Optional(s, b.ALPN); });
  when(done, "client_certificate_requested", [&](Sink& s) { s.Bool(b.ClientCertificateRequested); });
  when(done, "leaf_fingerprint_sha256", [&](Sink& s) { Optional(s, b.LeafFingerprintSHA256); });
  when(chain, "chain_complete", [&](Sink& s) { s.Bool(b.ChainComplete); });
  // These two answers, like not_completed above, do not pass through the completion test and are
  // written from the model for an incomplete handshake too.
  Answer(v["matches_first_address"], b.MatchesFirstAddress);
  Answer(v["name_covered"], b.NameCovered);
  // The condition already includes has_value, so the list is present whenever this lambda runs.
  when(chain, "chain", [&](Sink& s) { NullableList(s, b.Chain, CertificateOf); });
}

// Elevation is written from its own field whatever RequiresElevation says, while the HTML page
// shows that text only when the flag is set.
void FixOf(Sink& s, const report::Fix& f) {
  Object v(s);
  Text(v["command"], f.Command);
  Texts(v["placeholders"], f.Placeholders);
  v["requires_elevation"].Bool(f.RequiresElevation);
  Optional(v["elevation"], f.Elevation);
  Optional(v["caveat"], f.Caveat);
}

// Names a store by runtime and instance, the same two keys that open a trust store's own body, so
// a reader can match defers_to with the store it means.
void StoreRefOf(Sink& s, const report::StoreRef& r) {
  Object v(s);
  Text(v["runtime"], r.Runtime);
  Text(v["instance"], r.Instance);
}

void TrustStoreOf(Sink& s, const report::TrustStore& b) {
  Object v(s);
  Text(v["runtime"], b.Runtime);
  Text(v["instance"], b.Instance);
  Text(v["variant"], b.Variant);
  Text(v["architecture"], b.Architecture);
  Text(v["store_path"], b.StorePath);
  Text(v["store_form"], b.StoreForm.String());
  Text(v["backend"], b.Backend);
  // The nested object is written by its own function, which opens a fresh Object on this member's
  // sink.
  Present(v["defers_to"], b.DefersTo, StoreRefOf);
  v["trust_anchor_count"].Int(b.TrustAnchorCount);
  Answer(v["trusts_presented_chain"], b.TrustsPresentedChain);
  Optional(v["not_assessed"], b.NotAssessed);
  Texts(v["selected_by"], b.SelectedBy);
  OptionalWord(v["trust_failure"], b.TrustFailure);
  Present(v["fix"], b.Fix, FixOf);
}

void InspectionOf(Sink& s, const report::Inspection& i) {
  Object v(s);
  Text(v["product"], i.Product);
  Text(v["matched_attribute"], i.MatchedAttribute);
}

void SigningAuthorityOf(Sink& s, const report::SigningAuthority& b) {
  Object v(s);
  Text(v["issuer"], b.Issuer);
  Text(v["leaf_fingerprint_sha256"], b.LeafFingerprint);
  Text(v["held_by"], b.HeldBy.String());
  Texts(v["trusting_stores"], b.TrustingStores);
  Texts(v["refusing_stores"], b.RefusingStores);
  Text(v["caveat"], b.Caveat);
  Present(v["inspection"], b.Inspection, InspectionOf);
}

// Serves both the servers list and the selected server, so a key added here appears in both places
// and the schema has to declare it in both.
void ProxyServerOf(Sink& s, const report::ProxyServer& server) {
  Object v(s);
  Text(v["protocol"], server.Protocol);
  Text(v["scheme"], server.Scheme);
  Text(v["address"], server.Address);
  v["carried_credentials"].Bool(server.CarriedCredentials);
}

void BypassRuleOf(Sink& s, const report::ProxyBypassRule& r) {
  Object v(s);
  Text(v["rule"], r.Rule);
  v["bypasses"].Bool(r.Bypasses);
}

// Everything is written whatever Read says; unlike the handshake, a stack that was not read has no
// members forced to null here.
void ProxyStackOf(Sink& s, const report::ProxyStack& b) {
  Object v(s);
  Text(v["stack"], b.Stack);
  v["read"].Bool(b.Read);
  Optional(v["detail"], b.Detail);
  NullableList(v["servers"], b.Servers, ProxyServerOf);
  Present(v["selected"], b.Selected, ProxyServerOf);
  Text(v["bypass"], b.Bypass);
  v["bypass_set"].Bool(b.BypassSet);
  NullableList(v["bypass_rules"], b.BypassRules, BypassRuleOf);
  Text(v["pac_url"], b.PACURL);
  Tristate(v["auto_detect"], b.AutoDetect);
  Texts(v["caveats"], b.Caveats);
}

void StackDivergenceOf(Sink& s, const report::StackDivergence& b) {
  Object v(s);
  Text(v["class"], b.Class);
  Texts(v["stacks"], b.Stacks);
}

// Used for the directives list and for the selected directive, which therefore keep the same
// shape.
void DirectiveOf(Sink& s, const report::PACDirective& d) {
  Object v(s);
  Text(v["kind"], d.Kind);
  Text(v["endpoint"], d.Endpoint);
  v["recognised"].Bool(d.Recognised);
}

void PACScriptOf(Sink& s, const report::PACScript& b) {
  Object v(s);
  Text(v["url"], b.URL);
  Texts(v["named_by"], b.NamedBy);
  v["fetched"].Bool(b.Fetched);
  Optional(v["detail"], b.Detail);
  Text(v["outcome"], b.Outcome);
  Text(v["answer"], b.Answer);
  NullableList(v["directives"], b.Directives, DirectiveOf);
  Present(v["selected"], b.Selected, DirectiveOf);
  // Asked is an optional list in the model, so it takes the nullable helper, unlike named_by and
  // caveats. The HTML page treats an absent and an empty list alike.
  NullableTexts(v["asked"], b.Asked);
  Texts(v["caveats"], b.Caveats);
}

void AuthSchemeOf(Sink& s, const report::ProxyAuthScheme& scheme) {
  Object v(s);
  Text(v["scheme"], scheme.Scheme);
  Text(v["realm"], scheme.Realm);
}

void ProxyChallengeOf(Sink& s, const report::ProxyChallenge& b) {
  Object v(s);
  Text(v["endpoint"], b.Endpoint);
  Texts(v["named_by"], b.NamedBy);
  // A flag here, whereas the key of the same name in a PAC script body is a list of names.
  v["asked"].Bool(b.Asked);
  Optional(v["detail"], b.Detail);
  Text(v["query"], b.Query);
  v["status"].Int(b.Status);
  List(v["schemes"], b.Schemes, AuthSchemeOf);
  v["carried_credentials"].Bool(b.CarriedCredentials);
  Texts(v["caveats"], b.Caveats);
}

}  // namespace

// Writes one finding, choosing bodies by what the optionals hold and not by Kind: a finding
// holding both TCPConnect and TrustStore gets both. A new body needs its writer, a line here and a
// field in the schema, since the checker reports members that are not declared.
void FindingOf(Sink& s, const report::Finding& f) {
  Object v(s);
  Text(v["kind"], f.Kind.String());
  Text(v["summary"], f.Summary);
  Text(v["source"], f.Source.String());
  // Whatever bodies the finding holds are written; the contract of exactly
  // one is judged elsewhere.
  Present(v["environment_variable"], f.EnvironmentVariable, EnvironmentVariableOf);
  Present(v["name_resolution"], f.NameResolution, NameResolutionOf);
  Present(v["tcp_connect"], f.TCPConnect, TCPConnectOf);
  Present(v["tls_handshake"], f.TLSHandshake, TLSHandshakeOf);
  Present(v["trust_store"], f.TrustStore, TrustStoreOf);
  Present(v["signing_authority"], f.SigningAuthority, SigningAuthorityOf);
  Present(v["proxy_stack"], f.ProxyStack, ProxyStackOf);
  Present(v["stack_divergence"], f.StackDivergence, StackDivergenceOf);
  Present(v["pac_script"], f.PACScript, PACScriptOf);
  Present(v["proxy_challenge"], f.ProxyChallenge, ProxyChallengeOf);
}

}  // namespace vantrel::adapter::render::detail
