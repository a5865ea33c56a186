#include "internal/core/pac/script_url.hpp"

namespace vantrel::core::pac {

std::string ScriptURL(base::URL url) {
  url.user.reset();
  url.fragment.reset();
  url.raw_fragment.clear();
  if (url.scheme == "https") {
    url.path = "/";
    url.raw_path.clear();
    url.raw_query.clear();
    url.force_query = false;
  }
  return url.String();
}

}  // namespace vantrel::core::pac
