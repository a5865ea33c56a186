// The window's lenient reading of a report: a refusal is a sentence; the
// head read alone agrees with the whole report; every text kept is UTF-8;
// and in an object a member added last wins over what came before and
// changes nothing else.
#include <algorithm>
#include <optional>

#include "internal/base/utf8.hpp"
#include "internal/gui/model/model.hpp"
#include "tests/fuzz/property.hpp"

namespace model = vantrel::gui::model;
using vantrel::fuzz::Require;

namespace {

bool Texts(const model::Report& r) {
  std::vector<const std::string*> texts{&r.Schema, &r.Target, &r.Privilege, &r.OS, &r.Arch, &r.Version,
                                        &r.Verdict.Status, &r.Verdict.Sentence, &r.Verdict.Layer};
  for (const model::Layer& l : r.Layers) {
    for (const std::string* t : {&l.ID, &l.Name, &l.Status, &l.Reason, &l.Detail}) texts.push_back(t);
    for (const model::Finding& f : l.Findings) texts.insert(texts.end(), {&f.Kind, &f.Summary});
    for (const model::Store& s : l.Stores) {
      texts.insert(texts.end(), {&s.Runtime, &s.Instance, &s.Command, &s.Elevation, &s.Caveat});
      for (const std::string& by : s.ChosenBy) texts.push_back(&by);
    }
  }
  return std::ranges::all_of(texts, [](const std::string* t) { return vantrel::base::ValidUTF8(*t); });
}

// The object with one member added at its end; none when the text is no
// object.
std::optional<std::string> WithLast(std::string_view text, std::string_view member) {
  const std::size_t open = text.find_first_not_of(" \t\r\n");
  const std::size_t close = text.find_last_not_of(" \t\r\n");
  if (open == std::string_view::npos || text[open] != '{' || text[close] != '}' || close == open) return std::nullopt;
  const bool empty = text.find_first_not_of(" \t\r\n", open + 1) == close;
  return std::string(text.substr(0, close)) + (empty ? "" : ",") + std::string(member) + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  const auto head = model::ReadHead(text);
  const auto report = model::Decode(text);
  if (!head) vantrel::fuzz::RequireSentence(head.error(), "a head refused is a sentence");
  if (!report) {
    vantrel::fuzz::RequireSentence(report.error(), "a report refused is a sentence");
    return 0;
  }
  Require(head.has_value() && head->Schema == report->Schema && head->Version == report->Version,
          "the head agrees with the report");
  Require(Texts(*report), "every text kept is UTF-8");
  if (auto later = WithLast(text, R"("schema_version":"9.9")")) {
    auto again = model::Decode(*later);
    Require(again.has_value(), "a member added reads", *later);
    Require(again->Schema == "9.9", "a member added last wins", *later);
    again->Schema = report->Schema;
    Require(*again == *report, "a member added changes nothing else", *later);
  }
  return 0;
}
