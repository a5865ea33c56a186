/*
 * Holds the conversation with the process that runs a PAC file and checks what it says. One
 * request line goes out, then lines are read until a result, a refusal or a broken stream ends the
 * exchange; a lookup line is answered through the caller's lookups and the loop goes on. A result
 * goes through Accept, which either drops it or rebuilds it.
 */
#include <algorithm>

#include "internal/adapter/pac/isolated.hpp"
#include "internal/base/peer_text.hpp"
#include "internal/core/pac/directives.hpp"

namespace vantrel::adapter::pac {
namespace {

constexpr std::string_view kCannotRead =
    "the process running the PAC file answered with something this program cannot read";

// The outcomes a child may report; with another word Accept drops the whole result.
const std::array<std::string_view, 7> kChildOutcomes{
    "answered", "no_answer", "malformed", "time_limit", "memory_ceiling", "stack_limit", "too_large",
};

bool Among(std::string_view word, std::span<const std::string_view> words) {
  return std::ranges::find(words, word) != words.end();
}

LookupAnswer AnswerFor(BoundedLookups& lookups, std::string_view name) {
  LookupAnswer answer;
  auto addresses = lookups.Lookup(name);
  if (addresses) {
    answer.addresses = std::move(*addresses);
  } else {
    // A failed lookup is still an answer: its text goes to the child and the conversation
    // continues.
    answer.failure = addresses.error().Message();
  }
  return answer;
}

Conversation Problem(std::string sentence) { return Conversation{.problem = std::move(sentence)}; }

}  // namespace

std::optional<core::pac::Result> Accept(const core::pac::Result& sent, const Sandbox& limits) {
  if (!Among(sent.Outcome.String(), kChildOutcomes)) return std::nullopt;
  for (const std::string& name : sent.Unanswered.value_or(std::vector<std::string>{})) {
    if (!Among(name, kHelperNames)) return std::nullopt;
  }
  core::pac::Result r{
      .Outcome = sent.Outcome,
      .Raw = sent.Raw,
      // A child may say more than a detail holds, like any other peer.
      .Detail = base::CapPeerText(sent.Detail),
      .UsedRandomness = sent.UsedRandomness,
      .UsedClock = sent.UsedClock,
      .Unanswered = sent.Unanswered,
      .LookupsExhausted = sent.LookupsExhausted,
      .LookupsFailed = sent.LookupsFailed,
  };
  if (r.Outcome == core::pac::Outcome::Answered) {
    auto directives = core::pac::ParseDirectives(r.Raw);
    // Both limits are inclusive: with MaxDirectives at 10, ten directives pass and eleven drop the
    // result.
    if (static_cast<std::int64_t>(r.Raw.size()) > limits.MaxAnswer || directives.empty() ||
        static_cast<std::int64_t>(directives.size()) > limits.MaxDirectives) {
      return std::nullopt;
    }
    // Parsed here from Raw; directives the child may have sent itself are not used.
    r.Directives = std::move(directives);
  }
  return r;
}

Conversation Converse(const Writer& in, file::Stream& out, const Request& request,
                      BoundedLookups* lookups, const Sandbox& limits) {
  // A failed write, like a failed read below, gives a Conversation with neither result nor
  // problem, which sets a lost child apart from one that answered badly.
  if (WriteLine(in, request)) return {};
  LineReader reader(out);
  while (true) {
    auto text = reader.ReadLine(lineLimit);
    if (!text) {
      if (base::Is(text.error(), errLineTooLong)) {
        return Problem("the process running the PAC file answered with a line longer than this program reads");
      }
      return {};
    }
    auto line = DecodeChildLine(*text);
    if (!line) return Problem(std::string(kCannotRead));
    if (line->result) {
      auto accepted = Accept(*line->result, limits);
      if (!accepted) return Problem(std::string(kCannotRead));
      return Conversation{.result = std::move(accepted)};
    }
    if (!line->refused.empty()) return Problem("the process running the PAC file refused it: " + line->refused);
    // Without lookups there is nothing to answer a request with, so it is treated like an
    // unreadable line.
    if (!line->lookup || lookups == nullptr) return Problem(std::string(kCannotRead));
    if (WriteLine(in, AnswerFor(*lookups, *line->lookup))) return {};
  }
}

}  // namespace vantrel::adapter::pac
