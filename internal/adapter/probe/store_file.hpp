// A store is one store by the file it resolves to: rows that name one file
// through different paths or links are counted, and fixed, once.
#pragma once

#include "internal/adapter/file/guard.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::adapter::probe {

// The probe with StoreFile of each row that names a path set, when the
// probe left it empty: the path with links followed, or the path itself
// when it cannot be resolved.
core::trust::Probe ResolvingStoreFiles(core::trust::Probe probe, file::Resolve resolve);

}  // namespace vantrel::adapter::probe
