// The layouts a screen is written with, as nested calls. Each constructor
// returns a new parentless Box holding the objects in the given order; the
// caller owns it until it is placed in another Box or a window. A child gets
// its own minimum in one direction and the container's size, or a share of
// it, in the other; text that wraps is measured again once it has its width.
#pragma once

#include <QWidget>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/rectangle.hpp"

namespace vantrel::gui::parts {

// A vertical list: each shown child at its height for the full width,
// `gap` between them. Hidden children take no room and no gap.
Box* Stack(float gap, const Objects& objects);

// A horizontal list, children centred vertically. `grow` is the index, among
// all children, of the one that takes the spare width (-1: none); `RowTop`
// aligns the children to the top.
Box* Row(float gap, const Objects& objects);
Box* RowGrow(float gap, int grow, const Objects& objects);
Box* RowTop(float gap, int grow, const Objects& objects);

// The object at its own size, left-aligned and vertically centred, shrunk
// to the container but never enlarged.
Box* Own(QWidget* object);

// Padding around the object.
Box* Inset(float left, float top, float right, float bottom, QWidget* object);
Box* Pad(float all, QWidget* object);
Box* PadXY(float x, float y, QWidget* object);

// A column of at most `limit` wide, centred; an object wider than the column
// keeps its own width. `ColumnFill` gives the object the whole height.
Box* Column(float limit, QWidget* object);
Box* ColumnFill(float limit, QWidget* object);

// Left-aligned, at most `width` wide (never below the object's minimum).
Box* Limit(float width, QWidget* object);

// A set minimum width or height, even when the object needs more.
Box* Width(float width, QWidget* object);
Box* Height(float height, QWidget* object);

// At least a size.
Box* AtLeast(float width, float height, QWidget* object);

// The object at the full width, at its own height, centred vertically.
Box* Middle(QWidget* object);

// Every object over the whole box, the first lowest.
Box* Layers(const Objects& objects);

// Layers that a Row gives its full height at y 0.
Box* Tall(QWidget* object);
bool isTall(const QWidget* object);

// An empty, transparent spacer of minimum (width, 0), for rows.
Rectangle* Gap(float width);

// Every object, shown or not, moved to (0, 0) and sized to the whole `size`.
void fill(const Objects& objects, QSizeF size);

}  // namespace vantrel::gui::parts
