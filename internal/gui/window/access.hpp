// What assistive technology is told about the window's own parts: Qt knows
// its stock controls, not widgets drawn by us. One factory covers them all,
// for screen-reader users and for the desktop tests that read and press as
// they do.
#pragma once

#include <QAccessibleInterface>
#include <QString>

namespace vantrel::gui::window {

// Installs Describe; once, before the first window.
void InstallAccess();

// The interface for `object`, or nullptr where the toolkit's own serves:
// a text face is a label named by its words; buttons and pressable rows are
// buttons with a Press action, named by their accessible name, their label
// or the first text inside them, expanded or selected while open; a limited
// box checks what is inserted through it; an entry without a name is named
// by its placeholder.
QAccessibleInterface* Describe(const QString& className, QObject* object);

}  // namespace vantrel::gui::window
