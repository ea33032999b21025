#include <QCoreApplication>
#include <gtest/gtest.h>

#include "core/Messages.h"
#include "tests/support/TestDoubles.h"

namespace {
const QString kGap = QStringLiteral("\r  \r");

void setLines(std::initializer_list<const char*> lines)
{
    int i = 1;
    for (const char* l : lines) gMessageLines[i++] = QString::fromUtf8(l);
}
}  // namespace

TEST(JoinMessageLines, JoinsUpToTheStarLine)
{
    setLines({"a", "b", "*", "c"});
    EXPECT_EQ(JoinMessageLines(), QStringLiteral("a") + kGap + QStringLiteral("b") + kGap);
    setLines({"*", "x"});
    EXPECT_EQ(JoinMessageLines(), QString());
}

TEST(JoinMessageLines, WithoutStarJoinsAllTwentyAndNoMore)
{
    for (int i = 0; i <= 20; ++i) gMessageLines[i] = QString::number(i);
    const QString joined = JoinMessageLines();
    EXPECT_TRUE(joined.startsWith(QStringLiteral("1") + kGap));
    EXPECT_TRUE(joined.endsWith(QStringLiteral("20") + kGap));
    EXPECT_EQ(joined.count(kGap), 20);
    EXPECT_FALSE(joined.startsWith(QStringLiteral("0")));
}

class ErrorBoxTest : public DiaryTest {};

TEST_F(ErrorBoxTest, ShowsCauseAndRemedyForEachKnownNumber)
{
    struct Case { int number; const char* cause; const char* remedy; };
    const Case cases[] = {
        {53, "指定のファイルが見つかりません。", ""},
        {68, "指定のドライブは存在しないようです。", ""},
        {70, "ファイルが使われています。", "ファイルを終了させて　再度プログラムを実行してください。"},
        {75, "パス名が無効です。", "ファイルを開いている場合は閉じてから実行して下さい。"},
        {76, "指定のディレクトリは見当たりません。", ""},
        {61, "ディスクの空き容量が不足しています。", ""},
    };
    for (const Case& c : cases) {
        boxes->answer(Msg::OK);
        ShowSubroutineError(QStringLiteral("Sub CopyFile :  2142   "),
                            {c.number, QStringLiteral("ディスクの空き容量が不足しています。")});
        const MessageBoxRequest& box = boxes->shown().back();
        const QString expected =
            QStringLiteral("===== Subroutine　Error ====") + kGap +
            QStringLiteral("エラーの場所： Sub CopyFile :  2142   ") + kGap +
            QStringLiteral("　エラー番号： ") + QString::number(c.number) + kGap +
            QStringLiteral("　エラー内容： ") + QString::fromUtf8(c.cause) + kGap +
            QStringLiteral("　エラー処置： ") + QString::fromUtf8(c.remedy) + kGap +
            QStringLiteral("操作で復旧出来ない場合は プログラムの再起動をお願いします。") + kGap + kGap;
        EXPECT_EQ(box.text, expected) << c.number;
        EXPECT_EQ(box.title, QStringLiteral("エラー発生表示"));
        EXPECT_EQ(box.style, Msg::OKOnly | Msg::Information);
    }
}

TEST(RoutineErrorFromErrno, MapsFileConditionsToTheirCodes)
{
    EXPECT_EQ(RoutineErrorFromErrno(ENOENT, QStringLiteral("/")).number, 53);
    EXPECT_EQ(RoutineErrorFromErrno(ENOENT, QStringLiteral("/no/such/folder/file.txt")).number, 76);
    EXPECT_EQ(RoutineErrorFromErrno(EACCES).number, 70);
    EXPECT_EQ(RoutineErrorFromErrno(ENAMETOOLONG).number, 75);
    EXPECT_EQ(RoutineErrorFromErrno(ENXIO).number, 68);
    EXPECT_FALSE(RoutineErrorFromErrno(EMFILE).description.isEmpty());
}

class WaitTest : public DiaryTest {};

TEST_F(WaitTest, KeepsCountingAcrossMidnight)
{
    clock->set(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 900)));
    WaitSeconds(0.2);
    EXPECT_EQ(clock->now(), QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0, 100)));
    EXPECT_EQ(waits->waitedMs(), 200);
}

TEST_F(WaitTest, ZeroReturnsAtOnceAndEventsRunDuringAWait)
{
    WaitSeconds(0);
    EXPECT_EQ(waits->waitedMs(), 0);
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    WaitSeconds(0.05);
    EXPECT_TRUE(ran);
}
