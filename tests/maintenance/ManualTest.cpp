#include <QDir>
#include <QProcess>
#include <QTest>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "maintenance/Form3.h"
#include "tests/support/TestDoubles.h"

namespace {

// The manual as the build installed it beside the program.
QString installedManual()
{
    return QStringLiteral(TOWA_PROGRAM_FOLDER "/DataCabinet/") + ManualFileName(1);
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class ManualTest : public DiaryTest {};

TEST_F(ManualTest, InstalledManualCoversEveryWindowInSearchableJapanese)
{
    ASSERT_TRUE(QFile::exists(installedManual())) << installedManual().toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {installedManual(), QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read the manual";
    // The heading of each window and task, as a reader searches for it.
    for (const char* heading :
         {"トワツヅリ", "取扱説明書", "目次", "画面の見かた", "起動と終了", "ユーザー誕生日の入力", "今月の占い",
          "日記のページ", "ページタブ", "カレンダー", "日記を書く", "編集ツールバー", "その日の情報", "写真を貼る",
          "写真表示", "付箋メモ", "日記のネタ", "過去の日記", "キーワード検索", "日記を大きく表示する", "環月数秘",
          "家族の記念日", "各種設定", "ユーザー設定", "クイックボタン", "フォントの選択", "バックアップ",
          "データのエクスポート", "データのインポート", "未登録画像の削除", "データの保存場所", "困ったときは"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    // Characters that share a glyph with another code point come back as written.
    EXPECT_FALSE(text.contains(QChar(0x2F47))) << "日 came out as the Kangxi radical";
    EXPECT_TRUE(text.contains(QStringLiteral("黒・赤・青")));
}

TEST_F(ManualTest, ManualEmbedsItsJapaneseFontAndShowsPictures)
{
    const QString fonts = run(QStringLiteral("pdffonts"), {installedManual()});
    ASSERT_TRUE(fonts.contains(QStringLiteral("NotoSansCJKjp"))) << fonts.toStdString();
    for (const QString& line : fonts.split(QLatin1Char('\n')).filter(QStringLiteral("Noto")))
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << "not embedded: " << line.toStdString();
    const QStringList images =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), installedManual()}).split(QLatin1Char('\n'))
            .filter(QStringLiteral(" image "));
    EXPECT_GE(images.size(), 18) << "the windows' pictures";
}

TEST_F(ManualTest, HelpButtonOfTheHubOpensTheInstalledManual)
{
    const QString manual = path(QStringLiteral("DataCabinet/")) + ManualFileName(1);
    ASSERT_TRUE(QFile::copy(installedManual(), manual));
    mdiForm1().show();
    ShowWindowMaximised(form3());
    QTest::mouseClick(form3().Command13, Qt::LeftButton, Qt::NoModifier, QPoint(40, 18));
    ASSERT_EQ(shell->opened.size(), 1u);
    EXPECT_EQ(shell->opened[0], QUrl::fromLocalFile(manual));
    EXPECT_TRUE(boxes->shown().empty());
}
