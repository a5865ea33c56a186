// An output collector with a fixed size: it keeps the first bytes up to its
// limit and reads and drops the rest, so the child writing into it is never
// told of the cut and never blocks on a full pipe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::base {

class Capped {
 public:
  explicit Capped(std::size_t limit) : limit_(limit) {}

  // Keeps what still fits; always reports every byte as written.
  std::size_t Write(std::string_view bytes);

  const std::string& Bytes() const { return kept_; }
  std::string Take() { return std::move(kept_); }
  // Whether any byte was dropped.
  bool Over() const { return over_; }

 private:
  std::size_t limit_;
  std::string kept_;
  bool over_ = false;
};

}  // namespace vantrel::base
