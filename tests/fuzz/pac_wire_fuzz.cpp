// The lines between the diagnosing process and its PAC child: lines are read
// whole, never past their limit and never holding a line feed, and every
// record that decodes is encoded to a text that decodes and encodes again to
// the same bytes.
#include "internal/adapter/pac/wire.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "tests/fuzz/property.hpp"

namespace pac = vantrel::adapter::pac;
using vantrel::fuzz::Require;

namespace {

// A line longer than this is refused, so the limit is met in small inputs.
constexpr std::size_t kLimit = 512;

template <class Decode>
void RequireStable(std::string_view line, Decode decode, std::string_view what) {
  auto first = decode(line);
  if (!first) {
    vantrel::fuzz::RequireSentence(first.error(), "a refused line is a sentence");
    return;
  }
  const std::string encoded = pac::Encode(*first);
  auto again = decode(encoded);
  Require(again.has_value(), what, encoded);
  Require(pac::Encode(*again) == encoded, what, encoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  vantrel::adapter::probe::testing::MemoryStream in{std::string(text)};
  pac::LineReader reader(in);
  std::string joined;
  for (;;) {
    auto line = reader.ReadLine(kLimit);
    if (!line) {
      const auto& err = line.error();
      Require(vantrel::base::Is(err, pac::errEndOfInput) || vantrel::base::Is(err, pac::errUnexpectedEnd) ||
                  vantrel::base::Is(err, pac::errLineTooLong),
              "a line ends, runs out or is too long", err.Message());
      if (vantrel::base::Is(err, pac::errEndOfInput)) {
        Require(joined == text, "the lines read are the input");
      }
      return 0;
    }
    Require(line->size() <= kLimit && line->find('\n') == std::string::npos,
            "a line is within its limit and holds no line feed");
    joined += *line + "\n";
    Require(text.starts_with(joined), "the lines read are the input, in order");
    RequireStable(*line, pac::DecodeRequest, "a request encodes stably");
    RequireStable(*line, pac::DecodeLookupAnswer, "a lookup answer encodes stably");
    RequireStable(*line, pac::DecodeChildLine, "a child line encodes stably");
  }
}
