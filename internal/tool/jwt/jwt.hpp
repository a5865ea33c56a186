// The token tool: what a JSON Web Token in compact form says - its header,
// its claims and its times - judged against the RFCs it rests on. It never
// verifies a signature and never decrypts: it takes no key.
#pragma once

#include <string_view>

#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::jwt {

// The outcome of the token in `raw` (pasted alone or after "Authorization:"
// and "Bearer"), judged at `now`; input that is no compact token of three
// or five parts is a spec::Refusal whose reason begins "the token ".
base::Result<spec::Outcome> Decode(std::string_view raw, const base::Instant& now);

}  // namespace vantrel::tool::jwt
