// The report a saved document describes, converted value by value. The
// document has already been checked against the schema.
#pragma once

#include <vector>

#include "internal/base/error.hpp"
#include "internal/core/report/report.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::adapter::render::detail {

struct Conversion {
  core::report::Report Report;
  // The first value its field cannot hold (a fraction in an integer, a
  // number out of range); it ends the reading before any other problem.
  base::Error WrongKind;
  // Values of the right kind that do not convert, in the order met.
  std::vector<base::Error> Problems;
};

Conversion ReportFrom(const tool::jsontext::Value& document);

// One element of a layer's findings, its problems added to `c` (their
// places name the finding's own members only).
core::report::Finding ReadFinding(const tool::jsontext::Value& finding, Conversion& c);

}  // namespace vantrel::adapter::render::detail
