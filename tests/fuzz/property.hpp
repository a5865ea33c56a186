// What every harness shares: the input as text, and a property check that
// aborts with a sentence, which libFuzzer reports as a crash and the corpus
// replay as a failed test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "internal/adapter/render/visible.hpp"
#include "internal/base/error.hpp"

namespace vantrel::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Broken(std::string_view property, std::string_view detail) {
  std::fprintf(stderr, "property broken: %.*s\n%.*s\n", static_cast<int>(property.size()),
               property.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void Require(bool holds, std::string_view property, std::string_view detail = {}) {
  if (!holds) Broken(property, detail);
}

// A refusal is a sentence: never empty.
inline void RequireSentence(const base::Error& err, std::string_view what) {
  Require(static_cast<bool>(err) && !err.Message().empty(), what, "an error without a sentence");
}

// What reaches standard error: "vantrel: ", lines a terminal shows without
// acting on any of them, and a final line feed.
inline void RequireSaidSafely(std::string_view err) {
  Require(err.starts_with("vantrel: ") && err.ends_with("\n"), "a refusal is said on standard error", err);
  for (std::string_view rest = err.substr(0, err.size() - 1);;) {
    const std::size_t feed = rest.find('\n');
    Require(!adapter::render::HasUnsafe(rest.substr(0, feed)), "standard error shows nothing unsafe", err);
    if (feed == std::string_view::npos) return;
    rest.remove_prefix(feed + 1);
  }
}

// The input split at the first byte `at` into what comes before it and
// after it (all of it and nothing when there is none).
inline std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char at) {
  const std::size_t cut = text.find(at);
  if (cut == std::string_view::npos) return {text, {}};
  return {text.substr(0, cut), text.substr(cut + 1)};
}

}  // namespace vantrel::fuzz
