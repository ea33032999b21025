/*
 * Writes a formatted document with WriteRtf and has LibreOffice, run headless with a profile in
 * the temporary folder, convert it to UTF-8 text and to HTML. The text must give back every line,
 * the U+2028 soft break as a line of its own, and the HTML must name both fonts, both colours, the
 * title's size and bold. The test is skipped when no soffice can be found.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "RtfTestSupport.h"
#include "tests/support/OutsidePrograms.h"
#include "tests/support/TestDoubles.h"

namespace {

// LibreOffice opens what our writer saves, text and formats alike.
TEST(RtfLibreOffice, ReadsTheFilesWeWrite)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    QTextDocument doc;
    // The title runs are 28 half points, expected in the HTML as 14pt; colours 255 and 16711680
    // are expected as #ff0000 and #0000ff.
    Build(doc, {{QStringLiteral("今日の日記"), Fmt(gothic, 28, 255)},
                {QStringLiteral("\n"), Fmt(gothic, 28, 255)},
                {QStringLiteral("朝は"), Fmt(QStringLiteral("Meiryo UI"), 22)},
                {QStringLiteral("散歩"), Fmt(QStringLiteral("Meiryo UI"), 22, 16711680, true)},
                {QStringLiteral("をした①～－ｶﾞ {a}\\b"), Fmt(QStringLiteral("Meiryo UI"), 22)},
                {QStringLiteral("\n"), Fmt(QStringLiteral("Meiryo UI"), 22)},
                {QStringLiteral("\n"), Fmt(QStringLiteral("Meiryo UI"), 22)},
                {QStringLiteral("時刻\t8:00") + QChar(0x2028) + QStringLiteral("就寝"), Fmt(QStringLiteral("Meiryo UI"), 22)}});
    WriteFileBytes(dir.filePath(QStringLiteral("entry.rtf")), WriteRtf(doc));

    // A profile of its own, so that no other LibreOffice is asked to do it.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile"));
    // Each conversion writes entry.txt or entry.html beside the source in the temporary folder.
    for (const QString& format : {QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("html")}) {
        const ProgramRun lo = RunProgram(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                                                   QStringLiteral("--outdir"), dir.path(), dir.filePath(QStringLiteral("entry.rtf"))});
        ASSERT_TRUE(lo.succeeded()) << format.toStdString() << ": " << lo.errors.toStdString();
    }

    QString text = QString::fromUtf8(ReadFileBytes(dir.filePath(QStringLiteral("entry.txt"))));
    // A byte-order mark, CRLF breaks and trailing blank lines are taken out, so that only the
    // lines themselves are compared.
    text.remove(QChar(0xFEFF));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    // The soft line break (\line) shows as a line of its own.
    EXPECT_EQ(text, QStringLiteral("今日の日記\n朝は散歩をした①～－ｶﾞ {a}\\b\n\n時刻\t8:00\n就寝"));

    const QString html = QString::fromUtf8(ReadFileBytes(dir.filePath(QStringLiteral("entry.html"))));
    for (const QString& part : {gothic, QStringLiteral("Meiryo UI"), QStringLiteral("#ff0000"), QStringLiteral("#0000ff"),
                                QStringLiteral("font-size: 14pt"), QStringLiteral("<b>")})
        EXPECT_TRUE(html.contains(part, Qt::CaseInsensitive)) << part.toStdString() << "\n" << html.toStdString();
}

}  // namespace
