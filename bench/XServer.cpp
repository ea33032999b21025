#include "bench/XServer.h"

#include <QProcess>
#include <cstdlib>
#include <dlfcn.h>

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
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                              QStringLiteral("-noreset")});
    if (!ownServer->waitForStarted(10000)) return {};
    std::atexit(endOwnServer);
    QByteArray number;
    while (!number.endsWith('\n') && ownServer->waitForReadyRead(10000)) number += ownServer->readAllStandardOutput();
    number = number.trimmed();
    return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
}

// An X server starts over when its last client leaves, and a process that
// connects meanwhile waits for it: a user's display, with its other clients,
// never does that. So the benchmark stays connected for the whole run. The
// connection library is the one Qt's own X support loads.
void stayConnected(const QString& display)
{
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return;
    using Connect = void* (*)(const char*, int*);
    if (const auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect")))
        connect(display.toLocal8Bit().constData(), nullptr);
}

}  // namespace

QString BenchXDisplay()
{
    static const QString display = [] {
        const QString given = qEnvironmentVariable("DISPLAY");
        const QString chosen = given.isEmpty() ? startOwnServer() : given;
        if (!chosen.isEmpty()) stayConnected(chosen);
        return chosen;
    }();
    return display;
}
