// The ten finding bodies of the JSON form, key by key in the document's
// order.
#include "internal/adapter/render/json_parts.hpp"
#include "internal/base/instant.hpp"

namespace vantrel::adapter::render::detail {

namespace {

namespace report = core::report;

Value EnvironmentVariableOf(const report::EnvironmentVariable& b) {
  Value v = Value::Object();
  v.Add("name", Text(b.Name));
  // An unset variable has no value, whatever text the model holds.
  v.Add("value", b.Set ? Text(b.Value) : Value::Null());
  v.Add("set", Value::Bool(b.Set));
  v.Add("carried_credentials", Value::Bool(b.CarriedCredentials));
  return v;
}

Value NameResolutionOf(const report::NameResolution& b) {
  Value v = Value::Object();
  v.Add("name", Text(b.Name));
  v.Add("view", Text(b.View.String()));
  v.Add("resolver", Optional(b.Resolver));
  v.Add("query_type", Optional(b.QueryType));
  v.Add("response_code", Optional(b.ResponseCode));
  v.Add("no_answer", OptionalWord(b.NoAnswer));
  v.Add("addresses", Texts(b.Addresses));
  v.Add("duration_ms", Value::Int(b.DurationMS));
  v.Add("divergence", OptionalWord(b.Divergence));
  return v;
}

Value TCPConnectOf(const report::TCPConnect& b) {
  Value v = Value::Object();
  v.Add("address", Text(b.Address));
  v.Add("port", Value::Int(b.Port));
  v.Add("outcome", Text(b.Outcome.String()));
  v.Add("duration_ms", Value::Int(b.DurationMS));
  return v;
}

// Certificate times are written in whole seconds, in UTC.
Value CertificateTime(const base::Instant& t) { return Text(base::FormatRFC3339(t.UTC(), false)); }

Value CertificateOf(const report::Certificate& c) {
  Value v = Value::Object();
  v.Add("subject", Text(c.Subject));
  v.Add("issuer", Text(c.Issuer));
  v.Add("dns_names", Texts(c.DNSNames));
  v.Add("not_before", CertificateTime(c.NotBefore));
  v.Add("not_after", CertificateTime(c.NotAfter));
  v.Add("fingerprint_sha256", Text(c.FingerprintSHA256));
  v.Add("is_ca", Value::Bool(c.IsCA));
  return v;
}

// What a handshake negotiated is written only when it completed, and the
// chain only with a chain list: an incomplete handshake shows no leftovers.
Value TLSHandshakeOf(const report::TLSHandshake& b) {
  const bool done = b.Completed;
  const bool chain = done && b.Chain.has_value();
  auto when = [](bool written, Value v) { return written ? std::move(v) : Value::Null(); };
  Value v = Value::Object();
  v.Add("address", Text(b.Address));
  v.Add("port", Value::Int(b.Port));
  v.Add("completed", Value::Bool(b.Completed));
  v.Add("not_completed", Optional(b.NotCompleted));
  v.Add("version", when(done, Optional(b.Version)));
  v.Add("cipher_suite", when(done, Value::Uint(b.CipherSuite)));
  v.Add("cipher_suite_name", when(done, Optional(b.CipherSuiteName)));
  v.Add("server_name", when(done, Optional(b.ServerName)));
  v.Add("alpn", when(done, Optional(b.ALPN)));
  v.Add("client_certificate_requested", when(done, Value::Bool(b.ClientCertificateRequested)));
  v.Add("leaf_fingerprint_sha256", when(done, Optional(b.LeafFingerprintSHA256)));
  v.Add("chain_complete", when(chain, Value::Bool(b.ChainComplete)));
  v.Add("matches_first_address", Answer(b.MatchesFirstAddress));
  v.Add("name_covered", Answer(b.NameCovered));
  v.Add("chain", when(chain, NullableList(b.Chain, CertificateOf)));
  return v;
}

Value FixOf(const report::Fix& f) {
  Value v = Value::Object();
  v.Add("command", Text(f.Command));
  v.Add("placeholders", Texts(f.Placeholders));
  v.Add("requires_elevation", Value::Bool(f.RequiresElevation));
  v.Add("elevation", Optional(f.Elevation));
  v.Add("caveat", Optional(f.Caveat));
  return v;
}

Value StoreRefOf(const report::StoreRef& r) {
  Value v = Value::Object();
  v.Add("runtime", Text(r.Runtime));
  v.Add("instance", Text(r.Instance));
  return v;
}

Value TrustStoreOf(const report::TrustStore& b) {
  Value v = Value::Object();
  v.Add("runtime", Text(b.Runtime));
  v.Add("instance", Text(b.Instance));
  v.Add("variant", Text(b.Variant));
  v.Add("architecture", Text(b.Architecture));
  v.Add("store_path", Text(b.StorePath));
  v.Add("store_form", Text(b.StoreForm.String()));
  v.Add("backend", Text(b.Backend));
  v.Add("defers_to", Present(b.DefersTo, StoreRefOf));
  v.Add("trust_anchor_count", Value::Int(b.TrustAnchorCount));
  v.Add("trusts_presented_chain", Answer(b.TrustsPresentedChain));
  v.Add("not_assessed", Optional(b.NotAssessed));
  v.Add("selected_by", Texts(b.SelectedBy));
  v.Add("trust_failure", OptionalWord(b.TrustFailure));
  v.Add("fix", Present(b.Fix, FixOf));
  return v;
}

Value InspectionOf(const report::Inspection& i) {
  Value v = Value::Object();
  v.Add("product", Text(i.Product));
  v.Add("matched_attribute", Text(i.MatchedAttribute));
  return v;
}

Value SigningAuthorityOf(const report::SigningAuthority& b) {
  Value v = Value::Object();
  v.Add("issuer", Text(b.Issuer));
  v.Add("leaf_fingerprint_sha256", Text(b.LeafFingerprint));
  v.Add("held_by", Text(b.HeldBy.String()));
  v.Add("trusting_stores", Texts(b.TrustingStores));
  v.Add("refusing_stores", Texts(b.RefusingStores));
  v.Add("caveat", Text(b.Caveat));
  v.Add("inspection", Present(b.Inspection, InspectionOf));
  return v;
}

Value ProxyServerOf(const report::ProxyServer& s) {
  Value v = Value::Object();
  v.Add("protocol", Text(s.Protocol));
  v.Add("scheme", Text(s.Scheme));
  v.Add("address", Text(s.Address));
  v.Add("carried_credentials", Value::Bool(s.CarriedCredentials));
  return v;
}

Value BypassRuleOf(const report::ProxyBypassRule& r) {
  Value v = Value::Object();
  v.Add("rule", Text(r.Rule));
  v.Add("bypasses", Value::Bool(r.Bypasses));
  return v;
}

Value ProxyStackOf(const report::ProxyStack& b) {
  Value v = Value::Object();
  v.Add("stack", Text(b.Stack));
  v.Add("read", Value::Bool(b.Read));
  v.Add("detail", Optional(b.Detail));
  v.Add("servers", NullableList(b.Servers, ProxyServerOf));
  v.Add("selected", Present(b.Selected, ProxyServerOf));
  v.Add("bypass", Text(b.Bypass));
  v.Add("bypass_set", Value::Bool(b.BypassSet));
  v.Add("bypass_rules", NullableList(b.BypassRules, BypassRuleOf));
  v.Add("pac_url", Text(b.PACURL));
  v.Add("auto_detect", Tristate(b.AutoDetect));
  v.Add("caveats", Texts(b.Caveats));
  return v;
}

Value StackDivergenceOf(const report::StackDivergence& b) {
  Value v = Value::Object();
  v.Add("class", Text(b.Class));
  v.Add("stacks", Texts(b.Stacks));
  return v;
}

Value DirectiveOf(const report::PACDirective& d) {
  Value v = Value::Object();
  v.Add("kind", Text(d.Kind));
  v.Add("endpoint", Text(d.Endpoint));
  v.Add("recognised", Value::Bool(d.Recognised));
  return v;
}

Value PACScriptOf(const report::PACScript& b) {
  Value v = Value::Object();
  v.Add("url", Text(b.URL));
  v.Add("named_by", Texts(b.NamedBy));
  v.Add("fetched", Value::Bool(b.Fetched));
  v.Add("detail", Optional(b.Detail));
  v.Add("outcome", Text(b.Outcome));
  v.Add("answer", Text(b.Answer));
  v.Add("directives", NullableList(b.Directives, DirectiveOf));
  v.Add("selected", Present(b.Selected, DirectiveOf));
  v.Add("asked", NullableTexts(b.Asked));
  v.Add("caveats", Texts(b.Caveats));
  return v;
}

Value AuthSchemeOf(const report::ProxyAuthScheme& s) {
  Value v = Value::Object();
  v.Add("scheme", Text(s.Scheme));
  v.Add("realm", Text(s.Realm));
  return v;
}

Value ProxyChallengeOf(const report::ProxyChallenge& b) {
  Value v = Value::Object();
  v.Add("endpoint", Text(b.Endpoint));
  v.Add("named_by", Texts(b.NamedBy));
  v.Add("asked", Value::Bool(b.Asked));
  v.Add("detail", Optional(b.Detail));
  v.Add("query", Text(b.Query));
  v.Add("status", Value::Int(b.Status));
  v.Add("schemes", List(b.Schemes, AuthSchemeOf));
  v.Add("carried_credentials", Value::Bool(b.CarriedCredentials));
  v.Add("caveats", Texts(b.Caveats));
  return v;
}

}  // namespace

Value FindingOf(const report::Finding& f) {
  Value v = Value::Object();
  v.Add("kind", Text(f.Kind.String()));
  v.Add("summary", Text(f.Summary));
  v.Add("source", Text(f.Source.String()));
  // Whatever bodies the finding holds are written; the contract of exactly
  // one is judged elsewhere.
  v.Add("environment_variable", Present(f.EnvironmentVariable, EnvironmentVariableOf));
  v.Add("name_resolution", Present(f.NameResolution, NameResolutionOf));
  v.Add("tcp_connect", Present(f.TCPConnect, TCPConnectOf));
  v.Add("tls_handshake", Present(f.TLSHandshake, TLSHandshakeOf));
  v.Add("trust_store", Present(f.TrustStore, TrustStoreOf));
  v.Add("signing_authority", Present(f.SigningAuthority, SigningAuthorityOf));
  v.Add("proxy_stack", Present(f.ProxyStack, ProxyStackOf));
  v.Add("stack_divergence", Present(f.StackDivergence, StackDivergenceOf));
  v.Add("pac_script", Present(f.PACScript, PACScriptOf));
  v.Add("proxy_challenge", Present(f.ProxyChallenge, ProxyChallengeOf));
  return v;
}

}  // namespace vantrel::adapter::render::detail
