// The one exception of this code base: a programming error found inside pure
// code (a lookup no caller should make). Only the command line's top-level
// guard catches it, and turns it into exit code 1 with a masked message.
#pragma once

#include <stdexcept>

namespace vantrel::base {

class InternalFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace vantrel::base
