// The first thing either program does: the three standard descriptors exist.
#pragma once

namespace vantrel::base {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later lands on one of them.
void OpenStandardDescriptors();

}  // namespace vantrel::base
