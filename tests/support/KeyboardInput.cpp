#include "tests/support/KeyboardInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void TypeText(QWidget* control, const QString& text)
{
    for (const QChar c : text) {
        // Latin letters and digits carry their key; other characters come without one.
        const int key = c.unicode() < 0x80 && c.isLetterOrNumber() ? c.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &release);
    }
}
