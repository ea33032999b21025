/*
 * Tests the message helpers. JoinMessageLines joins the numbered entries of gMessageLines, and
 * ShowSubroutineError builds an error box that the fake box double records. RoutineErrorFromErrno
 * and RoutineErrorFromText turn system conditions into numbered errors, and FileErrorReason gives
 * a Japanese reason line. WaitSeconds, DoEvents and UserInputHold wait on the fake clock and
 * decide whether user input may run. Each box test queues its answer with boxes->answer before the
 * call that shows the box.
 */
#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "core/Messages.h"
#include "tests/support/TestDoubles.h"

namespace {
// Separator that ends each joined message line and each line of an error box.
const QString kGap = QStringLiteral("\r  \r");

// Fills gMessageLines from index 1 on. Index 0 and any entries past the given ones keep whatever
// earlier tests left there.
void setLines(std::initializer_list<const char*> lines)
{
    int i = 1;
    for (const char* l : lines) gMessageLines[i++] = QString::fromUtf8(l);
}
}  // namespace

TEST(JoinMessageLines, JoinsUpToTheStarLine)
{
    setLines({"a", "b", "*", "c"});
    // Each line before the "*" entry is followed by one gap, and the star and everything after it
    // are left out. When the star is at index 1 the result is an empty string.
    EXPECT_EQ(JoinMessageLines(), QStringLiteral("a") + kGap + QStringLiteral("b") + kGap);
    setLines({"*", "x"});
    EXPECT_EQ(JoinMessageLines(), QString());
}

TEST(JoinMessageLines, WithoutStarJoinsAllTwentyAndNoMore)
{
    // Index 0 is filled too, only to show below that the join starts at index 1.
    for (int i = 0; i <= 20; ++i) gMessageLines[i] = QString::number(i);
    const QString joined = JoinMessageLines();
    EXPECT_TRUE(joined.startsWith(QStringLiteral("1") + kGap));
    EXPECT_TRUE(joined.endsWith(QStringLiteral("20") + kGap));
    // Twenty entries, 1 through 20, each end with one gap, so the count of gaps is twenty.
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
        // Queues the OK that closes the box shown next; without it the fake would have no answer
        // to give.
        boxes->answer(Msg::OK);
        // Every case passes the same description, yet each expected cause is the text for its own
        // number. A known number's cause and remedy therefore replace the description given;
        // number 61's cause happens to equal it.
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
        // Every error box is an OK-only information box with the same title, whatever the number.
        EXPECT_EQ(box.style, Msg::OKOnly | Msg::Information);
    }
}

TEST(RoutineErrorFromErrno, MapsFileConditionsToTheirCodes)
{
    // ENOENT gives 53 for the root path, but 76 for a path whose folders do not exist.
    EXPECT_EQ(RoutineErrorFromErrno(ENOENT, QStringLiteral("/")).number, 53);
    EXPECT_EQ(RoutineErrorFromErrno(ENOENT, QStringLiteral("/no/such/folder/file.txt")).number, 76);
    EXPECT_EQ(RoutineErrorFromErrno(EACCES).number, 70);
    EXPECT_EQ(RoutineErrorFromErrno(ENAMETOOLONG).number, 75);
    EXPECT_EQ(RoutineErrorFromErrno(ENXIO).number, 68);
    // A condition with no numbered mapping still carries a description.
    EXPECT_FALSE(RoutineErrorFromErrno(EMFILE).description.isEmpty());
}

