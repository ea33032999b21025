// The diary's own start-up: main() of the program with the program folder
// given on the command line. The benchmark ends it once it has gone idle.
#include <QApplication>

#include "app/AppStart.h"
#include "platform/Services.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1) SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    if (const auto exitCode = StartDiaryProcess()) return *exitCode;
    return app.exec();
}
