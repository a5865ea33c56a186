/*
 * Pins down which blocks DecodePEM accepts and which it steps over, then that CertificateBlocks
 * goes by the exact type and that EncodePEM's output reads back. A helper flattens the blocks of a
 * text into strings, so one comparison covers type, bytes, number and order. Several broken blocks
 * are followed by a sound one, to show that the scan goes on.
 */
#include "internal/tool/certfacts/pem.hpp"

#include <gtest/gtest.h>

#include "internal/tool/certfacts/fixture_test.hpp"

namespace vantrel::tool::certfacts {
namespace {

using testing::AsText;

// Each block's type and bytes as "TYPE=bytes", in order.
std::vector<std::string> Blocks(std::string_view text) {
  std::vector<std::string> out;
  for (PEMNext next = DecodePEM(text); next.block; next = DecodePEM(next.rest)) {
    out.push_back(next.block->Type + "=" + AsText(next.block->Bytes));
  }
  return out;
}

TEST(PEM, ReadsBlocksAndPassesOverWhatDoesNotHoldTogether) {
  struct Case {
    std::string name, text;
    std::vector<std::string> want;
  };
  // In the stray bits case "Zh" holds the bits 011001 100001: the first eight are "f" and the last
  // four, 0001, are dropped, so it reads like "Zg==".
  const Case cases[] = {
      {"one block", "-----BEGIN CERTIFICATE-----\nZm9v\n-----END CERTIFICATE-----\n", {"CERTIFICATE=foo"}},
      {"text around and CRLF, blanks in the body",
       "junk\r\n-----BEGIN A-----\r\nZm 9v\r\n\tYmFy\r\n-----END A-----  \r\ntail",
       {"A=foobar"}},
      {"headers are read over",
       "-----BEGIN B-----\nProc-Type: 4,ENCRYPTED\n\nZm9v\n-----END B-----\n", {"B=foo"}},
      {"empty body", "-----BEGIN C-----\n-----END C-----\n", {"C="}},
      {"stray bits in the last character", "-----BEGIN D-----\nZh==\n-----END D-----\n", {"D=f"}},
      {"broken base64 passed over",
       "-----BEGIN X-----\nZm9v!\n-----END X-----\n-----BEGIN Y-----\nYmFy\n-----END Y-----\n",
       {"Y=bar"}},
      {"END of another type passed over",
       "-----BEGIN X-----\nZm9v\n-----END Z-----\n-----BEGIN Y-----\nYmFy\n-----END Y-----\n",
       {"Y=bar"}},
      {"text after the END marker",
       "-----BEGIN X-----\nZm9v\n-----END X----- more\n-----BEGIN Y-----\nYmFy\n-----END Y-----\n",
       {"Y=bar"}},
      {"BEGIN line without its dashes", "-----BEGIN X\nZm9v\n-----END X-----\n", {}},
      {"no END at all", "-----BEGIN X-----\nZm9v\n", {}},
      {"BEGIN not at a line start", "x-----BEGIN X-----\nZm9v\n-----END X-----\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Blocks(c.text), c.want) << c.name;
}

TEST(PEM, CertificateBlocksKeepsOnlyThatType) {
  // The bodies decode to "a" through "e" in order, so the results below show which blocks were
  // kept. The fourth type differs in case alone, and the last block ends without a line feed.
  const std::string text =
      "-----BEGIN TRUSTED CERTIFICATE-----\nYQ==\n-----END TRUSTED CERTIFICATE-----\n"
      "-----BEGIN CERTIFICATE-----\nYg==\n-----END CERTIFICATE-----\n"
      "-----BEGIN X509 CRL-----\nYw==\n-----END X509 CRL-----\n"
      "-----BEGIN certificate-----\nZA==\n-----END certificate-----\n"
      "-----BEGIN CERTIFICATE-----\nZQ==\n-----END CERTIFICATE-----";
  auto blocks = CertificateBlocks(text);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(AsText(blocks[0]), "b");
  EXPECT_EQ(AsText(blocks[1]), "e");
}

TEST(PEM, EncodedBlocksReadBack) {
  std::vector<std::uint8_t> bytes(100);
  // The values wrap past 255, from 252 at index 36 to 3 at index 37, so low and high bytes both
  // occur.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  const std::string text = EncodePEM("CERTIFICATE", bytes);
  EXPECT_TRUE(text.starts_with("-----BEGIN CERTIFICATE-----\n"));
  // The BEGIN line is 27 characters and a line feed, so 28 is where the base64 starts.
  EXPECT_EQ(text.find('\n', 28) - 28, 64u);  // lines of 64 characters
  // The block without bytes must come back as an empty entry, not vanish.
  EXPECT_EQ(CertificateBlocks(text + EncodePEM("CERTIFICATE", {})), (std::vector<std::vector<std::uint8_t>>{bytes, {}}));
}

}  // namespace
}  // namespace vantrel::tool::certfacts