TEST(FileErrorReason, GivesAJapaneseLineAndTheSystemTextOnlyWhereItSaysMore)
{
    // The system's own text for an errno, as strerror gives it, decoded from the local encoding.
    const auto system = [](int e) { return QString::fromLocal8Bit(std::strerror(e)); };
    const QString reported = QStringLiteral("システムから次のエラーが報告されました。\r");
    struct Case {
        QString systemText;
        int errnoValue;
        QString expected;
    };
    const Case cases[] = {
        // By errno, with or without the system's own text for it.
        {{}, ENOSPC, QStringLiteral("ディスクの空き容量が足りません。")},
        {system(EDQUOT), EDQUOT, QStringLiteral("ディスクの空き容量が足りません。")},
        {{}, EACCES, QStringLiteral("ファイルやフォルダーの読み書きが許可されていません。")},
        {{}, EPERM, QStringLiteral("ファイルやフォルダーの読み書きが許可されていません。")},
        {{}, ENOENT, QStringLiteral("ファイルまたはフォルダーが見つかりません。")},
        {{}, EROFS, QStringLiteral("読み取り専用の場所なので、書き込めません。")},
        {{}, EIO, QStringLiteral("ディスクの読み書き中にエラーが発生しました。")},
        {{}, EEXIST, QStringLiteral("同じ名前のファイルまたはフォルダーがすでにあります。")},
        {{}, ENAMETOOLONG, QStringLiteral("ファイル名またはパスが長すぎます。")},
        // By the text alone, as Qt's file errors give it.
        {system(ENOSPC), 0, QStringLiteral("ディスクの空き容量が足りません。")},
        {system(EROFS).toUpper() + QStringLiteral(" "), 0, QStringLiteral("読み取り専用の場所なので、書き込めません。")},
        // A text that says more keeps its second line.
        {QStringLiteral("Cannot create /a/b: ") + system(EACCES), 0,
         QStringLiteral("ファイルやフォルダーの読み書きが許可されていません。\rCannot create /a/b: ") + system(EACCES)},
        // Other conditions: the system's text under a Japanese line.
        {{}, EDOM, reported + system(EDOM)},
        {QStringLiteral("Existing file /a is not writable"), 0, reported + QStringLiteral("Existing file /a is not writable")},
        // Our own texts are already Japanese; nothing at all is still a reason.
        {QStringLiteral("ファイルが途中で切れています。"), 0, QStringLiteral("ファイルが途中で切れています。")},
        {{}, 0, QStringLiteral("原因のわからないエラーです。")},
    };
    // Compared as std::string so that a failure prints both texts readably, along with the input
    // text and errno.
    for (const Case& c : cases)
        EXPECT_EQ(FileErrorReason(c.systemText, c.errnoValue).toStdString(), c.expected.toStdString())
            << c.systemText.toStdString() << " / " << c.errnoValue;

    // The overload taking a RoutineError gives the same reason as the errno it was made from,
    // including the fallback under the Japanese line.
    EXPECT_EQ(FileErrorReason(RoutineErrorFromErrno(EIO)), QStringLiteral("ディスクの読み書き中にエラーが発生しました。"));
    EXPECT_EQ(FileErrorReason(RoutineErrorFromErrno(EDOM)), reported + system(EDOM));
}

