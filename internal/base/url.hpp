// A URL reader with Go's net/url rules, so that what a user typed is read the
// way the runtimes this tool reasons about read it: the scheme lower-cased,
// user information kept apart (present even when empty, split at the last
// "@"), host and port together in `host`, the path unescaped with its written
// form kept when that differs, the query raw, the fragment present or not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "internal/base/error.hpp"

namespace vantrel::base {

struct UserInfo {
  std::string username;
  std::optional<std::string> password;  // present after a ":"

  bool operator==(const UserInfo&) const = default;
  // Escaped as a URL writes it: "user:pass".
  std::string String() const;
};

struct URL {
  std::string scheme;              // lower case
  std::string opaque;              // "x:rest" without "//" and "/"
  std::optional<UserInfo> user;    // "http://@h" has an empty one
  std::string host;                // host or host:port, unescaped
  std::string path;                // unescaped
  std::string raw_path;            // the path as written, when escaping it again differs
  bool omit_host = false;          // "x:/path": no authority was written
  bool force_query = false;        // a lone "?" ended the text
  std::string raw_query;           // without the "?"
  std::optional<std::string> fragment;  // unescaped, present when "#" was written
  std::string raw_fragment;        // as written, when escaping it again differs

  bool operator==(const URL&) const = default;

  // The host without port and without IPv6 brackets.
  std::string Hostname() const;
  // The port digits after the host; empty when none is written.
  std::string Port() const;
  std::string EscapedPath() const;
  std::string EscapedFragment() const;
  // Go's URL.String (a present fragment is written even when empty).
  std::string String() const;
};

// Go's url.Error: the operation, the text and the reason. The sentence is
// `parse "text": reason`, and the reason is the wrapped cause.
struct URLError {
  std::string op;
  std::string url;
};

// Go's url.Parse.
Result<URL> ParseURL(std::string_view raw);

}  // namespace vantrel::base
