/*
 * Checks the 17-row user settings table: loading ユーザー設定.dat, with each row stored as a 20-byte
 * value and a 20-byte default, into the Form70 grid and gSettingValues; rendering each row's value
 * by kind; recovering from a damaged file; and saving with ユーザー設定保存. Loading writes the defaults
 * on first run, computing the display period from gRunToday, and on damage shows one exclamation
 * box, keeps defaults and writes nothing. Saving asks first; a changed display period also
 * rebuilds the diary record file and clears Form2's entry list. The save tests load a sound file
 * first and copy the stored period start into gPeriodStart, which the save compares against.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/Form70.h"
#include "core/RecordFiles.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "daytexts/Form71.h"
#include "diary/Form2.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

namespace {

QByteArray field(const QString& text)
{
    // The value is cut to 20 bytes before padding, as the saved file keeps it; all callers pass
    // short text.
    QByteArray b = Cp932Encode(text).left(20);
    return b + QByteArray(20 - b.size(), ' ');
}

QByteArray record(const QString& value, const QString& def) { return field(value) + field(def); }

// Stored defaults for rows 1 to 17, in row order; rows 9 and 10 are empty because the display
// period is computed at first run.
const char* kDefaults[17] = {"15", "9", "255", "16711680", "0", "13093375", "15980231", "15527148", "", "",
                             "1", "255", "14", "16777215", "0", "11", ""};

}  // namespace

class SettingsTableTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        gRunToday = QDate(2024, 5, 15);
    }
    QString settingsFile() { return path(QStringLiteral("DataCabinet/ユーザー設定.dat")); }
    FlexGrid& grid() { return *form70().VSFlexGrid1; }
    // With gRunToday set to 2024/05/15, the period runs from 1 January of that year to 31 December
    // ten years later: 2024/01/01 to 2034/12/31.
    QByteArray expectedFirstRun()
    {
        QByteArray all;
        for (int r = 1; r <= 17; ++r) {
            QString v = QString::fromUtf8(kDefaults[r - 1]);
            if (r == 9) v = QStringLiteral("2024/01/01");
            if (r == 10) v = QStringLiteral("2034/12/31");
            all += record(v, v);
        }
        return all;
    }
    // A stored file whose row `row` holds `value`.
    void storeWith(int row, const QString& value)
    {
        QByteArray all = expectedFirstRun();
        // Row r starts at byte (r-1)*40; only its 20-byte value half is replaced, so the default
        // half stays as written on first run.
        all.replace((row - 1) * 40, 20, field(value));
        WriteFileBytes(settingsFile(), all);
    }
};

TEST_F(SettingsTableTest, FirstRunWritesTheDefaultsAndTheComputedPeriod)
{
    // The settings file does not exist yet, so loading writes the full 17 x 40 = 680-byte
    // first-run file.
    LoadSettingsGrid();
    EXPECT_EQ(ReadFileBytes(settingsFile()), expectedFirstRun());
    EXPECT_EQ(gSettingValues[9], QStringLiteral("2024/01/01"));
    EXPECT_EQ(gSettingValues[10], QStringLiteral("2034/12/31"));
    // gSettingValues is indexed by row from 1, and row 17 has an empty default.
    EXPECT_EQ(gSettingValues[17], QString());
    EXPECT_EQ(gSettingValues[4], QStringLiteral("16711680"));
    EXPECT_EQ(grid().text(9, kColShown), QStringLiteral("2024/01/01"));
    // The loader closes the settings slot before returning.
    EXPECT_FALSE(IsSlotOpen(UserSettingSlot));
}

TEST_F(SettingsTableTest, LoadNumbersTheRowsAndLaysOutTheGrid)
{
    WriteFileBytes(settingsFile(), expectedFirstRun());
    LoadSettingsGrid();
    FlexGrid& g = grid();
    // One header row plus 17 setting rows, and 8 columns, of which the stored value and the
    // default are hidden.
    EXPECT_EQ(g.rows(), 18);
    EXPECT_EQ(g.cols(), 8);
    for (int r = 1; r <= 17; ++r) EXPECT_EQ(g.text(r, 0), QString::number(r));
    const char* headers[] = {"", "項目", "要素", "項目", "設定値", "備考", "設定値", "デフォルト"};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g.text(0, c), QString::fromUtf8(headers[c])) << c;
    const int widths[] = {500, 1800, 2100, 2100, 1800, 2500};
    // Widths and heights are checked within 15 units to allow for rounding in the grid.
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(g.colWidth(c), widths[c], 15) << c;
    EXPECT_TRUE(g.isColHidden(kColStored));
    EXPECT_TRUE(g.isColHidden(kColDefault));
    EXPECT_NEAR(g.rowHeight(0), 400, 15);
    EXPECT_NEAR(g.rowHeight(5), 410, 15);
    // Colours are packed as one integer with the first component in the low byte: 94 + 71*256 +
    // 53*65536.
    EXPECT_EQ(g.cellBackColor(0, 3), 94 + 71 * 256 + 53 * 65536);
    EXPECT_EQ(g.cellBackColor(10, kColShown), 245 + 245 * 256 + 245 * 65536);
    EXPECT_EQ(g.text(3, 1), QStringLiteral("カレンダー"));
    EXPECT_EQ(g.text(10, 5), QStringLiteral("自動計算 開始年の10年後"));
}

TEST_F(SettingsTableTest, ValueColumnIsRenderedByKind)
{
    struct Case { int row; QString stored; QString shown; };
    const Case cases[] = {
        {1, QStringLiteral("abc"), QStringLiteral("0")},
        {1, QString(), QStringLiteral("0")},
        {13, QStringLiteral("16pt"), QStringLiteral("16")},
        {11, QStringLiteral("1"), QStringLiteral("日本語")},
        {11, QStringLiteral("2"), QStringLiteral("英語")},
        {9, QStringLiteral("2024-1-1"), QStringLiteral("2024/01/01")},
        {17, QStringLiteral("2020-3-4"), QStringLiteral("2020/03/04")},
        {17, QStringLiteral("ある日"), QStringLiteral("ある日")},
        {17, QString(), QString()},
        {3, QStringLiteral("255"), QStringLiteral("文字色")},
    };
    // Each case rewrites the file and reloads, so the checks after the loop see the file from the
    // last case (row 3) with every other row at its default.
    for (const Case& c : cases) {
        storeWith(c.row, c.stored);
        LoadSettingsGrid();
        EXPECT_EQ(grid().text(c.row, kColShown), c.shown) << c.row << " " << c.stored.toStdString();
        EXPECT_EQ(gSettingValues[c.row], c.stored);
    }
    EXPECT_EQ(grid().cellForeColor(3, kColShown), 255);
    EXPECT_EQ(grid().cellBackColor(6, kColShown), 13093375);
    EXPECT_EQ(grid().text(6, kColShown), QString());
}

TEST_F(SettingsTableTest, UnknownLanguageLeavesTheCellAsItWas)
{
    WriteFileBytes(settingsFile(), expectedFirstRun());
    LoadSettingsGrid();
    grid().setText(11, kColStored, QStringLiteral("3"));
    grid().setText(11, kColShown, QStringLiteral("前のまま"));
    // A language code other than 1 or 2 has no label, so rendering leaves whatever text the cell
    // held.
    RenderSettingValue(11);
    EXPECT_EQ(grid().text(11, kColShown), QStringLiteral("前のまま"));
}

TEST_F(SettingsTableTest, DamagedFileIsToldAndGoesOnWithDefaultsWithoutWriting)
{
    const QByteArray good = expectedFirstRun();
    QByteArray garbage(17 * 40, '\0');
    quint32 seed = 12345;
    // The bytes come from a fixed-seed pseudo-random sequence, so every run sees the same damaged
    // file.
    for (char& b : garbage) b = char((seed = seed * 1103515245u + 12345u) >> 24);
    auto with = [&](QList<std::pair<int, QString>> rows) {
        QByteArray all = good;
        for (const auto& [row, value] : rows) all.replace((row - 1) * 40, 20, field(value));
        return all;
    };
    const QString truncated = QStringLiteral("ファイルが途中で切れています（17件のうち%1件しか読めません）。");
    const QString badPeriod = QStringLiteral("表示期間（開始年月日と終了年月日）の値が正しくありません。");
    const QString period2024 = QStringLiteral("表示期間は 2024/01/01 から 2034/12/31 までで起動します。");
    const struct Case {
        const char* name;
        QByteArray file;
        QStringList lines;  // told, besides the file's name
        QList<std::pair<int, QString>> values;
    } cases[] = {
        {"cut inside record 11", good.left(40 * 10 + 7), {truncated.arg(10)},
         {{10, QStringLiteral("2034/12/31")}, {11, QStringLiteral("1")}, {16, QStringLiteral("11")}, {17, QString()}}},
        {"cut before the period", good.left(40 * 5), {truncated.arg(5), period2024},
         {{5, QStringLiteral("0")}, {6, QStringLiteral("13093375")}, {9, QStringLiteral("2024/01/01")}}},
        {"less than one record", good.left(30), {truncated.arg(0), period2024},
         {{1, QStringLiteral("15")}, {9, QStringLiteral("2024/01/01")}, {10, QStringLiteral("2034/12/31")}}},
        {"garbage", garbage, {badPeriod, period2024},
         {{3, QStringLiteral("255")}, {11, QStringLiteral("1")}, {14, QStringLiteral("16777215")}}},
        {"start that is no date", with({{9, QStringLiteral("abc")}}), {badPeriod, period2024},
         {{9, QStringLiteral("2024/01/01")}}},
        {"end past year 9999", with({{9, QStringLiteral("9995/01/01")}, {10, QStringLiteral("10005/12/31")}}),
         {badPeriod, period2024}, {{9, QStringLiteral("2024/01/01")}}},
        {"end that does not follow the start", with({{9, QStringLiteral("2020/01/01")}, {10, QStringLiteral("9999/12/31")}}),
         {badPeriod, QStringLiteral("表示期間は 2020/01/01 から 2030/12/31 までで起動します。")},
         {{9, QStringLiteral("2020/01/01")}, {10, QStringLiteral("2030/12/31")}}},
        {"colours and language out of range",
         with({{3, QStringLiteral("99999999999")}, {6, QStringLiteral("-1")}, {7, QStringLiteral("16777216")},
               {11, QStringLiteral("7")}}),
         {QStringLiteral("次の項目の値が正しくありません：カレンダー 文字色 日曜、カレンダー 背景色 日曜日、")
          + QStringLiteral("カレンダー 背景色 土曜日、カレンダーの設定 曜日表示 日本語/英語")},
         {{3, QStringLiteral("255")}, {6, QStringLiteral("13093375")}, {7, QStringLiteral("15980231")},
          {11, QStringLiteral("1")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(settingsFile(), c.file);
        // One OK answer is queued for the single box each damaged load must show.
        const size_t before = boxes->shown().size();
        boxes->answer(Msg::OK);
        LoadSettingsGrid();
        ASSERT_EQ(boxes->shown().size(), before + 1);
        const MessageBoxRequest& box = boxes->shown().back();
        EXPECT_EQ(box.style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_TRUE(box.text.contains(QStringLiteral("ファイル： ") + settingsFile())) << box.text.toStdString();
        for (const QString& line : c.lines)
            EXPECT_TRUE(box.text.contains(line + QStringLiteral("\r  \r"))) << line.toStdString() << "\n" << box.text.toStdString();
        for (const auto& [row, value] : c.values) EXPECT_EQ(gSettingValues[row], value) << row;
        // The damaged file is only read, never repaired, so the bytes on disk equal the case's
        // input.
        EXPECT_EQ(ReadFileBytes(settingsFile()), c.file) << "nothing is written over the damaged file";
        EXPECT_FALSE(IsSlotOpen(UserSettingSlot));
    }
    // A sound file says nothing.
    WriteFileBytes(settingsFile(), good);
    const size_t before = boxes->shown().size();
    LoadSettingsGrid();
    EXPECT_EQ(boxes->shown().size(), before);
}

TEST_F(SettingsTableTest, DamagedPeriodFallsBackOnTheYearsTheDiaryRecordsAreLaidOutFor)
{
    // A diary record file laid out from 2019, as the last period change left it.
    DiaryRecord first{2019, 1, 1, 1, 0};
    // The diary record file starts in 2019; with the stored start invalid, the fallback takes the
    // year from this file instead of from today.
    WriteFileBytes(path(QStringLiteral("DataCabinet/日記.dat")), EncodeRecord(first));
    storeWith(9, QStringLiteral("2019/13/01"));
    boxes->answer(Msg::OK);
    LoadSettingsGrid();
    EXPECT_EQ(gSettingValues[9], QStringLiteral("2019/01/01"));
    EXPECT_EQ(gSettingValues[10], QStringLiteral("2029/12/31"));
    EXPECT_TRUE(boxes->shown().back().text.contains(QStringLiteral("表示期間は 2019/01/01 から 2029/12/31 までで起動します。")));
}

TEST_F(SettingsTableTest, SizesOutsideWhatAFontCanHaveAreUsedAsTheirDefault)
{
    const struct {
        int row;
        const char* stored;
        double used;
    } cases[] = {
        {16, "12", 12}, {16, "10.5", 10.5}, {16, "0", 11}, {16, "-3", 11}, {16, "abc", 11},
        {1, "99999999999999999999", 15}, {2, "400", 400}, {2, "401", 9}, {13, "", 14},
    };
    for (const auto& c : cases) {
        gSettingValues[c.row] = QString::fromUtf8(c.stored);
        EXPECT_DOUBLE_EQ(SettingFontSize(c.row), c.used) << c.row << " " << c.stored;
    }
}

TEST_F(SettingsTableTest, BirthdayIsShownInTheNumerologyWindow)
{
    // Row 17 holds the birthday shown in Form71's Label4 after loading.
    storeWith(17, QStringLiteral("1990/07/07"));
    LoadSettingsGrid();
    EXPECT_EQ(form71().Label4->text(), QStringLiteral("1990/07/07"));
}

class SettingsSaveTest : public SettingsTableTest {
protected:
    void SetUp() override
    {
        SettingsTableTest::SetUp();
        WriteFileBytes(settingsFile(), expectedFirstRun());
        LoadSettingsGrid();
        // The save compares the grid's period against gPeriodStart, so it is set to the stored
        // start to make an unchanged period compare equal.
        gPeriodStart = gSettingValues[9];
        form2().VSFlexGrid1->setRows(3);
        form2().VSFlexGrid1->setCols(3);
        // Marker texts in Form2's entry list; a rebuild empties them, so their presence shows that
        // no rebuild happened.
        form2().VSFlexGrid1->setText(0, 1, QStringLiteral("2024"));
        form2().VSFlexGrid1->setText(1, 1, QStringLiteral("□"));
    }
};

TEST_F(SettingsSaveTest, NoWritesNothing)
{
    grid().setText(1, kColStored, QStringLiteral("20"));
    gSettingsChangeCount = 2;
    boxes->answer(Msg::No);
    // Answering No returns false and leaves both the file and the change count untouched.
    EXPECT_FALSE(ユーザー設定保存());
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("ユーザー設定データを保存しますか？\r  \r"));
    EXPECT_EQ(boxes->shown().back().style, Msg::YesNo | Msg::Question);
    EXPECT_EQ(ReadFileBytes(settingsFile()), expectedFirstRun());
    EXPECT_EQ(gSettingsChangeCount, 2);
}

TEST_F(SettingsSaveTest, UnchangedPeriodWritesAndReloadsWithoutRebuild)
{
    // The 26-letter value is cut to 20 bytes when it is written.
    grid().setText(1, kColStored, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    gSettingsChangeCount = 2;
    boxes->answer(Msg::Yes);
    EXPECT_TRUE(ユーザー設定保存());
    const QByteArray stored = ReadFileBytes(settingsFile());
    EXPECT_EQ(stored.left(20), QByteArray("abcdefghijklmnopqrst"));
    // A completed save resets the change count and reloads from the saved file.
    EXPECT_EQ(gSettingsChangeCount, 0);
    EXPECT_EQ(form2().VSFlexGrid1->text(0, 1), QStringLiteral("2024"));
    EXPECT_TRUE(form70().コメント表示->text().isEmpty()) << "no rebuild notice";
    // The reload read the saved file back.
    EXPECT_EQ(gSettingValues[1], QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(gCurrentPage, 1);
}

TEST_F(SettingsSaveTest, PeriodWrittenWithoutLeadingZerosIsNoChange)
{
    // The stored start has no leading zeros, but it names the same date as the grid, so the save
    // counts no period change.
    storeWith(9, QStringLiteral("2024/1/1"));
    LoadSettingsGrid();
    gPeriodStart = gSettingValues[9];
    boxes->answer(Msg::Yes);
    EXPECT_TRUE(ユーザー設定保存());
    EXPECT_TRUE(form70().コメント表示->text().isEmpty()) << "no rebuild notice";
    EXPECT_EQ(form2().VSFlexGrid1->text(0, 1), QStringLiteral("2024"));
}

TEST_F(SettingsSaveTest, ChangedPeriodRebuildsAndEmptiesTheEntryList)
{
    // Moving the period to 2021 requires a rebuild: the notice text is set but the label stays
    // hidden, and the entry list is emptied.
    grid().setText(9, kColStored, QStringLiteral("2021/01/01"));
    grid().setText(10, kColStored, QStringLiteral("2031/12/31"));
    boxes->answer(Msg::Yes);
    EXPECT_TRUE(ユーザー設定保存());
    EXPECT_EQ(form70().コメント表示->text(), QStringLiteral("表示期間が変更になったのでDBを再構築します。"));
    EXPECT_FALSE(form70().コメント表示->isVisibleTo(&form70()));
    EXPECT_EQ(form2().VSFlexGrid1->text(0, 1), QString());
    EXPECT_EQ(form2().VSFlexGrid1->text(1, 1), QString());
    EXPECT_EQ(gSettingValues[9], QStringLiteral("2021/01/01"));
    EXPECT_EQ(gStartYear, 2021);
    // 4092 records of 14 bytes for 2021..2031.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("DataCabinet/日記.dat"))).size(), 57288);
}

// A period change names the days whose photos it would leave out of the
// diary, shows the period as it will be stored, and No writes nothing.
TEST_F(SettingsSaveTest, PeriodChangeQuestionNamesThePhotoDaysLeftOut)
{
    // 2024..2034 laid out; photos on three days, a photo record emptied of
    // its pictures on a fourth, a link past the photo file on a fifth.
    const QMap<QDate, int> links = {{QDate(2024, 3, 10), 1}, {QDate(2030, 7, 7), 2}, {QDate(2033, 12, 31), 3},
                                    {QDate(2034, 6, 1), 4}, {QDate(2032, 2, 2), 9}};
    QByteArray diary;
    int n = 0;
    // Each year is laid out as 12 months of 31 slots, so record n matches the counter here and
    // invalid dates such as 2 Feb 31 still take a slot.
    for (int y = 2024; y <= 2034; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                ++n;
                diary += EncodeRecord(DiaryRecord{y, m, d, n, links.value(QDate(y, m, d), 0)});
            }
    QByteArray photos;
    for (int p = 1; p <= 4; ++p) {
        PhotoRecord r;
        // Records 1 to 3 each hold one picture, record 3 in its fourth path slot; record 4 holds
        // none, and link 9 points past the four records in the file.
        if (p != 4) r.FilePath[p == 3 ? 4 : 1] = QStringLiteral("PT2024\\IMG_%1.JPG").arg(p);
        r.SelfRecNo = p;
        photos += EncodeRecord(r);
    }
    const QString diaryFile = path(QStringLiteral("DataCabinet/日記.dat"));
    const QString photoFile = path(QStringLiteral("DataCabinet/添付画像.dat"));
    WriteFileBytes(diaryFile, diary);
    WriteFileBytes(photoFile, photos);
    const QString question = QStringLiteral("ユーザー設定データを保存しますか？");
    struct Case {
        QString typed;
        QString period;  // as it will be stored
        // Only days linked to a photo record that holds a picture count: 2024/03/10, 2030/07/07
        // and 2033/12/31; the empty record and the dangling link do not.
        int daysLeftOut;
    };
    const Case cases[] = {
        {QStringLiteral("85/1/6"), QStringLiteral("1985/01/01 – 1995/12/31"), 3},  // the two-digit rule
        {QStringLiteral("2031/4/1"), QStringLiteral("2031/01/01 – 2041/12/31"), 2},
        {QStringLiteral("２０２６/１/１"), QStringLiteral("2026/01/01 – 2036/12/31"), 1},
        {QStringLiteral("2023/1/1"), QStringLiteral("2023/01/01 – 2033/12/31"), 0},
        {QStringLiteral("2024/12/31"), QString(), 0},  // the same period
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        grid().setText(9, kColShown, c.typed);
        // AfterEdit is what copies the typed text into the stored column that the save reads.
        form70().VSFlexGrid1_AfterEdit(9, kColShown);
        boxes->answer(Msg::No);
        EXPECT_FALSE(ユーザー設定保存());
        QStringList lines;
        if (!c.period.isEmpty())
            lines << QStringLiteral("表示期間を変更します。") << QStringLiteral("変更前： 2024/01/01 – 2034/12/31")
                  << QStringLiteral("変更後： ") + c.period;
        if (c.daysLeftOut > 0)
            lines << QStringLiteral("変更後の表示期間に入らない %1 日分の写真が日記から外れます。").arg(c.daysLeftOut)
                  << QStringLiteral("表示期間を元に戻しても、外れた写真は日記に戻りません。");
        lines << question;
        EXPECT_EQ(boxes->shown().back().text, ComposeMessage(lines));
        // When photos would be left out, the second button, No, becomes the default.
        EXPECT_EQ(boxes->shown().back().style,
                  Msg::YesNo | Msg::Question | (c.daysLeftOut > 0 ? Msg::DefaultButton2 : 0));
        // After No, the settings, diary and photo files and the entry list are all unchanged.
        EXPECT_EQ(ReadFileBytes(settingsFile()), expectedFirstRun());
        EXPECT_EQ(ReadFileBytes(diaryFile), diary);
        EXPECT_EQ(ReadFileBytes(photoFile), photos);
        EXPECT_EQ(form2().VSFlexGrid1->text(0, 1), QStringLiteral("2024"));
    }
}

TEST_F(SettingsSaveTest, FailureShowsTheErrorBoxAndKeepsRunning)
{
    {
        // Folder, file permission and immutable flag together make the save fail; the test is
        // skipped when the folder cannot be made read-only.
        ReadOnlyFolder readOnly(path(QStringLiteral("DataCabinet")));
        if (!readOnly.active()) GTEST_SKIP() << "this file system cannot make a folder read-only";
        QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner);
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), settingsFile()});
        boxes->answer(Msg::Yes);
        boxes->answer(Msg::OK);
        ユーザー設定保存();
        // Permissions and the flag are restored inside the scope so the file can be removed
        // afterwards.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), settingsFile()});
        QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Two boxes in all: the save question answered Yes, then the error box answered OK, after
    // which the test goes on.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[1].title, QStringLiteral("エラー発生表示"));
    // The error text names the routine and a fixed code inside the routine.
    EXPECT_TRUE(boxes->shown()[1].text.contains(QStringLiteral("Sub ユーザー設定保存 :  1557   ")));
}
