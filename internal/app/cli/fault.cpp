/*
 * Gives the identity-compared error its one definition, so comparisons see one object.
 */
#include "internal/app/cli/fault.hpp"

namespace vantrel::app::cli {

const base::Error ErrNothingPiped = base::Error::New("nothing is piped into standard input");

}  // namespace vantrel::app::cli
