// What the tool page shows for a finished tool run: the tool's document, the
// sentence of a refusal, or a problem.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "internal/gui/flow/port.hpp"
#include "internal/gui/flow/trouble.hpp"
#include "internal/tool/spec/document.hpp"

namespace vantrel::gui::flow {

// At most one member is set; none for a run stopped before its deadline
// (the page was cleared or the window closed).
struct ToolAnswer {
  std::optional<tool::spec::Document> Document{};
  std::string Refusal{};
  std::optional<Sentences> Problem{};
};

// Judges a finished run of `tool` by a window of version `version`.
ToolAnswer JudgeTool(std::string_view tool, std::string_view version, const Process& process);

// A title, a what-happened sentence and a to-do sentence, made a problem
// with the run's excerpt of standard error.
using ProblemMaker = std::function<Sentences(std::string title, std::string what, std::string todo)>;

// Reads what a run of `tool` wrote; a document of another schema, version
// or tool becomes a problem.
ToolAnswer readToolDocument(std::string_view tool, std::string_view out, std::string_view version,
                            const ProblemMaker& problem, const std::string& todo);

// The first non-empty line of standard error, less "vantrel:", as a
// sentence: upper-case first letter, one full stop. Empty when nothing is
// left.
std::string refusal(std::string_view printed);

// Whether the tool belongs in the list filtered by `query`: the catalogue's
// words and the window's title and summary of it. An unknown tool never.
bool Matches(std::string_view tool, std::string_view query);

}  // namespace vantrel::gui::flow
