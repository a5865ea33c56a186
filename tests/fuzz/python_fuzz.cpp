// What a Python interpreter tells about itself and its pip, as the JSON
// answer our script writes: a refusal says what does not fit; an answer
// read with pip facts places pip on one of its two stores or says why it
// cannot, names the file that takes the bundle's place only with what named
// it, and refuses an IP address target only for a pip on truststore.
#include <set>

#include "internal/adapter/probe/python/answer.hpp"
#include "internal/adapter/probe/python/pip.hpp"
#include "tests/fuzz/property.hpp"

namespace python = vantrel::adapter::probe::python;
using vantrel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto answer = python::Decode(vantrel::fuzz::Text(data, size));
  if (!answer) {
    vantrel::fuzz::RequireSentence(answer.error(), "an answer refused says what does not fit");
    return 0;
  }
  if (!answer->Pip) return 0;
  const python::PipAnswer& pip = *answer->Pip;
  const python::Variant variant = python::VariantOf(pip);
  Require(variant.variant.empty() != variant.sentence.empty(), "pip is placed or a sentence says why not",
          variant.sentence);
  Require(variant.variant.empty() || variant.variant == "certifi" || variant.variant == "truststore",
          "pip reads certifi or truststore", variant.variant);
  const python::Named named = python::VerifyOf(pip);
  const std::set<std::string> by{"", "REQUESTS_CA_BUNDLE", "CURL_CA_BUNDLE", "PIP_CERT", "cert"};
  Require(by.contains(named.by) && named.path.empty() == named.by.empty(), "a file in the bundle's place is named by something",
          named.by);
  Require(python::AddressRefused(false, variant.variant, pip.Urllib3).empty(), "a host name target is never refused");
  const std::string refused = python::AddressRefused(true, variant.variant, pip.Urllib3);
  Require(refused.empty() || variant.variant == "truststore", "only truststore refuses an address", refused);
  return 0;
}
