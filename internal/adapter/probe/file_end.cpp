/*
 * Tells how a file ends, from bytes in memory or by reading a stream in blocks, and compares
 * folders by their cleaned text without looking at the disk.
 */
#include "internal/adapter/probe/file_end.hpp"

#include <array>

#include "internal/base/path.hpp"

namespace vantrel::adapter::probe {

core::report::FileEnd EndOf(std::string_view bytes) {
  if (bytes.empty() || bytes.back() == '\n') return core::report::FileEnd::Newline;
  return core::report::FileEnd::NoNewline;
}

core::report::FileEnd ReadEndOf(const file::Source& source, const std::string& path) {
  // One byte past 64 MiB, so a file of exactly 67108864 bytes still gets an answer.
  constexpr std::size_t kMost = (64u << 20) + 1;
  auto opened = source(path);
  if (!opened) return core::report::FileEnd::NotKnown;
  std::array<char, 65536> buf;
  std::size_t total = 0;
  // An empty file never changes this, which gives it the same answer as EndOf.
  char last = '\n';
  for (;;) {
    file::ReadResult r = (*opened)->Read(buf);
    if (r.count > 0) last = buf[r.count - 1];
    total += r.count;
    if (total >= kMost) return core::report::FileEnd::NotKnown;
    // Tested before the zero count, so a failed read is not taken for the end.
    if (r.err) return core::report::FileEnd::NotKnown;
    if (r.count == 0) break;
  }
  (void)(*opened)->Close();
  return last == '\n' ? core::report::FileEnd::Newline : core::report::FileEnd::NoNewline;
}

bool SameOrInside(std::string_view dir, std::string_view root) {
  const std::string d = base::CleanPath(dir), r = base::CleanPath(root);
  return d == r || (d.size() > r.size() && d.starts_with(r) && d[r.size()] == '/');
}

}  // namespace vantrel::adapter::probe
