/*
 * As an event filter on the given object, swallows timer events of repeating QTimers with a
 * positive interval; every other event passes on.
 */
#include "platform/TimerHold.h"

#include <QEvent>
#include <QTimer>

RepeatingTimerHold::RepeatingTimerHold(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
}

bool RepeatingTimerHold::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Timer) return false;
    const auto* timer = qobject_cast<QTimer*>(watched);
    return timer && !timer->isSingleShot() && timer->interval() > 0;
}
