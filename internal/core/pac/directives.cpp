/*
 * Splits a proxy answer into directives and judges whether one can be used.
 */
#include "internal/core/pac/directives.hpp"

#include <array>

#include "internal/base/utf8.hpp"

namespace vantrel::core::pac {
namespace {

constexpr std::array<std::string_view, 7> knownDirectives{"DIRECT", "PROXY", "SOCKS", "SOCKS4",
                                                          "SOCKS5", "HTTP",  "HTTPS"};

bool known(std::string_view kind) {
  for (std::string_view k : knownDirectives) {
    if (k == kind) return true;
  }
  return false;
}

}  // namespace

std::vector<Directive> ParseDirectives(std::string_view answer) {
  std::vector<Directive> directives;
  // Ends because start moves past the size after the last piece; an empty piece, as after a
  // trailing ";", is skipped.
  for (std::size_t start = 0; start <= answer.size();) {
    std::size_t end = answer.find(';', start);
    if (end == std::string_view::npos) end = answer.size();
    const std::string_view piece = base::TrimSpace(answer.substr(start, end - start));
    start = end + 1;
    if (piece.empty()) continue;
    // Only a space cuts here, so a tab inside stays in the keyword, which is then not recognised.
    const std::size_t blank = piece.find(' ');
    Directive d;
    d.Kind = base::ToUpper(base::TrimSpace(piece.substr(0, blank)));
    if (blank != std::string_view::npos) d.Endpoint = std::string(base::TrimSpace(piece.substr(blank + 1)));
    d.Recognised = known(d.Kind);
    directives.push_back(std::move(d));
  }
  return directives;
}

bool Directive::Usable() const {
  // The last test works both ways: DIRECT must have no endpoint, and the other keywords must have
  // one.
  return Recognised && Endpoint.find_first_of(" \t") == std::string::npos && Endpoint.empty() == (Kind == "DIRECT");
}

}  // namespace vantrel::core::pac
