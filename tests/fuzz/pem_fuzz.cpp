// PEM text and the certificates in it: every block that decodes is encoded
// again and decodes to the same type and bytes, what is left after a block
// is the tail of the input, and the certificate tool answers for the whole
// text as the command line uses it.
#include "internal/base/instant.hpp"
#include "internal/tool/cert/cert.hpp"
#include "internal/tool/certfacts/certificate.hpp"
#include "tests/fuzz/tool_outcome.hpp"

namespace certfacts = vantrel::tool::certfacts;
using vantrel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  std::size_t certificates = 0;
  for (std::string_view rest = text;;) {
    const certfacts::PEMNext next = certfacts::DecodePEM(rest);
    Require(next.rest.data() >= rest.data() && next.rest.data() + next.rest.size() == rest.data() + rest.size(),
            "what is left is the tail of the input");
    if (!next.block) break;
    Require(next.rest.size() < rest.size(), "every block takes some of the input");
    const certfacts::PEMBlock& block = *next.block;
    const std::string encoded = certfacts::EncodePEM(block.Type, block.Bytes);
    const certfacts::PEMNext again = certfacts::DecodePEM(encoded);
    Require(again.block && again.block->Type == block.Type && again.block->Bytes == block.Bytes,
            "a block written again decodes to the same block", encoded);
    if (block.Type == "CERTIFICATE") {
      ++certificates;
      auto parsed = certfacts::ParseCertificate(block.Bytes);
      if (!parsed) vantrel::fuzz::RequireSentence(parsed.error(), "a refused certificate is a sentence");
    }
    rest = next.rest;
  }
  Require(certfacts::CertificateBlocks(text).size() == certificates,
          "the certificate blocks are the blocks of that type");
  const auto now = vantrel::base::Instant::FromUnix(1'800'000'000);
  vantrel::fuzz::RequireOutcome("cert", text, vantrel::tool::cert::Decode(text, now));
  return 0;
}
