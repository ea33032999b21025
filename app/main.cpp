#include <QApplication>

#include "core/AppStart.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!StartDiaryProcess()) return 0;
    return app.exec();
}
