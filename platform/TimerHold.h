#pragma once
// For the programs that run the diary on its seams' clock (the tests, the
// manual's maker). The diary's repeating timers (the page's clock, the
// advice rotation) run on real time, which those programs do not control: on
// a busy machine a timer would fire at some event pass or other, between the
// steps they check or picture. While a hold lives on the application, a
// repeating timer with an interval never fires; one started with no
// interval fires at every event pass, and a handler can be called directly.
#include <QObject>

class RepeatingTimerHold : public QObject {
public:
    explicit RepeatingTimerHold(QObject* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
