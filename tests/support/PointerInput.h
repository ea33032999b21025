#pragma once
// Pointer input as a person gives it: moves and clicks at a point of a
// window, handed to the top-level window, which passes them to the control
// under the point as it passes the window system's events on. Overlapping
// controls, the passing on to parent controls, enter and leave all count.
//
// Points are in the coordinates of `control` (its centre when left out); the
// control's top-level window is shown first when it is hidden. A point that
// lies outside the window, or a control that cannot be seen, fails the test.
// A click does not move the pointer first (no hover runs, no pending events
// run before it); MovePointerTo does that where a test wants it.
#include <QPoint>
#include <Qt>

class QWidget;

void MovePointerTo(QWidget* control);
void MovePointerTo(QWidget* control, QPoint at);
void ClickAt(QWidget* control, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
void ClickAt(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers keys = {});
void DoubleClickAt(QWidget* control, QPoint at);
void PressAt(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
void ReleaseAt(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = {});

// The control that the window hands a pointer event at that point to.
QWidget* ControlUnderPointer(QWidget* control, QPoint at);

// The colour the control shows at a point, as drawn on the screen.
class QColor;
QColor ColourOnScreen(QWidget* control, QPoint at);
