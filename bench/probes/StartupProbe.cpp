// The diary's own start-up, ended at its first idle moment: main() of the
// program with the program folder given on the command line.
#include <QApplication>
#include <QTimer>

#include "app/AppStart.h"
#include "platform/Services.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1) SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    if (const auto exitCode = StartDiaryProcess()) return *exitCode;
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
