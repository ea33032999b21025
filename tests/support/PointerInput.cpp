/*
 * Turns a point in a control's coordinates into a point of its top-level window and sends pointer
 * events to that window, which picks the receiving control itself. Every event sender goes through
 * throughWindow, which shows a hidden window, fails the test on a hidden control or a point off
 * the window without stopping, and gives a null window for a missing control; no event is sent to
 * a null window. ControlUnderPointer and ColourOnScreen send no event.
 */
#include "tests/support/PointerInput.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The window to send to and the point in its coordinates; a null window means nothing is sent.
struct WindowPoint {
    QWindow* window = nullptr;
    QPoint at;
};

// Waits until the window is exposed, so that events sent to its handle arrive; a window that never
// shows fails the test but is still returned.
QWidget* shownWindowOf(QWidget* control)
{
    QWidget* top = control->window();
    if (!top->isVisible()) {
        top->show();
        if (!QTest::qWaitForWindowExposed(top)) ADD_FAILURE() << "the window is not shown";
    }
    return top;
}

// The top-level window of the control, shown, and the point in its terms.
WindowPoint throughWindow(QWidget* control, QPoint at)
{
    if (!control) {
        ADD_FAILURE() << "no control to point at";
        return {};
    }
    QWidget* top = shownWindowOf(control);
    if (!control->isVisible())
        ADD_FAILURE() << "the pointer cannot reach a hidden control: " << control->objectName().toStdString()
                      << " (" << control->metaObject()->className() << ")";
    // mapTo adds up the offsets of the control and its parents: point 5,5 of a control at 10,20 in
    // the window becomes 15,25.
    const QPoint inWindow = control->mapTo(top, at);
    if (!top->rect().contains(inWindow))
        ADD_FAILURE() << "point " << inWindow.x() << "," << inWindow.y() << " lies outside the window of "
                      << top->width() << "x" << top->height();
    return {top->windowHandle(), inWindow};
}

// A missing control gives 0,0, which throughWindow rejects before it is used.
QPoint centreOf(QWidget* control) { return control ? control->rect().center() : QPoint(); }

}  // namespace

void MovePointerTo(QWidget* control) { MovePointerTo(control, centreOf(control)); }

void MovePointerTo(QWidget* control, QPoint at)
{
    const WindowPoint p = throughWindow(control, at);
    if (!p.window) return;
    // The window system reports no move to where the pointer already is:
    // come from a neighbouring point first.
    QTest::mouseMove(p.window, p.at + QPoint(p.at.x() > 0 ? -1 : 1, 0));
    QTest::mouseMove(p.window, p.at);
}

void ClickAt(QWidget* control, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    ClickAt(control, centreOf(control), button, keys);
}

void ClickAt(QWidget* control, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    const WindowPoint p = throughWindow(control, at);
    if (p.window) QTest::mouseClick(p.window, button, keys, p.at);
}

void DoubleClickAt(QWidget* control, QPoint at)
{
    const WindowPoint p = throughWindow(control, at);
    if (p.window) QTest::mouseDClick(p.window, Qt::LeftButton, {}, p.at);
}

// Between a press and its release a test can move the pointer, as a drag does.
void PressAt(QWidget* control, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    const WindowPoint p = throughWindow(control, at);
    if (p.window) QTest::mousePress(p.window, button, keys, p.at);
}

void ReleaseAt(QWidget* control, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    const WindowPoint p = throughWindow(control, at);
    if (p.window) QTest::mouseRelease(p.window, button, keys, p.at);
}

// The window's own choice of the topmost child at the point; where no child covers it, the window
// itself receives the event. No event is sent, and the point is not checked.
QWidget* ControlUnderPointer(QWidget* control, QPoint at)
{
    QWidget* top = shownWindowOf(control);
    const QPoint inWindow = control->mapTo(top, at);
    QWidget* under = top->childAt(inWindow);
    return under ? under : top;
}

// The control's own drawing, made afresh by grab(), not what the screen shows: a control lying
// over it is not seen. A point outside the control gives an invalid colour.
QColor ColourOnScreen(QWidget* control, QPoint at)
{
    return control->grab().toImage().pixelColor(at);
}
