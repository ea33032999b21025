#pragma once
// Mouse events of any widget as plain callbacks, with the button and Shift
// state codes and positions in twips that the window code works with.
// A widget given a click, double-click, down or up handler keeps its button
// events to itself, and one given a move handler its moves: they do not go
// on to the handlers of the controls it lies on.
#include <functional>

class QWidget;
class QMouseEvent;

namespace MouseButton {
enum { Left = 1, Right = 2, Middle = 4 };
}
namespace ShiftState {
enum { Shift = 1, Ctrl = 2, Alt = 4 };
}

struct MouseArgs {
    int button = 0;  // MouseButton bits
    int shift = 0;   // ShiftState bits
    int x = 0;       // twips
    int y = 0;       // twips
};
MouseArgs MouseArgsOf(const QMouseEvent& event);

void OnClick(QWidget* widget, std::function<void()> handler);
void OnDoubleClick(QWidget* widget, std::function<void()> handler);
void OnMouseDown(QWidget* widget, std::function<void(const MouseArgs&)> handler);
// Calls the handler whenever the widget gets the keyboard focus.
void OnFocusIn(QWidget* widget, std::function<void()> handler);
// Also switches mouse tracking on, so moves without a button count.
void OnMouseMove(QWidget* widget, std::function<void(const MouseArgs&)> handler);
