/*
 * Builds small ELF, PE and Mach-O headers by hand and checks the processor ArchitectureOf names
 * for each, with cases on both sides of the length limits. A last test goes through Architecture
 * with real files, and so needs an x64 curl at /usr/bin/curl.
 */
#include "internal/adapter/probe/architecture.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/file/live.hpp"

namespace vantrel::adapter::probe {
namespace {

std::string elf(char order, std::uint16_t machine) {
  // Five bytes, the byte order and twelve zeros make 18, which puts the machine at offset 18 and
  // ends the header at 20 bytes, the shortest length accepted. Cutting it to 19 must give nothing.
  std::string h = std::string(
                      "\x7F"
                      "ELF\x02",
                      5) +
                  order + std::string(12, '\0');
  if (order == 2) {
    h += static_cast<char>(machine >> 8);
    h += static_cast<char>(machine & 0xFF);
  } else {
    h += static_cast<char>(machine & 0xFF);
    h += static_cast<char>(machine >> 8);
  }
  return h;
}

std::string pe(std::uint32_t at, std::uint16_t machine, std::size_t size = 4096) {
  std::string h(size, '\0');
  h[0] = 'M';
  h[1] = 'Z';
  // The offset of the PE header is stored little-endian in bytes 60 to 63. With a size of 63 the
  // last write lands on the string's terminator, which is allowed only for a zero, so the offset
  // must stay below 2^24 there.
  for (int i = 0; i < 4; ++i) h[60 + i] = static_cast<char>(at >> (8 * i));
  // In 4096 bytes an offset of 4090 just fits, as 4090 + 6 = 4096. With 4091 the signature and
  // machine are left out, and only the offset points at the end.
  if (at + 6 <= size) {
    h.replace(at, 4, std::string("PE\0\0", 4));
    h[at + 4] = static_cast<char>(machine & 0xFF);
    h[at + 5] = static_cast<char>(machine >> 8);
  }
  return h;
}

std::string machO(std::string magic, std::string cpu) { return magic + cpu; }

TEST(Architecture, Headers) {
  struct Case {
    const char* name;
    std::string header;
    std::string want;
  } cases[] = {
      {"elf x86-64 little-endian", elf(1, 62), "x64"},
      {"elf big-endian machine 62", elf(2, 62), "x64"},
      {"elf aarch64", elf(1, 183), "arm64"},
      {"elf i386", elf(1, 3), "x86"},
      {"elf risc-v", elf(1, 243), ""},
      {"elf odd byte order", elf(3, 62), ""},
      {"elf cut short", elf(1, 62).substr(0, 19), ""},
      {"pe x64", pe(128, 0x8664), "x64"},
      {"pe arm64", pe(128, 0xAA64), "arm64"},
      {"pe header at 4090 leaves its machine outside", pe(4091, 0x8664), ""},
      {"pe header fits at 4090", pe(4090, 0x014C), "x86"},
      {"pe too short", pe(10, 0x8664, 63), ""},
      {"pe without signature", std::string("MZ") + std::string(62, '\0'), ""},
      {"mach-o little-endian x64", machO("\xCF\xFA\xED\xFE", std::string("\x07\x00\x00\x01", 4)),
       "x64"},
      {"mach-o big-endian arm64", machO("\xFE\xED\xFA\xCF", std::string("\x01\x00\x00\x0C", 4)),
       "arm64"},
      {"mach-o universal", machO("\xCA\xFE\xBA\xBE", std::string("\x00\x00\x00\x02", 4)), ""},
      {"script", "#!/bin/sh\necho hi\n", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ArchitectureOf(c.header), c.want) << c.name;
}

TEST(Architecture, RealExecutableAndMissingFile) {
  EXPECT_EQ(Architecture(file::LiveSource, "/usr/bin/curl"), "x64");
  EXPECT_EQ(Architecture(file::LiveSource, "/nonexistent/curl"), "");
  // An empty source is answered before anything is opened.
  EXPECT_EQ(Architecture({}, "/usr/bin/curl"), "");
}

}  // namespace
}  // namespace vantrel::adapter::probe
