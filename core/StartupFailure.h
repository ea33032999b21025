#pragma once
// How a start-up step that cannot go on ends the start.
#include <QString>
#include <stdexcept>

// Thrown when another instance of the diary already runs: this one ends.
struct SecondInstance {};

// A step of the start-up sequence that could not be done: what failed, the
// file it concerns and the reason, as the user is told them.
struct StartupFailure : std::runtime_error {
    StartupFailure(const QString& failed, const QString& path, const QString& reason);
    QString failed;  // the step, as the message's first line
    QString path;
    QString reason;
    bool alreadyTold = false;  // the failing step showed its own message
};
