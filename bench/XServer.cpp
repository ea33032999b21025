#include "bench/XServer.h"

#include <QProcess>
#include <cstdlib>

namespace {

QProcess* ownServer = nullptr;

void endOwnServer()
{
    if (!ownServer) return;
    ownServer->terminate();
    ownServer->waitForFinished(5000);
}

QString startOwnServer()
{
    ownServer = new QProcess;
    // The server writes the number of the display it chose when it is ready for clients.
    ownServer->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!ownServer->waitForStarted(10000)) return {};
    std::atexit(endOwnServer);
    QByteArray number;
    while (!number.endsWith('\n') && ownServer->waitForReadyRead(10000)) number += ownServer->readAllStandardOutput();
    number = number.trimmed();
    return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
}

}  // namespace

QString BenchXDisplay()
{
    static const QString display = [] {
        const QString given = qEnvironmentVariable("DISPLAY");
        return given.isEmpty() ? startOwnServer() : given;
    }();
    return display;
}
