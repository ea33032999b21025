// Makes the user manual: towa_manual_maker <installed files> <text.html> <manual.pdf>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <cstdio>

#include "core/AppWindows.h"
#include "core/SingleInstance.h"
#include "tools/manual/ManualPdf.h"
#include "tools/manual/ManualPictures.h"
#include "tools/manual/ManualServices.h"

namespace {

int fail(const QString& why)
{
    std::fprintf(stderr, "towa_manual_maker: %s\n", qPrintable(why));
    return 1;
}

// The offscreen windows report what a screen would do (raising, size hints);
// the build log shows only real trouble.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pictures at twice the screen's resolution stay sharp on paper.
    qputenv("QT_SCALE_FACTOR", "2");
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return fail(QStringLiteral("usage: towa_manual_maker <installed files> <text.html> <manual.pdf>"));
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK JP")))
        return fail(QStringLiteral("the Japanese font Noto Sans CJK JP (fonts-noto-cjk) is not installed"));
    QFile text(args[2]);
    if (!text.open(QIODevice::ReadOnly)) return fail(args[2] + QStringLiteral(": ") + text.errorString());
    const QString html = QString::fromUtf8(text.readAll());

    QTemporaryDir root;
    if (!root.isValid()) return fail(QStringLiteral("no temporary folder: ") + root.errorString());
    // A fixed day, so that the pictures are the same at every build.
    InstallManualServices(QDateTime(QDate(2025, 4, 15), QTime(9, 30)));
    const auto pictures = TakeManualPictures(root.path() + QStringLiteral("/トワツヅリ/"), args[1]);
    DestroyAllWindows();
    ReleaseSingleInstanceLock();

    QString error;
    if (!WriteManualPdf(html, pictures, args[3], &error)) return fail(args[3] + QStringLiteral(": ") + error);
    return 0;
}
