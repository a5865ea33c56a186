/*
 * Tells an executable's processor from its first bytes. Architecture fills a fixed window from the
 * file and hands it to ArchitectureOf, which picks the ELF, PE or Mach-O reader by the leading
 * bytes. Each reader checks the length before it touches a field, and gives an empty string for
 * whatever it does not recognise.
 */
#include "internal/adapter/probe/architecture.hpp"

#include <array>
#include <cstdint>

namespace vantrel::adapter::probe {
namespace {

// Going through unsigned char keeps a byte such as 0xFF from being sign-extended into the higher
// bits.
std::uint32_t byteAt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

std::uint32_t little16(std::string_view b, std::size_t at) {
  return byteAt(b, at) | byteAt(b, at + 1) << 8;
}
std::uint32_t big16(std::string_view b, std::size_t at) {
  return byteAt(b, at) << 8 | byteAt(b, at + 1);
}
std::uint32_t little32(std::string_view b, std::size_t at) {
  return little16(b, at) | little16(b, at + 2) << 16;
}
std::uint32_t big32(std::string_view b, std::size_t at) {
  return big16(b, at) << 16 | big16(b, at + 2);
}

std::string elf(std::string_view b) {
  // The machine field takes bytes 18 and 19; byte 5 gives the byte order it is stored in.
  if (b.size() < 20) return "";
  std::uint32_t machine;
  switch (b[5]) {
    case 1:
      machine = little16(b, 18);
      break;
    case 2:
      machine = big16(b, 18);
      break;
    default:
      return "";
  }
  switch (machine) {
    case 3:
      return "x86";
    case 62:
      return "x64";
    case 183:
      return "arm64";
    default:
      return "";
  }
}

std::string pe(std::string_view b) {
  if (b.size() < 64) return "";
  // Held in 64 bits so that at + 6 cannot wrap: an offset of 0xFFFFFFFF would give 5 in 32 bits
  // and pass the length check. The 6 are four signature bytes and two of machine.
  const std::uint64_t at = little32(b, 60);
  if (at + 6 > b.size() || b.substr(at, 4) != std::string_view("PE\0\0", 4)) return "";
  switch (little16(b, at + 4)) {
    case 0x014C:
      return "x86";
    case 0x8664:
      return "x64";
    case 0xAA64:
      return "arm64";
    default:
      return "";
  }
}

std::string machO(std::string_view b) {
  if (b.size() < 8) return "";
  std::uint32_t cpu;
  const std::uint32_t magic = little32(b, 0);
  // The magic number reads correctly in only one byte order, and the processor field is then read
  // in that same order.
  if (magic == 0xFEEDFACE || magic == 0xFEEDFACF) {
    cpu = little32(b, 4);
  } else if (big32(b, 0) == 0xFEEDFACE || big32(b, 0) == 0xFEEDFACF) {
    cpu = big32(b, 4);
  } else {
    return "";
  }
  switch (cpu) {
    case 7:
      return "x86";
    case 0x01000007:
      return "x64";
    case 0x0100000C:
      return "arm64";
    default:
      return "";
  }
}

}  // namespace

std::string ArchitectureOf(std::string_view header) {
  // The literal is split because E is a hexadecimal digit and would otherwise be taken into the \x
  // escape.
  if (header.size() >= 4 && header.starts_with("\x7F"
                                               "ELF"))
    return elf(header);
  if (header.starts_with("MZ")) return pe(header);
  return machO(header);
}

std::string Architecture(const file::Source& open, const std::string& path) {
  if (!open) return "";
  auto stream = open(path);
  if (!stream) return "";
  std::array<char, kHeaderWindow> buffer;
  std::size_t have = 0;
  // A read may return less than was asked for, so reading goes on until the window is full or a
  // count of 0 marks the end. An error discards what was already read.
  while (have < buffer.size()) {
    const file::ReadResult r = (*stream)->Read(std::span<char>(buffer).subspan(have));
    have += r.count;
    if (r.err) {
      (void)(*stream)->Close();
      return "";
    }
    if (r.count == 0) break;
  }
  (void)(*stream)->Close();
  return ArchitectureOf(std::string_view(buffer.data(), have));
}

}  // namespace vantrel::adapter::probe
