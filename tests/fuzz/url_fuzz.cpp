// The URL reader: a refusal names the text it was given, and a URL that
// reads is written as a text that reads to a URL written the same way.
#include "internal/base/url.hpp"
#include "tests/fuzz/property.hpp"

using vantrel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  auto url = vantrel::base::ParseURL(text);
  if (!url) {
    vantrel::fuzz::RequireSentence(url.error(), "a refusal is a sentence");
    const auto* words = vantrel::base::As<vantrel::base::URLError>(url.error());
    // As Go's reader, a fault before the fragment names the text before it.
    Require(words != nullptr && (words->url == text || words->url == text.substr(0, text.find('#'))),
            "a refusal names the text it read", url.error().Message());
    return 0;
  }
  // As with Go's reader, an IPv6 zone read with a raw byte outside ASCII is
  // written escaped, and a zone refuses that escape.
  if (url->host.find('%') != std::string::npos) return 0;
  const std::string written = url->String();
  auto again = vantrel::base::ParseURL(written);
  Require(again.has_value(), "a URL written reads again", written);
  Require(again->String() == written, "a URL written reads to one written the same way",
          written + "\n" + again->String());
  Require(again->Hostname() == url->Hostname() && again->Port() == url->Port(),
          "writing keeps the host and the port", written);
  return 0;
}
