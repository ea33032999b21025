// The least a Qt program does to show a window: one label, ended at its
// first idle moment.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("日記"));
    label.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