TEST(FileErrorReason, EveryConditionOfCopiesSwapsAndSavesHasItsJapaneseLine)
{
    const auto system = [](int e) { return QString::fromLocal8Bit(std::strerror(e)); };
    const std::pair<int, const char*> cases[] = {
        {EISDIR, "ファイルではなく、フォルダーになっています。"},
        {ENOTDIR, "パスの途中にフォルダーではなくファイルがあります。"},
        {ENOTCONN, "ドライブまたはネットワークの場所との接続が切れています。"},
        {ECONNABORTED, "ネットワークの場所との接続が途中で切れました。"},
        {EIO, "ディスクの読み書き中にエラーが発生しました。"},
        {EROFS, "読み取り専用の場所なので、書き込めません。"},
        {EXDEV, "別のドライブへは名前の変更で移せません。"},
        {ELOOP, "シンボリックリンクが循環しているか、多すぎてたどれません。"},
        {EMFILE, "同時に開いているファイルが多すぎます。"},
        {EBUSY, "ファイルまたはフォルダーがほかのプログラムに使われています。"},
        {ETXTBSY, "実行中のプログラムのファイルなので、書き換えられません。"},
        {ENOSPC, "ディスクの空き容量が足りません。"},
        {EACCES, "ファイルやフォルダーの読み書きが許可されていません。"},
        {ENOTEMPTY, "同じ名前のフォルダーがすでにあり、空ではありません。"},
        {EFBIG, "ファイルが大きすぎて、保存先に書き込めません。"},
        {ESTALE, "ネットワークの場所のファイルが、開いている間に変更または削除されました。"},
    };
    for (const auto& [errnoValue, line] : cases) {
        // Each failure is labelled with the system's text for the errno in question.
        SCOPED_TRACE(system(errnoValue).toStdString());
        const QString expected = QString::fromUtf8(line);
        // From the number, from the system's text alone, and from Qt's longer text.
        EXPECT_EQ(FileErrorReason(QString(), errnoValue), expected);
        EXPECT_EQ(FileErrorReason(system(errnoValue), 0), expected);
        // Qt's longer text, which names an action and a path, stays as a second line after a
        // carriage return, under the Japanese line.
        EXPECT_EQ(FileErrorReason(QStringLiteral("Cannot open /x/y: ") + system(errnoValue), 0),
                  expected + QStringLiteral("\rCannot open /x/y: ") + system(errnoValue));
    }
    // "No such device" is part of ENXIO's text; the longer text decides.
    EXPECT_EQ(FileErrorReason(system(ENXIO), 0), QStringLiteral("ドライブが見つかりません。"));
    // Reading the system's text back recovers the errno it came from, so a box built from Qt's
    // text can still pick the errno's line.
    EXPECT_EQ(RoutineErrorFromText(system(EISDIR), QStringLiteral("/a")).systemError, EISDIR);
    // The system's text never stands alone or first.
    for (int e = 1; e < 134; ++e) {
        // Only the text before the first carriage return is checked, and this is done for every
        // errno from 1 to 133.
        const QString first = FileErrorReason(QString(), e).section(QLatin1Char('\r'), 0, 0);
        EXPECT_TRUE(first.endsWith(QStringLiteral("。"))) << e << ": " << first.toStdString();
    }
}

TEST_F(ErrorBoxTest, CodesOwnTextOnlyWhereItIsTheRealCause)
{
    struct Case {
        int errnoValue;
        int number;
        const char* cause;
        const char* remedy;
    };
    const Case cases[] = {
        // Not being let in is no file in use; a folder is no invalid path.
        {EACCES, 70, "ファイルやフォルダーの読み書きが許可されていません。", ""},
        {EROFS, 70, "読み取り専用の場所なので、書き込めません。", ""},
        {EBUSY, 70, "ファイルが使われています。", "ファイルを終了させて　再度プログラムを実行してください。"},
        {EISDIR, 75, "ファイルではなく、フォルダーになっています。", ""},
        {EINVAL, 75, "パス名が無効です。", "ファイルを開いている場合は閉じてから実行して下さい。"},
        {ENOSPC, 61, "ディスクの空き容量が足りません。", ""},
        {ENOTCONN, 68, "ドライブまたはネットワークの場所との接続が切れています。", ""},
        {ENODEV, 68, "指定のドライブは存在しないようです。", ""},
    };
    const QString file = QStringLiteral("/media/usb/Photo/PT2024/a.jpg");
    for (const Case& c : cases) {
        boxes->answer(Msg::OK);
        // With an errno and a file, the number still comes from the mapping. The cause line is the
        // Japanese reason, then a carriage return, then the file path. In these cases only EBUSY,
        // EINVAL and ENODEV keep their number's own cause, and the first two also keep its remedy.
        const RoutineError error = RoutineErrorFromErrno(c.errnoValue, file);
        EXPECT_EQ(error.number, c.number) << c.errnoValue;
        ShowSubroutineError(QStringLiteral("Sub CopyFile :  2142   "), error);
        const QString text = boxes->shown().back().text;
        EXPECT_TRUE(text.contains(QStringLiteral("　エラー番号： ") + QString::number(c.number) + kGap)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("　エラー内容： ") + QString::fromUtf8(c.cause) + QLatin1Char('\r') + file + kGap))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("　エラー処置： ") + QString::fromUtf8(c.remedy) + kGap)) << text.toStdString();
    }
}

