// Reading a saved JSON report back, for writing it again in another form.
// Only a document this program would have written for the report it
// describes is accepted.
#pragma once

#include <string>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/core/report/report.hpp"

namespace vantrel::adapter::render {

// The report the document describes. A refusal is one fragment that begins
// "it" (the caller puts the file's name before it); fragments that list
// problems show at most five, then "and N more".
base::Result<core::report::Report> Decode(std::string_view document);

// As Decode, keeping the text that was read (its UTF-8 mark taken off): the
// JSON form writes it as it is when it is what the form writes.
struct Reread {
  core::report::Report Report;
  std::string Input;
};
base::Result<Reread> ReadBack(std::string document);

// An error joining six or more problems becomes the first five and a line
// counting the rest; any other error is returned as it is.
base::Error FewOf(const base::Error& err);

}  // namespace vantrel::adapter::render
