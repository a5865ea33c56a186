// The display blocks every screen is put together from: panels and cards,
// the header bar, form rows, messages with a sign, the problem block of a
// failed run, command lines with a copy button, and the blocks of a tool's
// answer. Each takes plain values and returns a new parentless widget tree;
// texts come from the message table.
#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/box.hpp"

namespace vantrel::gui::parts {

// One row of a fields block; Note and Status may be empty.
struct FieldRow {
  std::string Label;
  std::string Value;
  std::string Note;
  std::string Status;  // a status word
};

// A rounded face of `fill`, edged 1 wide with `edge` when given, under the
// content; the content is not inset.
QWidget* Panel(const look::Role& fill, const std::optional<look::Role>& edge, float radius,
               QWidget* content);

// A divider line, 1 high.
QWidget* Rule();

// A card: a head row of the title (Heading) and the trailing object, only
// when there is a title, over the body objects. `trailing` may be null.
QWidget* Card(std::string_view title, QWidget* trailing, const Objects& body);

// The content on a bar of surface, inset for the top of the window.
QWidget* Bar(QWidget* content);

// The window's header: icon, name and version, the places control (may be
// null), and the trailing objects at the right end; a rule under it.
QWidget* Header(const look::Resource& icon, std::string_view name, std::string_view version,
                QWidget* places, const Objects& trailing);

// A form row: the name in a label cell, the control with the note under it.
QWidget* Field(std::string_view name, QWidget* control, std::string_view note);
QWidget* FieldWith(std::string_view name, QWidget* control, QWidget* note);

// A title (Strong) over a sentence (Body), each only when not empty, after
// a muted sign when an icon is given.
QWidget* Message(const std::optional<look::Resource>& sign, std::string_view title,
                 std::string_view sentence);

// A theme icon drawn in ink.muted, `size` by `size`.
QWidget* mutedSign(const look::Resource& icon, int size);

// An address the window could not open, with a title, a note and a copy
// button.
QWidget* Notice(std::string_view title, std::string_view note, std::string_view address);

// What a run that gave no report says: the title, what happened, what
// vantrel printed (copyable), what to do and the actions, in that order;
// empty pieces are left out.
QWidget* Problem(std::string_view title, std::string_view what, std::string_view todo,
                 std::string_view printed, const Objects& actions);

// A sentence for a page with nothing to show.
QWidget* Empty(std::string_view sentence);

// A command line to copy, with a chip when it needs administrator rights
// (the elevation text beside it) and the caveat under it. `copy` may be
// null: the block then makes its own copy button.
QWidget* Command(std::string_view line, bool needsAdmin, std::string_view elevation,
                 std::string_view caveat, QWidget* copy);

// One check of a tool's answer: mark, summary and status badge.
QWidget* Check(std::string_view status, std::string_view summary);

// Label and value rows, with a note under a value and a badge at the end.
QWidget* Fields(const std::vector<FieldRow>& rows);

// A body of code on a sunken panel.
QWidget* CodeBlock(std::string_view body);

}  // namespace vantrel::gui::parts
