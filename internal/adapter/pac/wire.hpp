// What the diagnosing process and its PAC child say to each other over the
// child's standard input and output: one JSON object per line. Byte fields
// travel as base64; an empty list may come as null; unknown keys are
// ignored and missing ones read as their zero value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/adapter/file/stream.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/core/pac/result.hpp"

namespace vantrel::adapter::pac {

inline constexpr std::int64_t protocolVersion = 1;

inline constexpr int ExitAnswered = 0;
inline constexpr int ExitRefused = 64;
inline constexpr int ExitMemory = 70;
inline constexpr int ExitDeadline = 71;

inline constexpr std::size_t requestLimit = 4 << 20;  // longest request line the child reads
inline constexpr std::size_t lineLimit = 1 << 20;     // longest line the parent reads
inline constexpr std::size_t answerLimit = 64 << 10;  // longest lookup answer the child reads
inline constexpr base::Duration childGrace = std::chrono::seconds(2);
inline constexpr std::uint64_t hardCeilings = 4;

// The parent's one request.
struct Request {
  std::int64_t protocol = 0;
  std::string program;
  std::string source, url, host;  // bytes
  std::int64_t budget_ns = 0;
  std::uint64_t ceiling = 0;
  std::int64_t max_source = 0, max_stack = 0, max_lookups = 0, max_answer = 0, max_directives = 0;
  bool resolver = false;  // the parent answers lookups
  bool clock = false;     // the parent has a clock; now_unix_ns is 0 without
  std::int64_t now_unix_ns = 0;
};

// One line from the child: exactly one of the three is set.
struct ChildLine {
  std::optional<std::string> lookup{};
  std::optional<core::pac::Result> result{};  // without Directives, which the parent parses again
  std::string refused{};
};

// The parent's answer to one lookup line.
struct LookupAnswer {
  std::vector<std::string> addresses{};
  std::string failure{};  // the lookup's error text; empty on success
};

std::string Encode(const Request& r);
std::string Encode(const ChildLine& l);
std::string Encode(const LookupAnswer& a);
base::Result<Request> DecodeRequest(std::string_view line);
base::Result<ChildLine> DecodeChildLine(std::string_view line);
base::Result<LookupAnswer> DecodeLookupAnswer(std::string_view line);

// "a line longer than this program reads"
extern const base::Error errLineTooLong;
// End of input before a line began, and in the middle of one.
extern const base::Error errEndOfInput;
extern const base::Error errUnexpectedEnd;

// Reads lines through a buffer of 64 KiB.
class LineReader {
 public:
  explicit LineReader(file::Stream& in) : in_(in), buf_(64 << 10) {}
  // One line without its line feed. Fails with errLineTooLong as soon as
  // more than limit + 1 bytes gathered without a line feed among them.
  base::Result<std::string> ReadLine(std::size_t limit);

 private:
  file::Stream& in_;
  std::vector<char> buf_;
  std::size_t begin_ = 0, end_ = 0;
};

// Writes all of a text, or fails.
using Writer = std::function<base::Error(std::string_view)>;

// The record's text and a line feed, in one write.
template <class Record>
base::Error WriteLine(const Writer& out, const Record& r) {
  return out(Encode(r) + "\n");
}

}  // namespace vantrel::adapter::pac
