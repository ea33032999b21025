#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include "core/AppWindows.h"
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
    QByteArray b = Cp932Encode(text).left(20);
    return b + QByteArray(20 - b.size(), ' ');
}

QByteArray record(const QString& value, const QString& def) { return field(value) + field(def); }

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
        all.replace((row - 1) * 40, 20, field(value));
        WriteFileBytes(settingsFile(), all);
    }
};

TEST_F(SettingsTableTest, FirstRunWritesTheDefaultsAndTheComputedPeriod)
{
    LoadSettingsGrid();
    EXPECT_EQ(ReadFileBytes(settingsFile()), expectedFirstRun());
    EXPECT_EQ(gSettingValues[9], QStringLiteral("2024/01/01"));
    EXPECT_EQ(gSettingValues[10], QStringLiteral("2034/12/31"));
    EXPECT_EQ(gSettingValues[17], QString());
    EXPECT_EQ(gSettingValues[4], QStringLiteral("16711680"));
    EXPECT_EQ(grid().text(9, kColShown), QStringLiteral("2024/01/01"));
    EXPECT_FALSE(IsSlotOpen(UserSettingSlot));
}

TEST_F(SettingsTableTest, LoadNumbersTheRowsAndLaysOutTheGrid)
{
    WriteFileBytes(settingsFile(), expectedFirstRun());
    LoadSettingsGrid();
    FlexGrid& g = grid();
    EXPECT_EQ(g.rows(), 18);
    EXPECT_EQ(g.cols(), 8);
    for (int r = 1; r <= 17; ++r) EXPECT_EQ(g.text(r, 0), QString::number(r));
    const char* headers[] = {"", "項目", "要素", "項目", "設定値", "備考", "設定値", "デフォルト"};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g.text(0, c), QString::fromUtf8(headers[c])) << c;
    const int widths[] = {500, 1800, 2100, 2100, 1800, 2500};
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(g.colWidth(c), widths[c], 15) << c;
    EXPECT_TRUE(g.isColHidden(kColStored));
    EXPECT_TRUE(g.isColHidden(kColDefault));
    EXPECT_NEAR(g.rowHeight(0), 400, 15);
    EXPECT_NEAR(g.rowHeight(5), 410, 15);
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
        {9, QStringLiteral("2020-3-4"), QStringLiteral("2020/03/04")},
        {17, QStringLiteral("ある日"), QStringLiteral("ある日")},
        {17, QString(), QString()},
        {3, QStringLiteral("255"), QStringLiteral("文字色")},
    };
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
    storeWith(11, QStringLiteral("3"));
    LoadSettingsGrid();
    grid().setText(11, kColShown, QStringLiteral("前のまま"));
    RenderSettingValue(11);
    EXPECT_EQ(grid().text(11, kColShown), QStringLiteral("前のまま"));
}

TEST_F(SettingsTableTest, ShortFileReadsItsMissingRecordsAsEmpty)
{
    WriteFileBytes(settingsFile(), expectedFirstRun().left(40 * 10 + 7));
    LoadSettingsGrid();
    EXPECT_EQ(gSettingValues[10], QStringLiteral("2034/12/31"));
    EXPECT_EQ(gSettingValues[11], QString());
    EXPECT_EQ(gSettingValues[16], QString());
    EXPECT_EQ(grid().text(16, kColShown), QStringLiteral("0"));
}

TEST_F(SettingsTableTest, BirthdayIsShownInTheNumerologyWindow)
{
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
        gPeriodStart = gSettingValues[9];
        form2().VSFlexGrid1->setRows(3);
        form2().VSFlexGrid1->setCols(3);
        form2().VSFlexGrid1->setText(0, 1, QStringLiteral("2024"));
        form2().VSFlexGrid1->setText(1, 1, QStringLiteral("□"));
    }
};

TEST_F(SettingsSaveTest, NoWritesNothing)
{
    grid().setText(1, kColStored, QStringLiteral("20"));
    gSettingsChangeCount = 2;
    boxes->answer(Msg::No);
    EXPECT_FALSE(ユーザー設定保存());
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("ユーザー設定データを保存しますか？\r  \r"));
    EXPECT_EQ(boxes->shown().back().style, Msg::YesNo | Msg::Question);
    EXPECT_EQ(ReadFileBytes(settingsFile()), expectedFirstRun());
    EXPECT_EQ(gSettingsChangeCount, 2);
}

TEST_F(SettingsSaveTest, UnchangedPeriodWritesAndReloadsWithoutRebuild)
{
    grid().setText(1, kColStored, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    gSettingsChangeCount = 2;
    boxes->answer(Msg::Yes);
    EXPECT_TRUE(ユーザー設定保存());
    const QByteArray stored = ReadFileBytes(settingsFile());
    EXPECT_EQ(stored.left(20), QByteArray("abcdefghijklmnopqrst"));
    EXPECT_EQ(gSettingsChangeCount, 0);
    EXPECT_EQ(form2().VSFlexGrid1->text(0, 1), QStringLiteral("2024"));
    EXPECT_TRUE(form70().コメント表示->text().isEmpty()) << "no rebuild notice";
    // The reload read the saved file back.
    EXPECT_EQ(gSettingValues[1], QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(gCurrentPage, 1);
}

TEST_F(SettingsSaveTest, ChangedPeriodRebuildsAndEmptiesTheEntryList)
{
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

TEST_F(SettingsSaveTest, FailureShowsTheErrorBoxAndKeepsRunning)
{
    {
        ReadOnlyFolder readOnly(path(QStringLiteral("DataCabinet")));
        if (!readOnly.active()) GTEST_SKIP() << "this file system cannot make a folder read-only";
        QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner);
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), settingsFile()});
        boxes->answer(Msg::Yes);
        boxes->answer(Msg::OK);
        ユーザー設定保存();
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), settingsFile()});
        QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[1].title, QStringLiteral("エラー発生表示"));
    EXPECT_TRUE(boxes->shown()[1].text.contains(QStringLiteral("Sub ユーザー設定保存 :  1557   ")));
}
