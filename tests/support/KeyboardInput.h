#pragma once
// Typing as a person gives it, also what an input method commits (full-width
// digits, kana): one key press and release per character, each carrying its
// text, sent to the control as the window system's key events are.
#include <QString>

class QWidget;

void TypeText(QWidget* control, const QString& text);
