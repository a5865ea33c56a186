#include "internal/adapter/render/json_form.hpp"

#include "internal/adapter/render/json_parts.hpp"
#include "internal/adapter/render/json_schema.hpp"
#include "internal/adapter/render/visible.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::adapter::render {

namespace {

namespace report = core::report;
namespace jsontext = tool::jsontext;
using namespace detail;

Value ToolOf(const report::Tool& t) {
  Value v = Value::Object();
  v.Add("name", Text(t.Name));
  v.Add("version", Text(t.Version));
  return v;
}

Value PlatformOf(const report::Platform& p) {
  Value v = Value::Object();
  v.Add("os", Text(p.OS));
  v.Add("arch", Text(p.Arch));
  v.Add("container", Tristate(p.Container));
  return v;
}

Value RunOf(const report::Run& r) {
  Value v = Value::Object();
  v.Add("started_at", Text(base::FormatRFC3339(r.StartedAt.UTC(), true)));
  v.Add("duration_ms", Value::Int(base::Milliseconds(base::RoundToMillisecond(r.Duration))));
  v.Add("target", Text(r.Target));
  v.Add("privilege_level", Text(r.PrivilegeLevel.String()));
  v.Add("platform", PlatformOf(r.Platform));
  v.Add("redacted", Value::Bool(r.Redacted));
  v.Add("budget_exceeded", Value::Bool(r.BudgetExceeded));
  return v;
}

Value VerdictOf(const report::Verdict& d) {
  Value v = Value::Object();
  v.Add("status", Text(d.Status.String()));
  v.Add("sentence", Text(d.Sentence));
  v.Add("layer", OptionalWord(d.Layer));
  v.Add("exit_code", Value::Int(d.ExitCode.Int()));
  return v;
}

Value LayerOf(const report::LayerResult& row) {
  Value v = Value::Object();
  v.Add("id", Text(row.ID.String()));
  v.Add("name", Text(row.ID.Name()));
  v.Add("status", Text(row.Status.String()));
  v.Add("reason", OptionalWord(row.Reason));
  v.Add("detail", Optional(row.Detail));
  v.Add("findings", NullableList(row.Findings, FindingOf));
  return v;
}

Value NoteOf(const report::Note& n) {
  Value v = Value::Object();
  v.Add("kind", Text(n.Kind.String()));
  v.Add("layer", OptionalWord(n.Layer));
  v.Add("field", Optional(n.Field));
  v.Add("reason", OptionalWord(n.Reason));
  v.Add("detail", Text(n.Detail));
  return v;
}

Value DocumentFor(const report::Report& r) {
  Value v = Value::Object();
  v.Add("schema_version", Text(std::string(kSchemaVersion)));
  v.Add("tool", ToolOf(r.Tool));
  v.Add("run", RunOf(r.Run));
  v.Add("verdict", VerdictOf(r.Verdict));
  v.Add("layers", List(r.Layers, LayerOf));
  v.Add("notes", List(r.Notes, NoteOf));
  return v;
}

// Every text of the document becomes valid UTF-8, each broken byte written
// as \xNN so it stays visible; control characters are left to the escaping.
void DecodeSafely(Value& v) {
  if (v.Kind == jsontext::Kind::String) v.Text = Decodable(v.Text);
  for (Value& item : v.Items) DecodeSafely(item);
  for (jsontext::Member& m : v.Members) DecodeSafely(m.Value);
}

}  // namespace

Value Document(const report::Report& report) {
  Value document = DocumentFor(report);
  DecodeSafely(document);
  return document;
}

base::Result<std::string> Write(const Value& document, std::size_t expected) {
  auto text = jsontext::Encode(
      document, {.escaping = jsontext::Escaping::HTMLSafe, .indent = true}, expected + 1);
  if (!text) return text;
  *text += '\n';
  return text;
}

base::Result<std::string> Encode(const report::Report& report) { return Write(Document(report)); }

}  // namespace vantrel::adapter::render
