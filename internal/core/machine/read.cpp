/*
 * Turns the environment into the findings of the layer. Read asks the supplied lookup for each
 * name in Variables and passes the answer to findingFor, which builds one row with the sentence
 * from summaryFor. Unset variables get a row too, so the list has the same length and order on
 * every successful read.
 */
#include <fmt/format.h>

#include "internal/core/machine/machine.hpp"

namespace vantrel::core::machine {

namespace {

std::string summaryFor(const std::string& name, const std::optional<std::string>& value) {
  if (!value) return report::NotSetSummary(name);
  return name + (value->empty() ? " is set to nothing" : " is set");
}

report::Finding findingFor(const std::string& name, const std::optional<std::string>& value) {
  report::Finding f;
  f.Kind = report::FindingKind::EnvironmentVariable;
  f.Summary = summaryFor(name, value);
  // A variable set to an empty string counts as detected; only an absent one is a default.
  f.Source = value ? report::Source::Detected : report::Source::Default;
  f.EnvironmentVariable = report::EnvironmentVariable{
      .Name = name, .Value = value.value_or(""), .Set = value.has_value(), .CarriedCredentials = false};
  return f;
}

}  // namespace

Result Read(const Lookup& lookup) {
  if (!lookup) {
    return Result{status::Status::Unknown, status::Reason::ProbeError,
                  "no way to read the environment was supplied, so nothing about this "
                  "machine's context was established",
                  std::nullopt};
  }
  std::vector<report::Finding> findings;
  findings.reserve(Variables().size());
  // The single lookup result feeds summary, source and value, so the three cannot disagree.
  for (const std::string& name : Variables()) findings.push_back(findingFor(name, lookup(name)));
  return Result{status::Status::Pass, status::Reason{},
                fmt::format("read {} environment variables that decide trust and proxying",
                            Variables().size()),
                std::move(findings)};
}

}  // namespace vantrel::core::machine
