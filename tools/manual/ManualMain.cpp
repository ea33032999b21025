// Makes the user manual: towa_manual_maker <installed files> <text.html> <manual.pdf>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHashFunctions>
#include <QStyleHints>
#include <QTemporaryDir>
#include <cstdio>

#include "core/AppWindows.h"
#include "core/SingleInstance.h"
#include "platform/TimerHold.h"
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

// The fonts of the pictures and of the text are those of the one Japanese
// font the build requires, whatever else the machine has installed.
bool useOnlyTheJapaneseFont(const QTemporaryDir& setup)
{
    const QString fonts = QStringLiteral("/usr/share/fonts/opentype/noto");
    if (!QFileInfo::exists(fonts + QStringLiteral("/NotoSansCJK-Regular.ttc"))) return false;
    QFile conf(setup.filePath(QStringLiteral("fonts.conf")));
    if (!conf.open(QIODevice::WriteOnly)) return false;
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                              "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                   .arg(fonts, setup.filePath(QStringLiteral("cache")))
                   .toUtf8());
    conf.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf.fileName()));
    return true;
}

// SOURCE_DATE_EPOCH when the build gives it, else the day the pictures show.
QDateTime creationDate(const QDateTime& pictured)
{
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC) : pictured;
}

}  // namespace

int main(int argc, char** argv)
{
    // The same sources give the same file: Qt's hashes set the order in
    // which the fonts are written.
    QHashSeed::setDeterministicGlobalSeed();
    QTemporaryDir fontSetup;
    if (!fontSetup.isValid() || !useOnlyTheJapaneseFont(fontSetup))
        return fail(QStringLiteral("the Japanese font Noto Sans CJK JP (fonts-noto-cjk) is not installed"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pictures at twice the screen's resolution stay sharp on paper.
    qputenv("QT_SCALE_FACTOR", "2");
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    // The clock and the advice rotation run on real time, and so does the
    // caret's blink: a picture taken on a slow machine must not catch them a
    // tick later than on a fast one. The caret shows steadily.
    new RepeatingTimerHold(&app);
    QGuiApplication::styleHints()->setCursorFlashTime(0);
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
    const QDateTime pictured(QDate(2025, 4, 15), QTime(9, 30), Qt::UTC);
    InstallManualServices(pictured);
    const auto pictures = TakeManualPictures(root.path() + QStringLiteral("/トワツヅリ/"), args[1]);
    DestroyAllWindows();
    ReleaseSingleInstanceLock();

    QString error;
    if (!WriteManualPdf(html, pictures, creationDate(pictured), args[3], &error)) return fail(args[3] + QStringLiteral(": ") + error);
    return 0;
}
