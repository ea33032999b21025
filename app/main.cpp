/*
 * Runs the start-up; an exit code from it skips the event loop.
 */
#include <QApplication>

#include "app/AppStart.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto exitCode = StartDiaryProcess()) return *exitCode;
    return app.exec();
}
