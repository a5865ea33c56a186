/*
 * Turns a tool's outcome into a Document and writes that as JSON. NewDocument copies the notes,
 * checks and view and encodes the data to text straight away, so data that cannot be encoded fails
 * there and not in Marshal. Marshal then writes the members in a fixed order and inserts the
 * encoded data unchanged.
 */
#include "internal/tool/spec/document.hpp"

#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::tool::spec {

namespace {

DocumentBlock BlockOf(const Block& b) {
  DocumentBlock d{.Kind = b.Kind.String(), .Title = b.Title};
  if (b.Kind == BlockKind::Fields) {
    // The list is created even when the block has no fields, so WriteBlock writes an empty array
    // and does not leave the member out.
    d.Fields.emplace();
    for (const Field& f : b.Fields) {
      DocumentField& df = d.Fields->emplace_back(DocumentField{.Label = f.Label, .Value = f.Value});
      // An empty note or status leaves the optional unset, which WriteOptional later writes as
      // null.
      if (!f.Note.empty()) df.Note = f.Note;
      if (!f.Status.Empty()) df.Status = f.Status;
    }
    return d;
  }
  if (b.Kind == BlockKind::Code) d.Language = b.Language;
  d.Body = b.Body;
  return d;
}

void WriteOptional(jsontext::Writer& w, const std::optional<std::string>& s) {
  if (s) {
    w.String(*s);
  } else {
    w.Null();
  }
}

void WriteBlock(jsontext::Writer& w, const DocumentBlock& b) {
  w.BeginObject();
  w.Key("kind");
  w.String(b.Kind);
  w.Key("title");
  w.String(b.Title);
  // Fields, language and body are left out entirely when unset, because the kind decides which of
  // them a block has. A field's note and status differ: their keys are always written, with null
  // for no value.
  if (b.Fields) {
    w.Key("fields");
    w.BeginArray();
    for (const DocumentField& f : *b.Fields) {
      w.BeginObject();
      w.Key("label");
      w.String(f.Label);
      w.Key("value");
      w.String(f.Value);
      w.Key("note");
      WriteOptional(w, f.Note);
      w.Key("status");
      // The status is turned into an optional string first, so that it can go through the same
      // null handling as the note.
      WriteOptional(w, f.Status ? std::optional(f.Status->String()) : std::nullopt);
      w.EndObject();
    }
    w.EndArray();
  }
  if (b.Language) {
    w.Key("language");
    w.String(*b.Language);
  }
  if (b.Body) {
    w.Key("body");
    w.String(*b.Body);
  }
  w.EndObject();
}

}  // namespace

base::Result<Document> NewDocument(const Tool& tool, std::string_view version,
                                   std::string_view evaluatedAt, const Outcome& out) {
  // An outcome without data keeps this text, which is itself valid JSON and can be inserted like
  // encoded data.
  std::string data = "null";
  if (out.Data) {
    // The data gets HTML-safe escaping here, while Marshal uses standard escaping for the rest of
    // the document.
    auto encoded = jsontext::Encode(*out.Data, {.escaping = jsontext::Escaping::HTMLSafe});
    if (!encoded) {
      return base::Fail(base::Wrapf(encoded.error(), "the data of {} does not marshal: {}", tool.ID,
                                    encoded.error()));
    }
    data = std::move(*encoded);
  }
  Document d{
      .SchemaVersion = std::string(kDocumentSchema),
      .Program = {.Name = "vantrel", .Version = std::string(version)},
      .Tool = tool.ID,
      .EvaluatedAt = std::string(evaluatedAt),
      .Notes = out.Notes,
      .Data = std::move(data),
  };
  for (const Check& c : out.Checks) {
    d.Checks.push_back({.ID = c.ID, .Status = c.Status, .Summary = c.Summary});
  }
  for (const Block& b : out.View) d.View.push_back(BlockOf(b));
  return d;
}

base::Result<std::string> Document::Marshal() const {
  jsontext::Writer w({.escaping = jsontext::Escaping::Standard, .indent = true},
                     2 * Data.size() + 4096);
  w.BeginObject();
  w.Key("schema_version");
  w.String(SchemaVersion);
  w.Key("program");
  w.BeginObject();
  w.Key("name");
  w.String(Program.Name);
  w.Key("version");
  w.String(Program.Version);
  w.EndObject();
  w.Key("tool");
  w.String(Tool);
  w.Key("evaluated_at");
  w.String(EvaluatedAt);
  w.Key("notes");
  w.BeginArray();
  for (const std::string& n : Notes) w.String(n);
  w.EndArray();
  w.Key("checks");
  w.BeginArray();
  for (const DocumentCheck& c : Checks) {
    w.BeginObject();
    w.Key("id");
    w.String(c.ID);
    w.Key("status");
    w.String(c.Status.String());
    w.Key("summary");
    w.String(c.Summary);
    w.EndObject();
  }
  w.EndArray();
  w.Key("data");
  // Data already holds JSON text. Writing it with String would quote it and turn the whole value
  // into one string.
  w.Raw(Data);
  w.Key("view");
  w.BeginArray();
  for (const DocumentBlock& b : View) WriteBlock(w, b);
  w.EndArray();
  w.EndObject();
  auto text = w.Finish();
  // The final line feed is added only when writing succeeded; otherwise the error is returned as
  // it came.
  if (text) *text += '\n';
  return text;
}

}  // namespace vantrel::tool::spec
