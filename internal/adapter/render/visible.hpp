// The visible-text rule lives in base, where the window can reach it too;
// the renderers keep naming it as their own.
#pragma once

#include "internal/base/visible.hpp"

namespace vantrel::adapter::render {

using base::Decodable;
using base::HasUnsafe;
using base::Visible;
using base::VisibleAll;
using base::VisibleLines;

}  // namespace vantrel::adapter::render
