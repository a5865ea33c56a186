/*
 * Turns findings and certificates into short texts. FindingValue tests the possible bodies in a
 * fixed order and gives the first one present to its formatter, so the order matters only if a
 * finding carries several. SplitNotSet uses SaysOnlyNotSet to separate findings that need a row of
 * their own from those whose variable name is enough.
 */
#include "internal/adapter/render/finding_text.hpp"

#include <fmt/format.h>

#include "internal/adapter/render/report_text.hpp"
#include "internal/adapter/render/visible.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;

std::string ResolutionValue(const report::NameResolution& b) {
  std::string addresses = Joined(Listed(b.Addresses));
  // A duration of zero or less is left out. With 12 ms and no addresses the value is "12 ms"; with
  // addresses, two blanks set the duration apart from them.
  if (b.DurationMS <= 0) return addresses;
  if (addresses.empty()) return fmt::format("{} ms", b.DurationMS);
  return fmt::format("{}  {} ms", addresses, b.DurationMS);
}

std::string ConnectValue(const report::TCPConnect& b) {
  // The duration appears only when the connection was reached: "port 443, 20 ms", otherwise "port
  // 443".
  if (b.Outcome.Reached()) return fmt::format("port {}, {} ms", b.Port, b.DurationMS);
  return fmt::format("port {}", b.Port);
}

std::string HandshakeValue(const report::TLSHandshake& b) {
  if (!b.Completed) return "";
  std::vector<std::string> parts;
  for (const std::string* p : {&b.Version, &b.CipherSuiteName, &b.ALPN}) {
    // Empty fields are skipped so that they leave no blank entries in the joined text.
    if (!p->empty()) parts.push_back(*p);
  }
  return Joined(parts);
}

std::string StackValue(const report::ProxyStack& b) {
  std::vector<std::string> parts;
  // The selected address, when there is one, comes ahead of the bypass rules.
  if (b.Selected) parts.push_back(b.Selected->Address);
  for (const report::ProxyBypassRule& r : Listed(b.BypassRules)) {
    parts.push_back(fmt::format("{}: {}", r.Rule, r.Bypasses ? "direct" : "via proxy"));
  }
  return Joined(parts);
}

std::string PACScriptValue(const report::PACScript& b) {
  if (!b.Selected) return "";
  if (b.Selected->Endpoint.empty()) return b.Selected->Kind;
  return b.Selected->Kind + " " + b.Selected->Endpoint;
}

std::string ChallengeValue(const report::ProxyChallenge& b) {
  std::vector<std::string> parts{b.Endpoint};
  // The endpoint is listed in either case, the schemes only if the proxy asked.
  if (b.Asked) {
    for (const report::ProxyAuthScheme& s : Listed(b.Schemes)) parts.push_back(s.Scheme);
  }
  return Joined(parts);
}

}  // namespace

std::string FindingValue(const report::Finding& f) {
  // An unset variable ends the search with an empty value; later bodies are not tried.
  if (f.EnvironmentVariable) return f.EnvironmentVariable->Set ? f.EnvironmentVariable->Value : "";
  if (f.NameResolution) return ResolutionValue(*f.NameResolution);
  if (f.TCPConnect) return ConnectValue(*f.TCPConnect);
  if (f.TLSHandshake) return HandshakeValue(*f.TLSHandshake);
  if (f.ProxyStack) return StackValue(*f.ProxyStack);
  if (f.PACScript) return PACScriptValue(*f.PACScript);
  if (f.ProxyChallenge) return ChallengeValue(*f.ProxyChallenge);
  return "";
}

std::string NamesLine(const report::Certificate& c) {
  const std::vector<std::string>& names = Listed(c.DNSNames);
  if (names.empty()) return c.IsCA ? "" : "none presented";
  return Joined(VisibleAll(names));
}

std::string SubjectLine(const report::Certificate& c) {
  if (!c.Subject.empty()) return Visible(c.Subject);
  if (!Listed(c.DNSNames).empty()) return "(no subject - identified by the names below, which RFC 5280 requires)";
  return "(no subject and no names - this certificate does not say what it is for)";
}

std::vector<std::string> CaveatsOf(const report::Finding& f) {
  if (f.PACScript) return Listed(f.PACScript->Caveats);
  if (f.ProxyStack) return Listed(f.ProxyStack->Caveats);
  if (f.ProxyChallenge) return Listed(f.ProxyChallenge->Caveats);
  return {};
}

bool SaysOnlyNotSet(const report::Finding& f) {
  if (!f.EnvironmentVariable) return false;
  const report::EnvironmentVariable& v = *f.EnvironmentVariable;
  // All three conditions must hold. A finding with another source or a differently worded summary
  // keeps its row, because a bare name would lose what it says.
  return !v.Set && f.Source == report::Source::Default && f.Summary == report::NotSetSummary(v.Name);
}

NotSetSplit SplitNotSet(const std::vector<report::Finding>& findings) {
  NotSetSplit split;
  for (const report::Finding& f : findings) {
    if (SaysOnlyNotSet(f)) {
      // The dereference relies on SaysOnlyNotSet, which is true only when the body is present.
      // Only the name is kept, and both lists follow the input order.
      split.not_set.push_back(f.EnvironmentVariable->Name);
    } else {
      split.rows.push_back(f);
    }
  }
  return split;
}

}  // namespace vantrel::adapter::render
