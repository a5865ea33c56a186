#include <array>

#include "internal/base/quote.hpp"
#include "internal/tool/jsontext/members.hpp"
#include "internal/tool/jsontext/parse.hpp"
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
constexpr std::size_t kData = 6;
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
  Document doc{};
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
    case kData:
      return {};  // kept as written, by DataText
    default:
      d.view = v.Kind == Kind::Array;
      return DecodeArray(v, at, [&](const Value& item, const std::string& p) {
        return DecodeBlock(item, p, doc.View.emplace_back());
      });
  }
}

// The four sentences of a document that parsed but breaks the contract.
constexpr std::string_view kLacks =
    "the document lacks one of schema_version, program.version, tool, checks or view";
constexpr std::string_view kBadCheck = "a check has no id or a status outside the four";
constexpr std::string_view kBadFieldStatus = "a field has a status outside the four";

// A block carries exactly the members of its kind, and its field statuses,
// when given, are among the four.
base::Error CheckBlock(const DocumentBlock& b) {
  const BlockKind kind(b.Kind);
  const bool fits = kind.Valid() && b.Fields.has_value() == (kind == BlockKind::Fields) &&
                    b.Language.has_value() == (kind == BlockKind::Code) &&
                    b.Body.has_value() == (kind != BlockKind::Fields);
  if (!fits) {
    return base::Errorf("a block of the kind {} carries keys of another kind, or is of no kind",
                        base::Quote(b.Kind));
  }
  if (!b.Fields) return {};
  for (const DocumentField& f : *b.Fields) {
    if (f.Status && !f.Status->Valid()) return base::Error::New(std::string(kBadFieldStatus));
  }
  return {};
}

base::Error CheckDocument(const decoded& d) {
  const Document& doc = d.doc;
  if (doc.SchemaVersion.empty() || doc.Program.Version.empty() || doc.Tool.empty() || !d.checks ||
      !d.view) {
    return base::Error::New(std::string(kLacks));
  }
  for (const DocumentCheck& c : doc.Checks) {
    if (c.ID.empty() || !c.Status.Valid()) return base::Error::New(std::string(kBadCheck));
  }
  for (const DocumentBlock& b : doc.View) {
    if (base::Error e = CheckBlock(b)) return e;
  }
  return {};
}

// The data member as written, compacted: its strings keep their escapes, so
// the document is written again byte for byte. The last member decides, as
// it does for every other key; nothing when there is none.
std::optional<std::string> DataText(std::string_view document) {
  std::optional<std::string> data;
  for (const jsontext::EncodedMember& m : jsontext::EncodedMembers(document)) {
    if (MatchKey(m.Name, kKeys) != kData) continue;
    auto compact = jsontext::CompactEncoded(m.Text);
    data = compact ? std::optional<std::string>(std::move(*compact)) : std::nullopt;
  }
  return data;
}

}  // namespace

base::Result<Document> ReadDocument(std::string_view data) {
  auto value = Strictly(data);
  if (!value) return base::Fail(value.error());
  decoded d;
  base::Error e = value->Kind == Kind::Object
                      ? DecodeRecord(*value, "", kKeys,
                                     [&](std::size_t key, const Value& v, const std::string& at) {
                                       return DecodeMember(key, v, at, d);
                                     })
                      : Mismatch("", *value, "an object");
  if (e) return base::Fail(Unshaped(e));
  std::optional<std::string> compacted = DataText(data);
  if (!compacted) {
    // What compacting nothing says: the member is missing.
    base::Error cause = jsontext::Parse("").error();
    return base::Fail(base::Wrapf(cause, "the document's data is not JSON: {}", cause));
  }
  d.doc.Data = std::move(*compacted);
  if (base::Error c = CheckDocument(d)) return base::Fail(c);
  return std::move(d.doc);
}

}  // namespace vantrel::tool::spec
