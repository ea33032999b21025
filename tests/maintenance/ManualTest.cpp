#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <algorithm>
#include <QTest>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "maintenance/Form3.h"
#include "tests/support/OutsidePrograms.h"
#include "tests/support/TestDoubles.h"

namespace {

// The manual as the build installed it beside the program.
QString installedManual()
{
    return QStringLiteral(TOWA_PROGRAM_FOLDER "/DataCabinet/") + ManualFileName(1);
}

QString run(const QString& program, const QStringList& args)
{
    const ProgramRun p = RunProgram(program, args);
    return p.succeeded() ? QString::fromUtf8(p.output) : QString();
}

// The manual's text as one line, as a reader searches it across line ends.
QString joinedText()
{
    return run(QStringLiteral("pdftotext"), {installedManual(), QStringLiteral("-")}).remove(QLatin1Char('\n'));
}

int pageCount()
{
    const QString info = run(QStringLiteral("pdfinfo"), {installedManual()});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

struct PrintedLine {
    double top, bottom;  // in points from the page's top
    QString text;        // its words joined with single spaces
};

// The lines of one page, from the top down, as pdftotext finds them.
QList<PrintedLine> printedLines(int page)
{
    const QString xml = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), QStringLiteral("-f"), QString::number(page),
                                                          QStringLiteral("-l"), QString::number(page), installedManual(),
                                                          QStringLiteral("-")});
    static const QRegularExpression line(
        QStringLiteral("<line xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">(.*?)</line>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(QStringLiteral(">([^<]*)</word>"));
    QList<PrintedLine> out;
    for (auto it = line.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        QStringList words;
        for (auto w = word.globalMatch(m.captured(3)); w.hasNext();) words << w.next().captured(1);
        out.append({m.captured(1).toDouble(), m.captured(2).toDouble(), words.join(QLatin1Char(' '))});
    }
    std::sort(out.begin(), out.end(), [](const PrintedLine& a, const PrintedLine& b) { return a.top < b.top; });
    return out;
}

}  // namespace

class ManualTest : public DiaryTest {};

TEST_F(ManualTest, ManualSaysWhatTheProgramDoes)
{
    const QString text = joinedText();
    ASSERT_FALSE(text.isEmpty());
    const char* const told[] = {
        "来月 で来月のカレンダーを表示します。",
        "2行目があるとき、1行目は日記の見出しになります。",
        "文章をすべて消した日記は保存されません。前に保存した文章がそのまま残り",
        "日記は、ツールバーの 保存 を押すと保存されます。次のときにも自動で保存されます。",
        "wmf 形式の画像は読み込めません。",
        "プログラムのファイル（towatsuzuri）はコピーされません。",
        "保存先に以前のバックアップがあるときは、3つ目の確認が表示されます。",
        "以前のバックアップにしかないファイルはそのまま残ります。",
        "キャンセル を押すと途中でやめられます。やめたときやコピーに失敗したときは、以前のバックアップは元のまま残り",
        "アプリのフォルダーにしかないファイルは消されずに残ります。",
        "見本のボタンの右にある上の欄にボタンの名前を、その下の欄に接続先のURL",
        "5つのページタブのうち4つ目と5つ目",
        "その日には書き込めないようにしています。",
        "日記が文字だけで表示される",
        "読めなかった項目は初期値を使って起動します。",
        // The damaged-file messages as the program words them (the table's
        // narrow column breaks them: their first lines).
        "「日記.dat が壊れていま",
        "付画像.dat）が壊れています。」",
        "録データが壊れていて、全部を正し",
        // The settings window's own terms: its column デフォルト, the kind 逝去.
        "その行だけをデフォルトに戻せます。",
        "「誕生日」「結婚記念日」「逝去」",
        "「前回のデータのインポートが最後まで終わっていません。」",
        "「日記を保存できませんでした。」",
        "壊れたファイルは、コピーを横に残してあります。",
        "使われている写真を確かめられないので、何も削除していません。",
        "編集欄で F1 キーを押しても同じです。",  // a bold "F1" comes out whole
    };
    for (const char* line : told) EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    const char* const untrue[] = {"来月 で来月に戻ります", "アプリのフォルダーがまるごとコピーされます",
                                  "左の欄にボタンの名前", "ページタブの右側にある2つのボタン", "保存したときの状態に戻します",
                                  "このコピーをアプリの中から行えます", "一度エクスポートすると", "命日",
                                  "傷んで"};
    for (const char* line : untrue) EXPECT_FALSE(text.contains(QString::fromUtf8(line))) << line;
}

