#include "internal/app/run/contract.hpp"

#include <fmt/format.h>

#include "internal/base/quote.hpp"

namespace vantrel::app::run {

using core::status::Status;

std::string contractBreach(const Answer& a) {
  if (!a.Status.Valid()) {
    return fmt::format("answered with the status {}, which is outside the vocabulary",
                       base::Quote(a.Status.String()));
  }
  if (a.Status == Status::Unknown && !a.Reason.Valid()) {
    return fmt::format("reported {} with the reason {}, which is outside the closed list", a.Status,
                       base::Quote(a.Reason.String()));
  }
  if (a.Status != Status::Unknown && !a.Reason.Empty()) {
    return fmt::format("reported {} and still carried the reason {}", a.Status,
                       base::Quote(a.Reason.String()));
  }
  if (a.Status != Status::Pass && a.Detail.empty()) {
    return fmt::format("reported {} without a detail line saying what happened", a.Status);
  }
  if (a.Findings) {
    for (std::size_t i = 0; i < a.Findings->size(); ++i) {
      std::string breach = (*a.Findings)[i].Breach();
      if (!breach.empty()) return fmt::format("returned a finding at position {} that {}", i, breach);
    }
  }
  return "";
}

}  // namespace vantrel::app::run
