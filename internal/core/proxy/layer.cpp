/*
 * Turns a machine's proxy settings into one graded result in two steps. Read collects the lenses
 * and lists the scripts they name without fetching any; Ask then gets an answer for each script
 * and builds the findings, the grade and the endpoints from the same reading. A reading with no
 * lenses carries a failure sentence, which Ask reports as a probe error.
 */
#include <algorithm>

#include "internal/core/proxy/layer_parts.hpp"
#include "internal/core/proxy/server_entry.hpp"

namespace vantrel::core::proxy {
namespace {

// Scripts keyed by their URL without user information, in the order they
// were first named: the command line's first, then each read place's.
std::vector<script> scriptsNamed(const Input& in, const std::vector<Lens>& lenses) {
  std::vector<script> scripts;
  auto name = [&scripts](std::string_view raw, std::string namer) {
    auto [url, carried] = withoutCredentials(raw);
    auto it = std::ranges::find(scripts, url, &script::url);
    if (it == scripts.end()) it = scripts.insert(scripts.end(), script{.url = std::move(url)});
    it->namedBy.push_back(std::move(namer));
    // Stays set once one naming carried credentials, even if the first one did not.
    it->carried = it->carried || carried;
  };
  if (!in.ScriptURL.empty()) name(in.ScriptURL, "command_line");
  for (const Lens& lens : lenses) {
    // A place that was not read is skipped even if its PACURL is filled.
    if (lens.Read && !lens.PACURL.empty()) name(lens.PACURL, lens.Stack.String());
  }
  return scripts;
}

ScriptAnswer answerFor(const base::Context& ctx, const Input& in, const script& s) {
  // With no callback to call, the script is recorded as not fetched, which later grades as
  // unsettled rather than as an error.
  if (!in.Evaluate) {
    return ScriptAnswer{.Fetched = false,
                        .Detail = "this run was given no way to fetch an automatic configuration script, which is a "
                                  "gap in vantrel rather than anything about this machine"};
  }
  return in.Evaluate(ctx, s.url);
}

}  // namespace

std::pair<std::string, bool> withoutCredentials(std::string_view raw) {
  const std::size_t sep = raw.find("://");
  if (sep == std::string_view::npos) return {std::string(raw), false};
  const std::size_t start = sep + 3;
  const std::size_t at = userInfoEnd(raw.substr(start));
  if (at == std::string_view::npos) return {std::string(raw), false};
  return {std::string(raw.substr(0, start)) + std::string(raw.substr(start + at + 1)), at != 0};
}

Reading Read(const base::Context& ctx, const Input& in) {
  Reading r;
  if (!in.Lenses) {
    r.failure = "no way to read this machine's proxy configuration was supplied, so no place was asked";
    return r;
  }
  r.lenses = in.Lenses(ctx);
  if (r.lenses.empty()) {
    r.failure =
        "the reading of this machine's proxy configuration came back naming no place at all, and this program always "
        "asks at least about its own environment";
    return r;
  }
  r.scripts = scriptsNamed(in, r.lenses);
  for (const script& s : r.scripts) r.Scripts.push_back(s.url);
  return r;
}

Result Ask(const base::Context& ctx, const Input& in, Reading reading) {
  // A Reading that never went through Read has no failure text either, hence the second sentence.
  if (reading.lenses.empty()) {
    return Result{.Status = status::Status::Unknown,
                  .Reason = status::Reason::ProbeError,
                  .Detail = !reading.failure.empty()
                                ? reading.failure
                                : "this layer was asked for its answer before this machine's proxy configuration had "
                                  "been read at all, which is a gap in vantrel rather than anything about this "
                                  "machine"};
  }
  std::vector<report::Finding> findings;
  for (const Lens& lens : reading.lenses) findings.push_back(findingFor(lens, in.Target));
  // Fewer than two places read leaves nothing to compare, and then no comparison finding is added,
  // which shifts the script findings up by one.
  if (const auto [divergence, compared] = Compare(reading.lenses); compared) {
    findings.push_back(divergenceFinding(reading.lenses, divergence));
  }
  // Must run before the script findings, the grade and the endpoints, which all look at the
  // answers. They are stored in this call's own copy of the reading.
  for (script& s : reading.scripts) s.answer = answerFor(ctx, in, s);
  for (const script& s : reading.scripts) findings.push_back(scriptFinding(s, in.Target));
  grade g = gradeOf(reading.lenses, reading.scripts, in.Target);
  return Result{.Status = std::move(g.Status),
                .Reason = std::move(g.Reason),
                .Detail = std::move(g.Detail),
                .Findings = std::move(findings),
                .Endpoints = endpointsOf(reading.lenses, reading.scripts, in.Target)};
}

}  // namespace vantrel::core::proxy
