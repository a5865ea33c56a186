// The state reading a token fills, which the checks, the record and the
// view read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/tool/jsontext/parse.hpp"
#include "internal/tool/jsontext/value.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::jwt {

// A part that decoded only with leniency.
struct PartIssue {
  int part = 0;  // counted from 1
  bool padded = false;
  bool standard = false;  // "+" or "/" of standard base64
  bool loose = false;     // bits below the last byte not zero
};

struct Token {
  bool encrypted = false;  // five parts; else three
  std::vector<std::string> parts{};
  std::size_t length = 0;  // of the cleaned token, all ASCII
  std::vector<std::string> notes{};
  std::vector<PartIssue> issues{};
};

struct Payload {
  bool encrypted = false;
  bool detached = false;
  bool unencoded = false;
  bool nested = false;
  std::string bytes{};
  jsontext::Value claims{};
  bool isClaims = false;
};

struct Duplicate {
  std::string in{};  // "header" or "payload"
  jsontext::Duplicate dup{};
};

// One time claim at the top level of the claims.
struct Moment {
  std::string claim{};  // "iat", "nbf" or "exp"
  std::string label{};  // "Issued", "Not before" or "Expires"
  jsontext::Kind kind{};
  base::Instant at{};  // in UTC, when ok
  bool ok = false;
};

struct Decoded {
  Token tok{};
  jsontext::Value header{};
  base::Instant now{};
  jwt::Payload payload{};
  std::string signature{};
  std::vector<Duplicate> duplicates{};
  std::vector<spec::Check> checks{};
  std::vector<Moment> times{};
};

// A refusal whose reason is "the token " and the words.
base::Error Refuse(std::string words);

// The cleaned and split input, or a refusal.
base::Result<Token> Prepare(std::string_view raw);
// The bytes of part `index` (shown as index + 1), or a refusal; an issue
// is recorded in the token.
base::Result<std::string> DecodePart(Token& tok, std::size_t index);

// The member's text when it is a JSON string.
std::optional<std::string> StringMember(const jsontext::Value& object, std::string_view name);

// The algorithm, signature and signature-shape checks of a signed token.
std::vector<spec::Check> AlgorithmChecks(const Decoded& d);

std::vector<Moment> ReadTimes(const jsontext::Value& claims);
// A JSON number's text as a time between the years 1 and 9999.
std::optional<base::Instant> NumericDate(std::string_view text);
std::vector<spec::Check> TimeChecks(const Decoded& d);

// The checks sorted, the record and the view.
spec::Outcome OutcomeOf(Decoded d);

jsontext::Value DataOf(const Decoded& d);
std::vector<spec::Block> ViewOf(const Decoded& d, const std::vector<spec::Check>& sorted);

}  // namespace vantrel::tool::jwt
