// git's own character classes for section and variable names: ASCII only,
// whatever the locale. Take a byte or the reader's int (which may be EOF).
#pragma once

namespace vantrel::adapter::probe::git {

inline bool IsAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsKeyChar(int c) { return IsAlpha(c) || (c >= '0' && c <= '9') || c == '-'; }
inline char Lower(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

}  // namespace vantrel::adapter::probe::git
