/*
 * Turns the reason a diagnosis gave no report into the texts of the problem screen.
 * Trouble::Sentences() has byKind pick the table texts for the kind and fill them from the fields
 * that kind uses, then adds the printed excerpt whatever the kind was. An exit code is worded by
 * crashed(), which the header also offers on its own.
 */
#include "internal/gui/flow/trouble.hpp"

#include "internal/core/exitcode/exitcode.hpp"
#include "internal/gui/flow/port.hpp"
#include "internal/gui/flow/wording.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::flow {
namespace {

using words::Fill;
using words::T;

// The five kinds that name a report the window cannot read share these.
Sentences unreadable(std::string what) {
  return {T("problem.unreadable.title"), std::move(what), T("problem.unreadable.todo"), {}};
}

Sentences version(std::string what) {
  return {T("problem.version.title"), std::move(what), T("problem.version.todo"), {}};
}

Sentences byKind(const Trouble& t) {
  switch (t.Kind) {
    case Kind::Missing:
      return {T("problem.missing.title"), Fill(T("problem.missing.what"), {t.Program}),
              T("problem.missing.todo"), {}};
    case Kind::NotStarted:
      // The table text ends in its own full stop, so " permission denied.. " goes in as
      // "permission denied" and the sentence closes with one stop.
      return {T("problem.notstarted.title"),
              Fill(T("problem.notstarted.what"), {t.Program, withoutFullStop(t.Said)}),
              T("problem.notstarted.todo"), {}};
    case Kind::Overran: {
      const std::string grace = seconds(static_cast<double>(Grace.count()));
      // The grace comes first and the limit second: "30 s after its 60 s limit".
      return {T("problem.overran.title"),
              Fill(T("problem.overran.what"), {grace, seconds(t.Limit)}),
              T("problem.overran.todo"), {}};
    }
    case Kind::Refused:
      // What vantrel printed says what it refused.
      return {T("problem.refused.title"), {}, T("problem.refused.todo"), {}};
    case Kind::Crashed:
      return {T("problem.crashed.title"), crashed(t.Code), T("problem.crashed.todo"), {}};
    case Kind::TooLong:
      return unreadable(Fill(T("problem.unreadable.long"), {MaxDocumentMiB}));
    case Kind::NotAReport:
      return unreadable(Fill(T("problem.unreadable.notreport"), {withoutFullStop(t.Said)}));
    case Kind::NoHead:
      return unreadable(T("problem.unreadable.nohead"));
    case Kind::OtherVersion:
      return version(Fill(T("problem.version.what"), {t.Ours, t.Theirs}));
    case Kind::OtherSchema:
      return version(Fill(T("problem.version.schema"), {t.Ours, t.Theirs}));
    case Kind::OtherExit:
      return unreadable(Fill(T("problem.unreadable.exit"), {t.Reported, t.Code}));
    case Kind::NoLayers:
      return unreadable(T("problem.unreadable.empty"));
    // None and a number outside the enum, such as 13, both reach the empty texts below. Without a
    // default label a compiler can still warn about a kind that has no case.
    case Kind::None:
      break;
  }
  return {};
}

}  // namespace

Sentences Trouble::Sentences() const {
  // The type needs its namespace here, since inside Trouble the plain name means this method.
  flow::Sentences s = byKind(*this);
  s.Printed = Printed;
  return s;
}

std::string crashed(int code) {
  const core::exitcode::Code known(code);
  // A code the table lacks, such as 42 or -1, gets the sentence without a number; 143 is named as
  // TERMINATED.
  if (!known.Valid()) return T("problem.crashed.what");
  return Fill(T("problem.crashed.whatcode"), {code, known.Name()});
}

}  // namespace vantrel::gui::flow
