// The NO_PROXY tool: how every program that reads NO_PROXY treats one
// address under one list - directly or through the proxy - and whether they
// agree. It only reads and asks; the readings themselves are proxy::Decide's.
#pragma once

#include <string_view>

#include "internal/base/error.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::noproxy {

// The outcome for the bytes of the list (one line, may be empty) and of the
// address (a URL or a host name). Input the programs would read differently
// is a spec::Refusal whose reason begins "the list " or "the address "; a
// reading that does not answer is a plain error.
base::Result<spec::Outcome> Ask(std::string_view list, std::string_view address);

}  // namespace vantrel::tool::noproxy
