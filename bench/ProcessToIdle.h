#pragma once
#include <QString>
#include <QStringList>

// A whole process on the benchmark's X display, from its start until every
// thread has gone idle.
struct IdleRun {
    bool ok = false;
    // From before the process is started to the end of its last busy moment.
    double msToIdle = 0;
    // The processor time its threads took by then: on a busy machine it
    // varies far less than the time to idle.
    double cpuMs = 0;
    // The most memory the process held (its peak resident size) by then.
    double peakMb = 0;
};

// Starts the program with the arguments, waits until none of its threads
// has been busy (running or waiting for a processor) for a while, and ends
// it. Not ok when it exits on its own, never goes idle, or no X display is there.
IdleRun RunToIdle(const QString& program, const QStringList& arguments);
