#include "internal/adapter/render/read_saved.hpp"

#include <algorithm>
#include <set>

#include "internal/adapter/render/json_form.hpp"
#include "internal/adapter/render/json_schema.hpp"
#include "internal/adapter/render/report_from.hpp"
#include "internal/base/quote.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/report/validate.hpp"
#include "internal/tool/jsontext/match.hpp"
#include "internal/tool/jsontext/parse.hpp"

namespace vantrel::adapter::render {

namespace {

namespace report = core::report;
namespace jsontext = tool::jsontext;
using jsontext::Value;

constexpr std::string_view kMarkUTF8 = "\xEF\xBB\xBF";
constexpr std::string_view kMarkUTF16LE = "\xFF\xFE";
constexpr std::string_view kMarkUTF16BE = "\xFE\xFF";

constexpr int kShown = 5;

bool OnlySpace(std::string_view text) {
  while (!text.empty()) {
    const base::Decoded d = base::DecodeRune(text);
    if (d.width == 1 && d.rune == base::kRuneError) return false;
    if (!base::IsSpace(d.rune)) return false;
    text.remove_prefix(d.width);
  }
  return true;
}

// Takes the UTF-8 mark off the document, once it is known to be UTF-8.
base::Error AsText(std::string& data) {
  if (data.starts_with(kMarkUTF16LE) || data.starts_with(kMarkUTF16BE)) {
    return base::Error::New(
        "it is UTF-16 text, and vantrel writes UTF-8. Windows PowerShell 5.1 writes UTF-16 when output is redirected with >, so save the report with --out instead");
  }
  if (data.starts_with(kMarkUTF8)) data.erase(0, kMarkUTF8.size());
  if (OnlySpace(data)) return base::Error::New("it is empty");
  if (!base::ValidUTF8(data)) {
    return base::Error::New("it is not UTF-8 text, and every report vantrel writes is");
  }
  return {};
}

// The saved document, once it names this program's schema.
base::Result<jsontext::Document> SameSchema(std::string text) {
  auto parsed = jsontext::ParseDocument(std::move(text));
  if (!parsed)
    return base::Fail(
        base::Error::New("it is not JSON. Save a report with --json, or with --format json"));
  const Value& top = parsed->Root();
  if (top.Kind != jsontext::Kind::Object && top.Kind != jsontext::Kind::Null) {
    return base::Fail(base::Error::New("it is JSON but not an object, and a report is one"));
  }
  const Value* version = top.Get("schema_version");
  if (!version ||
      (version->Kind != jsontext::Kind::String && version->Kind != jsontext::Kind::Null)) {
    return base::Fail(base::Error::New(
        "it carries no schema_version, so nothing in it says it is a report vantrel wrote"));
  }
  if (version->Text != kSchemaVersion) {
    return base::Fail(
        base::Errorf("it was written with report schema {} and this vantrel writes {}. Write it "
                     "again with the vantrel that "
                     "saved it - its tool.version names which one",
                     base::Quote(version->Text), base::Quote(kSchemaVersion)));
  }
  return std::move(*parsed);
}

const Value kNull{};

const Value& MemberOf(const Value& object, const std::string& name) {
  const Value* v = object.Get(name);
  return v ? *v : kNull;
}

// The first place, in sorted member order, where the written value differs
// from the saved one; empty when none does.
std::string FirstDifference(const std::string& path, const Value& saved, const Value& written) {
  const std::string place = path.empty() ? "the document" : path;
  if (saved.Kind == jsontext::Kind::Object) {
    if (written.Kind != jsontext::Kind::Object) return place;
    std::set<std::string> names;
    for (const auto& m : saved.Members) names.insert(m.Name);
    for (const auto& m : written.Members) names.insert(m.Name);
    for (const std::string& name : names) {
      const std::string inner = path.empty() ? name : path + "." + name;
      std::string d = FirstDifference(inner, MemberOf(saved, name), MemberOf(written, name));
      if (!d.empty()) return d;
    }
    return {};
  }
  if (saved.Kind == jsontext::Kind::Array) {
    if (written.Kind != jsontext::Kind::Array || written.Items.size() != saved.Items.size())
      return place;
    for (std::size_t i = 0; i < saved.Items.size(); ++i) {
      std::string d =
          FirstDifference(fmt::format("{}[{}]", place, i), saved.Items[i], written.Items[i]);
      if (!d.empty()) return d;
    }
    return {};
  }
  // Scalars: texts after unescaping, numbers by their literal (10 is not 10.0).
  return saved.Kind == written.Kind && saved.Text == written.Text ? std::string() : place;
}

// The document this program would write, compared as values with the saved
// one: nothing is written and read back to find out.
base::Error WritesBackTheSame(const Value& saved, const Value& written) {
  const std::string place = FirstDifference("", saved, written);
  if (place.empty()) return {};
  return base::Errorf(
      "{} holds a value vantrel would write differently, so it is not a document vantrel wrote",
      place);
}

// "<lead>:\n<problems, at most five>", the problems kept as the cause.
base::Error Listing(std::string_view lead, const base::Error& problems) {
  const base::Error few = FewOf(problems);
  return base::Wrapf(few, "{}:\n{}", lead, few);
}

}  // namespace

base::Error FewOf(const base::Error& err) {
  const auto& all = err.Joined();
  if (all.size() <= static_cast<std::size_t>(kShown)) return err;
  std::string text;
  for (int i = 0; i < kShown; ++i) text += all[i].Message() + "\n";
  text += fmt::format("and {} more", all.size() - kShown);
  return base::Error::Wrap(std::move(text), err);
}

base::Result<report::Report> Decode(std::string_view document) {
  auto reread = ReadBack(std::string(document));
  if (!reread) return base::Fail(reread.error());
  return std::move(reread->Report);
}

base::Result<Reread> ReadBack(std::string document) {
  if (base::Error e = AsText(document)) return base::Fail(e);
  auto parsed = SameSchema(std::move(document));
  if (!parsed) return base::Fail(parsed.error());
  const Value& saved = parsed->Root();
  if (base::Error shape = ValidateValue(saved, parsed->Duplicates())) {
    return base::Fail(Listing(
        fmt::format("it does not have the shape of a report of schema {}", kSchemaVersion), shape));
  }
  detail::Conversion c = detail::ReportFrom(saved);
  if (c.WrongKind) {
    return base::Fail(base::Wrapf(
        c.WrongKind, "it holds a value of the wrong kind for a report: {}", c.WrongKind));
  }
  if (!c.Problems.empty()) {
    return base::Fail(Listing("it holds values that are not what they claim to be",
                              base::Error::Join(c.Problems)));
  }
  if (base::Error broken = report::Validate(c.Report)) {
    return base::Fail(Listing("it breaks the rules every report keeps", broken));
  }
  // Most saved documents are what this program wrote, member for member:
  // compared as the document is told, no second one is made for them.
  jsontext::Matcher same(saved);
  Emit(same, c.Report);
  if (same.Same()) return {{std::move(c.Report), std::move(*parsed), std::nullopt}};
  Value written = Document(c.Report);
  if (base::Error differs = WritesBackTheSame(saved, written)) return base::Fail(differs);
  return {{std::move(c.Report), std::move(*parsed), std::move(written)}};
}

}  // namespace vantrel::adapter::render
