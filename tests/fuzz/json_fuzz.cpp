// The JSON reader and writer: whatever reads is written in every style and
// read back to the same value, the compact text is a fixed point, and a
// refusal places its fault inside the input (or just after it).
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  auto parsed = jsontext::Parse(text);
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