TEST_F(ErrorBoxTest, OtherNumbersGiveTheJapaneseReasonAsCause)
{
    const std::pair<int, const char*> cases[] = {
        {EEXIST, "同じ名前のファイルまたはフォルダーがすでにあります。"},
        {ENOSPC, "ディスクの空き容量が足りません。"},
    };
    for (const auto& [errnoValue, cause] : cases) {
        boxes->answer(Msg::OK);
        // No file is given here, so the cause line ends straight after the reason with the gap.
        ShowSubroutineError(QStringLiteral("Sub CopyFile :  2142   "), RoutineErrorFromErrno(errnoValue));
        const QString line = QStringLiteral("　エラー内容： ") + QString::fromUtf8(cause) + kGap;
        EXPECT_TRUE(boxes->shown().back().text.contains(line)) << boxes->shown().back().text.toStdString();
    }
}

class WaitTest : public DiaryTest {};

TEST_F(WaitTest, KeepsCountingAcrossMidnight)
{
    // The fake clock stands 100 ms before the end of the day. A 0.2 s wait must end 100 ms into
    // the next day, so the wait counts elapsed time rather than comparing times of day.
    clock->set(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 900)));
    WaitSeconds(0.2);
    EXPECT_EQ(clock->now(), QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0, 100)));
    EXPECT_EQ(waits->waitedMs(), 200);
}

TEST_F(WaitTest, ZeroReturnsAtOnceAndEventsRunDuringAWait)
{
    WaitSeconds(0);
    // A zero wait records no waiting time at all.
    EXPECT_EQ(waits->waitedMs(), 0);
    bool ran = false;
    // The queued call runs only if the wait processes pending events while it waits.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    WaitSeconds(0.05);
    EXPECT_TRUE(ran);
}

// Which waits let user input through, in the order they ran.
class HeldWaitTest : public WaitTest {
protected:
    void SetUp() override
    {
        WaitTest::SetUp();
        // Records, for every wait or event pass, whether that pass let user input through.
        waits->onWait = [this](bool userInput) { letThrough.push_back(userInput); };
    }
    std::vector<bool> letThrough;
};

TEST_F(HeldWaitTest, NoWaitInsideAHoldLetsUserInputThroughNotEvenATimers)
{
    // A timer that fires during a held wait and waits with all events, as
    // the advice fade does.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        WaitSeconds(0.1);
        DoEvents();
    });
    WaitSeconds(0.2, WaitMode::HoldUserInput);
    // Three entries, all false: the held wait itself, then the timer's WaitSeconds and DoEvents.
    // Those two run inside that wait, so they stay under its hold even though they ask for all
    // events.
    EXPECT_EQ(letThrough, (std::vector<bool>{false, false, false}));

    letThrough.clear();
    {
        // While a hold object lives, every wait and event pass holds user input. The end of a
        // nested hold must not lift the outer one.
        const UserInputHold routine;
        WaitSeconds(0.1);
        DoEvents();
        {
            const UserInputHold nested;
            DoEvents();
        }
        DoEvents();  // the routine's hold still stands
        EXPECT_TRUE(UserInputHeld());
    }
    EXPECT_FALSE(UserInputHeld());
    WaitSeconds(0.1);
    DoEvents(WaitMode::HoldUserInput);
    DoEvents();
    // Trace: the four passes inside the routine's hold give false. Then the plain wait gives true,
    // the pass that asks to hold gives false, and the plain event pass gives true.
    EXPECT_EQ(letThrough, (std::vector<bool>{false, false, false, false, true, false, true}));
}