// No page stands nearly empty: a chapter that runs over by a few lines is
// laid out to fit instead.
TEST_F(ManualTest, EveryPageIsFilledBeyondItsTopPart)
{
    const int pages = pageCount();
    ASSERT_GT(pages, 10);
    for (int page = 1; page <= pages; ++page) {
        const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                               QStringLiteral("-l"), QString::number(page), installedManual(),
                                                               QStringLiteral("-")});
        double lowest = 0;
        static const QRegularExpression word(QStringLiteral("yMax=\"([0-9.]+)\""));
        // Words above the footer band only: the page number does not count.
        for (auto it = word.globalMatch(bbox); it.hasNext();) {
            const double y = it.next().captured(1).toDouble();
            if (y < 770) lowest = std::max(lowest, y);
        }
        EXPECT_GT(lowest, 842 * 0.4) << "page " << page << " ends its text at " << lowest;
    }
}

// A paragraph that runs over a page break leaves each line on its own page
// only: none is found again on the other page, nor under the header or the
// footer band, where a search or a copy would find it though no reader sees it.
TEST_F(ManualTest, EveryLineOfTextStandsOnOnePageInsideItsBody)
{
    // A4 in points; the body lies between the 10 mm bands inside the 12 mm margins.
    const double mm = 72 / 25.4, bodyTop = 22 * mm, bodyBottom = 842 - 22 * mm;
    const int pages = pageCount();
    ASSERT_GT(pages, 10);
    QList<QList<PrintedLine>> body;
    for (int page = 1; page <= pages; ++page) {
        QList<PrintedLine> inside;
        for (const PrintedLine& l : printedLines(page)) {
            const bool header = l.bottom < bodyTop && l.text == QStringLiteral("トワツヅリ 取扱説明書");
            const bool footer = l.top > bodyBottom && l.text == QString::number(page);
            if (page > 1 && (header || footer)) continue;
            EXPECT_TRUE(l.top >= bodyTop - 0.5 && l.bottom <= bodyBottom + 0.5)
                << "page " << page << " has \"" << l.text.toStdString() << "\" at " << l.top << ".." << l.bottom;
            inside.append(l);
        }
        ASSERT_FALSE(inside.isEmpty()) << "page " << page;
        body.append(inside);
    }
    // Drawn on both pages, the paragraph's lines end the one page and begin the next.
    const auto same = [](const QList<PrintedLine>& a, qsizetype from, const QList<PrintedLine>& b, qsizetype n) {
        for (qsizetype k = 0; k < n; ++k)
            if (a[from + k].text != b[k].text) return false;
        return true;
    };
    for (qsizetype i = 0; i + 1 < body.size(); ++i) {
        const QList<PrintedLine>&before = body[i], &after = body[i + 1];
        for (qsizetype n = 1; n <= std::min(before.size(), after.size()); ++n)
            EXPECT_FALSE(same(before, before.size() - n, after, n))
                << "the last " << n << " lines of page " << i + 1 << " begin page " << i + 2 << " again: \""
                << after[0].text.toStdString() << "\"";
    }
}

// The same sources make the same file, whenever and wherever it is made.
TEST_F(ManualTest, MakingTheManualAgainGivesTheSameBytes)
{
    const QStringList sources = QStringLiteral(TOWA_MANUAL_SOURCES).split(QLatin1Char('|'));
    const QString again = path(QStringLiteral("again.pdf"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_HASH_SEED"));  // the maker must not depend on its caller for it
    const ProgramRun maker = RunProgram(QStringLiteral(TOWA_MANUAL_MAKER), {sources[0], sources[1], again}, {}, env);
    ASSERT_TRUE(maker.succeeded()) << maker.errors.toStdString();
    const QByteArray made = ReadFileBytes(again);
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(made == ReadFileBytes(installedManual())) << "the manual differs from the one the build made";
}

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
