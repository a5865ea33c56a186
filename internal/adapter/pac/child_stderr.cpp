/*
 * Keeps the first kHead bytes written to it, under the lock that reading them also takes, and
 * turns such a head into one displayable line: the first that is not blank after trimming, or an
 * empty string.
 */
#include <algorithm>

#include "internal/adapter/pac/isolated.hpp"
#include "internal/adapter/render/visible.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::pac {

base::Error HeadWriter::Write(std::string_view bytes) {
  std::lock_guard lock(mu_);
  if (head_.size() < kHead) head_.append(bytes.substr(0, kHead - head_.size()));
  return {};
}

std::string HeadWriter::Head() const {
  std::lock_guard lock(mu_);
  return head_;
}

std::string FirstLine(std::string_view head) {
  while (!head.empty()) {
    const std::size_t newline = head.find('\n');
    std::string_view line = base::TrimSpace(head.substr(0, newline));
    // Without a newline the whole rest is consumed, so the loop ends.
    head.remove_prefix(newline == std::string_view::npos ? head.size() : newline + 1);
    if (line.empty()) continue;
    // The child's words are outside text: cut, then shown escaped.
    return render::Visible(base::CutAt(line, firstLineLimit));
  }
  return "";
}

}  // namespace vantrel::adapter::pac
