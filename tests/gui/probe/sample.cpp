#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

std::vector<Sample>& All() {
  static std::vector<Sample> all;
  return all;
}

}  // namespace

std::string Args::Get(std::string_view name, std::string_view otherwise) const {
  auto it = Switches.find(name);
  return std::string(it == Switches.end() ? otherwise : std::string_view(it->second));
}

Registration::Registration(std::initializer_list<Sample> samples) {
  All().insert(All().end(), samples.begin(), samples.end());
}

std::span<const Sample> Samples() { return All(); }

}  // namespace vantrel::probe
