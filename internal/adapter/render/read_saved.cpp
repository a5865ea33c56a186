#include "internal/adapter/render/read_saved.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "internal/adapter/render/json_form.hpp"
#include "internal/adapter/render/json_parts.hpp"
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

// The saved document, once it names this program's schema. It borrows
// `text`; a taker, when given, gets the elements it picks.
base::Result<jsontext::Document> SameSchema(std::string_view text,
                                            jsontext::Taker* taker = nullptr) {
  auto parsed = jsontext::ParseInPlace(text, taker);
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

// The findings of a saved document, each checked, converted and held
// against the finding as this program writes it as soon as it is read, so
// the document's tree never holds them all.
class Findings final : public jsontext::Taker {
 public:
  bool Takes(std::span<const jsontext::PathStep> path) override {
    return path.size() == 3 && path[0].Name && *path[0].Name == "layers" && !path[1].Name &&
           path[2].Name && *path[2].Name == "findings";
  }

  void Take(const Value& element, std::span<const jsontext::PathStep> path) override {
    if (doubt_ || !IsFinding(element)) {
      doubt_ = true;
      return;
    }
    detail::Conversion c;
    report::Finding finding = detail::ReadFinding(element, c);
    jsontext::Matcher same(element);
    detail::FindingOf(same, finding);
    if (c.WrongKind || !c.Problems.empty() || !same.Same()) {
      doubt_ = true;
      return;
    }
    const std::size_t layer = path[1].Index;
    if (taken_.size() <= layer) taken_.resize(layer + 1);
    taken_[layer].push_back(std::move(finding));
  }

  // Puts the findings back into the layers they came from; false when one
  // was in doubt or has no place.
  bool Return(report::Report& r) && {
    if (doubt_) return false;
    for (std::size_t i = 0; i < taken_.size(); ++i) {
      if (taken_[i].empty()) continue;
      if (i >= r.Layers->size() || !(*r.Layers)[i].Findings) return false;
      *(*r.Layers)[i].Findings = std::move(taken_[i]);
    }
    return true;
  }

 private:
  bool doubt_ = false;
  std::vector<std::vector<report::Finding>> taken_;
};

// The report of a document this program wrote, read with its findings
// taken one at a time. Nothing when anything about it is in doubt: the
// whole tree then says what. An error only where the whole tree would give
// the same one: text that is not JSON, or not of this schema.
base::Result<std::optional<report::Report>> Streamed(std::string_view text) {
  Findings findings;
  auto parsed = SameSchema(text, &findings);
  if (!parsed) return base::Fail(parsed.error());
  const Value& top = parsed->Root();
  if (!parsed->Duplicates().empty() || ValidateValue(top)) return std::nullopt;
  detail::Conversion c = detail::ReportFrom(top);
  if (c.WrongKind || !c.Problems.empty()) return std::nullopt;
  jsontext::Matcher same(top);
  Emit(same, c.Report);
  if (!same.Same() || !std::move(findings).Return(c.Report) || report::Validate(c.Report)) {
    return std::nullopt;
  }
  return std::move(c.Report);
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
  auto streamed = Streamed(document);
  if (!streamed) return base::Fail(streamed.error());
  if (*streamed) return {{std::move(**streamed), std::move(document)}};
  auto parsed = SameSchema(document);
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
  // A document in doubt may still be what this program wrote, member for
  // member: compared as the document is told, no second one is made for it.
  jsontext::Matcher same(saved);
  Emit(same, c.Report);
  if (!same.Same()) {
    if (base::Error differs = WritesBackTheSame(saved, Document(c.Report))) {
      return base::Fail(differs);
    }
  }
  return {{std::move(c.Report), std::move(document)}};
}

}  // namespace vantrel::adapter::render
