/*
 * Presents how each program reads a NO_PROXY list for one address, in two forms: DataOf builds a
 * JSON value and ViewOf builds blocks to display. Both only read the same Asked and keep its
 * answers in their given order, so either can be called without the other. The data keeps one list
 * with a direct flag on each reading, while the view splits the readings by that flag into two
 * titled blocks.
 */
#include <fmt/format.h>

#include "internal/base/ip.hpp"
#include "internal/tool/noproxy/asked.hpp"

namespace vantrel::tool::noproxy {
namespace {

using core::proxy::Basis;
using jsontext::Value;

// Empty text becomes JSON null, so a reader of the data can tell "there is none" without comparing
// against an empty string.
Value textOrNull(const std::string& text) {
  return text.empty() ? Value::Null() : Value::String(text);
}

spec::Block addressBlock(const Asked& asked) {
  const core::proxy::Target& t = asked.address.target;
  spec::Field port{"Port", std::to_string(asked.address.port)};
  // Port 0 means that the address named no port. The view then shows the port that will be used
  // and says so in the note: "https" gives 443 and any other scheme gives 80. DataOf reports the
  // same case as null.
  if (asked.address.port == 0) {
    port.Value = t.Scheme == "https" ? "443" : "80";
    port.Note = fmt::format("the {} default - the address names none", t.Scheme);
  }
  return {.Kind = spec::BlockKind::Fields,
          .Title = "Address",
          .Fields = {{"Scheme", t.Scheme}, {"Host", t.Host}, std::move(port)}};
}

// Puts the basis of a decision into words. Any basis without a branch of its own ends as "no entry
// applies", so a new kind of basis needs a branch here or it is described wrongly.
std::string because(const Asked& asked, const core::proxy::Decision& d) {
  if (d.Basis == Basis::Entry) return fmt::format("entry \"{}\"", d.Entry);
  if (d.Basis == Basis::Local) {
    return base::ParseIP(asked.address.target.Host) ? "a loopback address is never proxied"
                                                    : "localhost is never proxied";
  }
  if (d.Basis == Basis::WholeValue) return "the whole list is *";
  return "no entry applies";
}

spec::Field row(const Asked& asked, const Answer& a) {
  std::string note = a.rule.Versions();
  // The condition is joined to the versions in one note, since a field has a single note. Without
  // a condition the note is the versions alone, with no trailing comma.
  if (const std::string condition = a.rule.Condition(); !condition.empty()) {
    note += ", only with " + condition;
  }
  return {a.rule.Program(), because(asked, a.decision), std::move(note)};
}

// The readings that answer `direct`, one row each; no block when none does.
void addRows(std::vector<spec::Block>& view, const Asked& asked, bool direct, std::string title) {
  spec::Block b{.Kind = spec::BlockKind::Fields, .Title = std::move(title)};
  for (const Answer& a : asked.answers) {
    if (a.decision.Direct == direct) b.Fields.push_back(row(asked, a));
  }
  if (!b.Fields.empty()) view.push_back(std::move(b));
}

spec::Block text(std::string title, std::string body) {
  return {.Kind = spec::BlockKind::Text, .Title = std::move(title), .Body = std::move(body)};
}

}  // namespace

Value DataOf(const Asked& asked) {
  const core::proxy::Target& t = asked.address.target;
  Value address = Value::Object();
  address.Add("scheme", Value::String(t.Scheme));
  address.Add("host", Value::String(t.Host));
  address.Add("port", asked.address.port == 0 ? Value::Null() : Value::Int(asked.address.port));
  Value readings = Value::Array();
  for (const Answer& a : asked.answers) {
    Value r = Value::Object();
    r.Add("program", Value::String(a.rule.ProgramKey()));
    r.Add("name", Value::String(a.rule.Program()));
    r.Add("versions", Value::String(a.rule.Versions()));
    r.Add("condition", textOrNull(a.rule.Condition()));
    r.Add("direct", Value::Bool(a.decision.Direct));
    // The entry is null when the decision names none; "basis" still tells why the reading came out
    // as it did.
    r.Add("entry", textOrNull(a.decision.Entry));
    r.Add("basis", Value::String(a.decision.Basis.String()));
    readings.Push(std::move(r));
  }
  Value data = Value::Object();
  data.Add("address", std::move(address));
  data.Add("readings", std::move(readings));
  return data;
}

std::vector<spec::Block> ViewOf(const Asked& asked) {
  std::vector<spec::Block> view{addressBlock(asked)};
  // The direct group comes before the proxied one. The two calls pass opposite flags, so each
  // answer lands in exactly one of the two blocks.
  addRows(view, asked, true, "Directly, without the proxy");
  addRows(view, asked, false, "Through the proxy");
  view.push_back(text(
      "When this applies",
      "These are the answers of programs that take their proxy from the environment. A program given no proxy goes directly whatever the list says, and Node.js takes no proxy from the environment unless NODE_USE_ENV_PROXY=1 is set or it is started with --use-env-proxy."));
  view.push_back(
      text("Java",
           "Java does not read NO_PROXY. A JVM takes its proxy from the http.proxyHost and https.proxyHost properties and its exceptions from http.nonProxyHosts - or, with java.net.useSystemProxies=true, from the system's own proxy settings."));
  return view;
}

}  // namespace vantrel::tool::noproxy
