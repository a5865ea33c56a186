// The six layer identifiers, in the order the run walks them and a report
// carries its rows.
#pragma once

#include <string>
#include <vector>

#include "internal/base/word.hpp"

namespace vantrel::core::layer {

class ID : public base::Word<ID> {
 public:
  using Word::Word;

  // Lookups compare exactly: "l0" is not L0.
  bool Valid() const;
  std::string Name() const;     // empty outside the registry
  std::string Summary() const;  // empty outside the registry
  int Position() const;         // index in the registry, -1 outside it

  static const ID L0, L1, L2, L3, L4, L5;
};

inline const ID ID::L0{"L0"};
inline const ID ID::L1{"L1"};
inline const ID ID::L2{"L2"};
inline const ID ID::L3{"L3"};
inline const ID ID::L4{"L4"};
inline const ID ID::L5{"L5"};

// The six identifiers in registry order.
const std::vector<ID>& All();

}  // namespace vantrel::core::layer
