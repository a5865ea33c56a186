// The JSON reader and writer: whatever reads is written in every style and
// read back to the same value, the compact text is a fixed point, and a
// refusal places its fault inside the input (or just after it). A kept
// document, and one read in place giving up its top-level array's elements
// one by one, reads to the same value or the same fault.
#include <algorithm>

#include "internal/tool/jsontext/parse.hpp"
#include "internal/tool/jsontext/writer.hpp"
#include "tests/fuzz/property.hpp"

namespace jsontext = vantrel::tool::jsontext;
using vantrel::fuzz::Require;

namespace {

void RequireReadsBack(const jsontext::Value& value, std::string_view written, std::string_view how) {
  auto again = jsontext::Parse(written);
  Require(again.has_value(), how, written);
  Require(again->Value == value, how, written);
}

// Takes the elements of the top-level array, each copied as it comes.
class TopTaker : public jsontext::Taker {
 public:
  bool Takes(std::span<const jsontext::PathStep> path) override { return path.empty(); }
  void Take(const jsontext::Value& element, std::span<const jsontext::PathStep>) override {
    taken.push_back(element);
  }
  std::vector<jsontext::Value> taken;
};

// The input read as a kept document and read in place with the top-level
// array's elements taken one by one: the same value, or the same fault.
void RequireDocuments(std::string_view text, const vantrel::base::Result<jsontext::Parsed>& parsed) {
  auto document = jsontext::ParseDocument(std::string(text));
  TopTaker taker;
  auto inPlace = jsontext::ParseInPlace(text, &taker);
  Require(document.has_value() == parsed.has_value() && inPlace.has_value() == parsed.has_value(),
          "a document reads where the value reads", text);
  if (!parsed) {
    Require(document.error().Message() == parsed.error().Message() &&
                inPlace.error().Message() == parsed.error().Message(),
            "a document is refused with the value's fault", parsed.error().Message());
    return;
  }
  Require(document->Root() == parsed->Value && std::ranges::equal(document->Duplicates(), parsed->Duplicates),
          "a kept document holds the value read");
  if (parsed->Value.Kind != jsontext::Kind::Array) {
    Require(taker.taken.empty() && inPlace->Root() == parsed->Value, "only an array's elements are taken");
    return;
  }
  Require(std::ranges::equal(taker.taken, parsed->Value.Items) && inPlace->Root().Items.empty(),
          "the elements taken are the array's, in order, and the array is left without them");
}

// Each part as the program reads it: a whole number is its literal (or
// -0), anything else says what it is; a name finds its object's last member
// of that name.
void RequireParts(const jsontext::Value& v) {
  if (auto n = v.Int64()) {
    Require(std::to_string(*n) == v.Text.view() || v.Text.view() == "-0", "a whole number is its literal",
            v.Text.view());
  } else {
    Require(!n.error().Message().empty(), "a value that is no whole number says what it is");
  }
  if (auto n = v.Uint64()) {
    Require(std::to_string(*n) == v.Text.view(), "a whole number is its literal", v.Text.view());
  } else {
    Require(!n.error().Message().empty(), "a value that is no whole number says what it is");
  }
  if (!v.Members.empty()) {
    const jsontext::Member& last = v.Members.back();
    Require(v.Get(last.Name) == &last.Value, "a name finds the last member of that name", last.Name.view());
  }
  for (const jsontext::Member& m : v.Members) RequireParts(m.Value);
  for (const jsontext::Value& item : v.Items) RequireParts(item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  auto parsed = jsontext::Parse(text);
  RequireDocuments(text, parsed);
  if (!parsed) {
    const auto* fault = vantrel::base::As<jsontext::Error>(parsed.error());
    Require(fault != nullptr, "a refusal carries its place", parsed.error().Message());
    // The offset runs from 0 to size + 1, not size: a fault that goes on
    // after its JSON value is placed one past the bytes read, as the
    // reader's tests pin, which for a last token ending the input is one
    // past its end.
    Require(fault->Offset >= 0 && static_cast<std::size_t>(fault->Offset) <= size + 1,
            "a fault lies inside the input or just after it", parsed.error().Message());
    Require(parsed.error().Message() == fault->Text(), "the sentence is the fault's text");
    return 0;
  }
  RequireParts(parsed->Value);
  auto compact = jsontext::Compact(parsed->Value);
  Require(compact.has_value(), "a value read can be written");
  RequireReadsBack(parsed->Value, *compact, "the compact text reads back to the value");
  auto twice = jsontext::Compact(jsontext::Parse(*compact)->Value);
  Require(twice.has_value() && *twice == *compact, "write, read, write gives the same bytes", *compact);

  for (auto escaping : {jsontext::Escaping::HTMLSafe, jsontext::Escaping::Standard}) {
    auto written = jsontext::Encode(parsed->Value, {escaping, true});
    Require(written.has_value(), "a value read can be written in every style");
    RequireReadsBack(parsed->Value, *written, "every style reads back to the value");
  }
  jsontext::Writer raw({jsontext::Escaping::Plain, true});
  raw.Raw(text);
  auto embedded = raw.Finish();
  Require(embedded.has_value(), "text that reads can be embedded", text);
  RequireReadsBack(parsed->Value, *embedded, "embedded text reads back to the value");
  return 0;
}
