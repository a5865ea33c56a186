// Where the user information of a URL-like value lies. One cutter serves the
// URL reader, the masking of reports and every refusal, so they can never
// disagree about where a password ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::base {

// The user information is value[begin, at); value[at] is its "@".
struct UserInfoSpan {
  std::size_t begin = 0;
  std::size_t at = 0;

  bool operator==(const UserInfoSpan&) const = default;
};

// The user information of one value: from just after "scheme:" and its
// slashes, or after two or more leading slashes, or from the start, up to the
// last "@", whatever "#", "?", "/" or white space the password holds
// ("http:/u:p@h", "https:///u:p@h", "//u:p@h", "u:p#q@h:3128"). A value with
// neither a scheme nor leading slashes counts only as user:password@host, so
// a mail address has none. A "=" before the user name ends a setting's name.
std::optional<UserInfoSpan> FindUserInfo(std::string_view value);

// Every user information in a free text, where each run of non-blank
// characters, after any opening quote or bracket, is one value.
std::vector<UserInfoSpan> FindUserInfoInText(std::string_view text);

// The text with each span replaced by `mask`.
std::string ReplaceUserInfo(std::string_view text, const std::vector<UserInfoSpan>& spans,
                            std::string_view mask);

}  // namespace vantrel::base
