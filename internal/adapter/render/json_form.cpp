/*
 * Describes a report to a sink one value at a time, so one description can build a document value
 * or be compared with saved text as it goes. Emit opens the root object and hands each part of the
 * report to its own function, which opens a nested object on the same sink. The order of the
 * statements is the order of the keys. A nested object has to be closed before the next key is
 * named, which the scope of its Object sees to.
 */
#include "internal/adapter/render/json_form.hpp"

#include "internal/adapter/render/json_parts.hpp"
#include "internal/adapter/render/json_schema.hpp"
#include "internal/adapter/render/visible.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/jsontext/build.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::adapter::render {

namespace {

namespace report = core::report;
namespace jsontext = tool::jsontext;
using jsontext::Value;
using detail::FindingOf;
using detail::List;
using detail::NullableList;
using detail::Object;
using detail::Optional;
using detail::OptionalWord;
using detail::Sink;
using detail::Text;
using detail::Tristate;

void ToolOf(Sink& s, const report::Tool& t) {
  Object v(s);
  Text(v["name"], t.Name);
  Text(v["version"], t.Version);
}

void PlatformOf(Sink& s, const report::Platform& p) {
  Object v(s);
  Text(v["os"], p.OS);
  Text(v["arch"], p.Arch);
  Tristate(v["container"], p.Container);
}

void RunOf(Sink& s, const report::Run& r) {
  Object v(s);
  Text(v["started_at"], base::FormatRFC3339(r.StartedAt.UTC(), true));
  // The duration is rounded before it is turned into a count: 2490 microseconds give 2 and 2500
  // give 3.
  v["duration_ms"].Int(base::Milliseconds(base::RoundToMillisecond(r.Duration)));
  Text(v["target"], r.Target);
  Text(v["privilege_level"], r.PrivilegeLevel.String());
  PlatformOf(v["platform"], r.Platform);
  v["redacted"].Bool(r.Redacted);
  v["budget_exceeded"].Bool(r.BudgetExceeded);
}

void VerdictOf(Sink& s, const report::Verdict& d) {
  Object v(s);
  Text(v["status"], d.Status.String());
  Text(v["sentence"], d.Sentence);
  OptionalWord(v["layer"], d.Layer);
  v["exit_code"].Int(d.ExitCode.Int());
}

void LayerOf(Sink& s, const report::LayerResult& row) {
  Object v(s);
  Text(v["id"], row.ID.String());
  Text(v["name"], row.ID.Name());
  Text(v["status"], row.Status.String());
  OptionalWord(v["reason"], row.Reason);
  Optional(v["detail"], row.Detail);
  // Null and [] differ here: a layer that holds no list gives null, one that holds an empty list
  // gives [].
  NullableList(v["findings"], row.Findings, FindingOf);
}

void NoteOf(Sink& s, const report::Note& n) {
  Object v(s);
  Text(v["kind"], n.Kind.String());
  OptionalWord(v["layer"], n.Layer);
  Optional(v["field"], n.Field);
  OptionalWord(v["reason"], n.Reason);
  Text(v["detail"], n.Detail);
}

}  // namespace

void detail::Text(Sink& s, std::string_view text) {
  if (base::ValidUTF8(text)) return s.String(text);
  s.String(Decodable(text));
}

void Emit(Sink& s, const report::Report& r) {
  Object v(s);
  Text(v["schema_version"], kSchemaVersion);
  ToolOf(v["tool"], r.Tool);
  RunOf(v["run"], r.Run);
  VerdictOf(v["verdict"], r.Verdict);
  List(v["layers"], r.Layers, LayerOf);
  List(v["notes"], r.Notes, NoteOf);
}

Value Document(const report::Report& report) {
  jsontext::Builder document;
  Emit(document, report);
  return document.Take();
}

namespace {

// Write and WritesAs have to share this style, or a saved text would be compared with a layout
// that Write does not produce.
constexpr jsontext::Style kStyle{.escaping = jsontext::Escaping::HTMLSafe, .indent = true};

}  // namespace

base::Result<std::string> Write(const Value& document, std::size_t expected) {
  // The extra byte is for the line feed appended below.
  auto text = jsontext::Encode(document, kStyle, expected + 1);
  if (!text) return text;
  *text += '\n';
  return text;
}

bool WritesAs(const report::Report& report, std::string_view text) {
  // Checking this first also settles the empty text, for which size() - 1 would wrap round.
  if (!text.ends_with('\n')) return false;
  jsontext::Writer against = jsontext::Writer::Against(kStyle, text.substr(0, text.size() - 1));
  Emit(against, report);
  return against.Matches();
}

base::Result<std::string> Encode(const report::Report& report) { return Write(Document(report)); }

}  // namespace vantrel::adapter::render
