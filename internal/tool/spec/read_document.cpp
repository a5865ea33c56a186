#include <array>

#include "internal/base/quote.hpp"
#include "internal/tool/jsontext/writer.hpp"
#include "internal/tool/spec/document.hpp"
#include "internal/tool/spec/strict.hpp"

namespace vantrel::tool::spec {

namespace {

using core::status::Status;
using jsontext::Kind;
using jsontext::Value;

constexpr std::array<std::string_view, 8> kKeys = {
    "schema_version", "program", "tool", "evaluated_at", "notes", "checks", "data", "view"};
constexpr std::array<std::string_view, 2> kProgramKeys = {"name", "version"};
constexpr std::array<std::string_view, 3> kCheckKeys = {"id", "status", "summary"};
constexpr std::array<std::string_view, 5> kBlockKeys = {"kind", "title", "fields", "language",
                                                        "body"};
constexpr std::array<std::string_view, 4> kFieldKeys = {"label", "value", "note", "status"};

// A string into a plain text; null leaves it as it was.
base::Error Text(const Value& v, const std::string& at, std::string& out) {
  std::optional<std::string> s;
  if (base::Error e = DecodeString(v, at, s)) return e;
  if (s) out = std::move(*s);
  return {};
}

base::Error StatusWord(const Value& v, const std::string& at, std::optional<Status>& out) {
  std::optional<std::string> s;
  if (base::Error e = DecodeString(v, at, s)) return e;
  if (s) out = Status(std::move(*s));
  return {};
}

base::Error DecodeField(const Value& v, const std::string& at, DocumentField& f) {
  return DecodeRecord(v, at, kFieldKeys,
                      [&](std::size_t key, const Value& m, const std::string& p) {
                        switch (key) {
                          case 0:
                            return Text(m, p, f.Label);
                          case 1:
                            return Text(m, p, f.Value);
                          case 2:
                            return DecodeString(m, p, f.Note);
                          default:
                            return StatusWord(m, p, f.Status);
                        }
                      });
}

base::Error DecodeBlock(const Value& v, const std::string& at, DocumentBlock& b) {
  return DecodeRecord(v, at, kBlockKeys,
                      [&](std::size_t key, const Value& m, const std::string& p) {
                        switch (key) {
                          case 0:
                            return Text(m, p, b.Kind);
                          case 1:
                            return Text(m, p, b.Title);
                          case 2:
                            if (m.Kind == Kind::Array) b.Fields.emplace();
                            return DecodeArray(m, p, [&](const Value& item, const std::string& q) {
                              return DecodeField(item, q, b.Fields->emplace_back());
                            });
                          case 3:
                            return DecodeString(m, p, b.Language);
                          default:
                            return DecodeString(m, p, b.Body);
                        }
                      });
}

base::Error DecodeCheck(const Value& v, const std::string& at, DocumentCheck& c) {
  return DecodeRecord(v, at, kCheckKeys,
                      [&](std::size_t key, const Value& m, const std::string& p) {
                        if (key == 0) return Text(m, p, c.ID);
                        if (key == 2) return Text(m, p, c.Summary);
                        std::optional<Status> s;
                        base::Error e = StatusWord(m, p, s);
                        if (s) c.Status = *s;
                        return e;
                      });
}

// The document as decoded, with whether its two required lists were lists.
struct decoded {
  Document doc{.Data = "null"};
  bool checks = false;
  bool view = false;
};

base::Error DecodeMember(std::size_t key, const Value& v, const std::string& at, decoded& d) {
  Document& doc = d.doc;
  switch (key) {
    case 0:
      return Text(v, at, doc.SchemaVersion);
    case 1:
      return DecodeRecord(v, at, kProgramKeys,
                          [&](std::size_t k, const Value& m, const std::string& p) {
                            return Text(m, p, k == 0 ? doc.Program.Name : doc.Program.Version);
                          });
    case 2:
      return Text(v, at, doc.Tool);
    case 3:
      return Text(v, at, doc.EvaluatedAt);
    case 4:
      return DecodeArray(v, at, [&](const Value& item, const std::string& p) {
        return Text(item, p, doc.Notes.emplace_back());
      });
    case 5:
      d.checks = v.Kind == Kind::Array;
      return DecodeArray(v, at, [&](const Value& item, const std::string& p) {
        return DecodeCheck(item, p, doc.Checks.emplace_back());
      });
    case 6: {
      auto text = jsontext::Encode(v, {.escaping = jsontext::Escaping::HTMLSafe});
      if (!text) return text.error();
      doc.Data = std::move(*text);
      return {};
    }
    default:
      d.view = v.Kind == Kind::Array;
      return DecodeArray(v, at, [&](const Value& item, const std::string& p) {
        return DecodeBlock(item, p, doc.View.emplace_back());
      });
  }
}

base::Error NotAStatus(const Status& s, const std::string& at) {
  return base::Errorf(
      "the tool document has the status {} at {}, which is not FAIL, WARN, UNKNOWN or PASS",
      base::Quote(s.String()), at);
}

// Whether a block carries exactly the members of its kind.
base::Error CheckBlock(const DocumentBlock& b, const std::string& at) {
  const BlockKind kind(b.Kind);
  if (!kind.Valid()) {
    return base::Errorf(
        "the tool document has the block kind {} at {}.kind, which is not fields, "
        "code or text",
        base::Quote(b.Kind), at);
  }
  const struct {
    std::string_view name;
    bool given, wanted;
  } members[] = {{"fields", b.Fields.has_value(), kind == BlockKind::Fields},
                 {"language", b.Language.has_value(), kind == BlockKind::Code},
                 {"body", b.Body.has_value(), kind != BlockKind::Fields}};
  for (const auto& m : members) {
    if (m.given != m.wanted) {
      return base::Errorf("the tool document has {}{} at {}, a {} block", m.given ? "" : "no ",
                          m.name, at, base::Quote(b.Kind));
    }
  }
  if (!b.Fields) return {};
  for (std::size_t i = 0; i < b.Fields->size(); ++i) {
    const std::optional<Status>& s = (*b.Fields)[i].Status;
    if (s && !s->Valid()) return NotAStatus(*s, Place(Place(Place(at, "fields"), i), "status"));
  }
  return {};
}

base::Error CheckRequired(const decoded& d) {
  const Document& doc = d.doc;
  const struct {
    std::string_view place;
    bool given;
  } required[] = {{"schema_version", !doc.SchemaVersion.empty()},
                  {"program.version", !doc.Program.Version.empty()},
                  {"tool", !doc.Tool.empty()}};
  for (const auto& r : required) {
    if (!r.given) return base::Errorf("the tool document gives no {}", r.place);
  }
  if (!d.checks) return base::Error::New("the tool document has no list of checks");
  if (!d.view) return base::Error::New("the tool document has no list of view blocks");
  for (std::size_t i = 0; i < doc.Checks.size(); ++i) {
    const std::string at = Place("checks", i);
    if (doc.Checks[i].ID.empty()) return base::Errorf("the tool document gives no id at {}", at);
    if (!doc.Checks[i].Status.Valid()) return NotAStatus(doc.Checks[i].Status, at + ".status");
  }
  for (std::size_t i = 0; i < doc.View.size(); ++i) {
    if (base::Error e = CheckBlock(doc.View[i], Place("view", i))) return e;
  }
  return {};
}

}  // namespace

base::Result<Document> ReadDocument(std::string_view data, std::string_view version,
                                    std::string_view tool) {
  auto value = Strictly(data);
  if (!value) return base::Fail(base::Wrapf(value.error(), "the tool document: {}", value.error()));
  decoded d;
  base::Error e = value->Kind == Kind::Object
                      ? DecodeRecord(*value, "", kKeys,
                                     [&](std::size_t key, const Value& v, const std::string& at) {
                                       return DecodeMember(key, v, at, d);
                                     })
                      : Mismatch("", *value, "an object");
  if (e) {
    base::Error shape = Unshaped(e);
    return base::Fail(base::Wrapf(shape, "the tool document: {}", shape));
  }
  if (base::Error r = CheckRequired(d)) return base::Fail(r);
  const Document& doc = d.doc;
  if (doc.SchemaVersion != kDocumentSchema) {
    return base::Fail(
        base::Errorf("the tool document has schema_version {}, and this program reads {}",
                     base::Quote(doc.SchemaVersion), base::Quote(kDocumentSchema)));
  }
  if (doc.Program.Version != version) {
    return base::Fail(
        base::Errorf("the tool document comes from vantrel {}, and this is vantrel {}",
                     doc.Program.Version, version));
  }
  if (doc.Tool != tool) {
    return base::Fail(base::Errorf("the tool document is for the tool {}, and {} was asked",
                                   base::Quote(doc.Tool), tool));
  }
  return std::move(d.doc);
}

}  // namespace vantrel::tool::spec
