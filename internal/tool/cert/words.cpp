/*
 * Builds the words by which checks and view refer to certificates, so that both name the same one
 * alike.
 */
#include <fmt/format.h>

#include "internal/tool/cert/state.hpp"
#include "internal/tool/certfacts/name.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::cert {

// Falls back from the common name to the first DNS name and then to the whole subject. The result
// can still be empty, and label then gives the number alone.
std::string shortName(const certfacts::Certificate& c) {
  std::string name = certfacts::CommonName(c.RawSubject);
  if (name.empty() && !c.DNSNames.empty()) name = c.DNSNames.front();
  if (name.empty()) name = c.Subject;
  return prose::Cut(name, 60);
}

std::string label(const entry& e) {
  const std::string name = e.cert ? shortName(*e.cert) : "";
  return name.empty() ? fmt::format("certificate {}", e.number)
                      : fmt::format("certificate {} ({})", e.number, name);
}

std::string numbers(const std::vector<int>& list) {
  std::vector<std::string> texts;
  for (int n : list) texts.push_back(std::to_string(n));
  return prose::List(texts);
}

std::string certificates(const std::vector<int>& list) {
  return (list.size() == 1 ? "certificate " : "certificates ") + numbers(list);
}

}  // namespace vantrel::tool::cert
