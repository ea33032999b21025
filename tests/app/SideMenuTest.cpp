/*
 * Checks the frame's side menu of three picture buttons and its help line. It covers the pictures
 * swapped under the pointer, the offer to save counted settings changes before switching hubs, the
 * confirmation of a settings save and the return to the diary, and copying the help line. Pictures
 * are compared against images stored in form80, indexed 100 + 10*button + state, where state 1 is
 * plain, 2 is under the pointer and 3 is selected; for example, button 2 selected is 123. SetUp
 * builds the frame and the diary page and marks the diary button as selected.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "app/StartUp.h"
#include "core/AppWindows.h"
#include "core/Form70.h"
#include "core/Form80.h"
#include "core/Messages.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "diary/Form1.h"
#include "maintenance/Form3.h"
#include "tests/support/PointerInput.h"
#include "tests/support/TestDoubles.h"

class SideMenuTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        mdiForm1();
        form1();
        gSideMenuSelected = SideMenuDiary;
    }
    // The picture a side button shows right now, as an image so it can be compared exactly.
    QImage pictureOf(int button) { return mdiForm1().Picture3[button]->picture().toImage(); }
    QImage stored(int index) { return form80().Image1(index).toImage(); }
};

TEST_F(SideMenuTest, ButtonPicturesAndTextsFollowThePointer)
{
    MDIForm1& frame = mdiForm1();
    frame.setGeometryTwips(90, 75, 15000, 10100);
    const QString general = QStringLiteral("ボタンなどにマウスポインターをあてるとその場所の簡単な機能説明を表示します。");
    const char* const help[] = {"日記の入力画面を表示します。", "ユーザー設定や家族の記念日などの各種設定を実行します。",
                                "このアプリを終了します。"};
    // A point of the bar clear of its controls.
    QWidget* bar = frame.Picture1;
    // 8 px left of button 1 and 4 px above the bar's bottom edge; the assertion below confirms no
    // control lies there.
    const QPoint onBar(frame.Picture3[1]->x() - 8, bar->height() - 4);
    ASSERT_EQ(ControlUnderPointer(bar, onBar), bar);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(stored(10 * i + 101).isNull());
        EXPECT_EQ(pictureOf(i), stored(10 * i + 101));
        MovePointerTo(frame.Picture3[i]);
        EXPECT_EQ(frame.Label1->text(), QString::fromUtf8(help[i - 1])) << i;
        // The selected button keeps its picture under the pointer.
        EXPECT_EQ(pictureOf(i), stored(10 * i + (i == gSideMenuSelected ? 101 : 102))) << i;
        MovePointerTo(bar, onBar);
        EXPECT_EQ(frame.Label1->text(), general);
        EXPECT_EQ(pictureOf(i), stored(10 * i + 101));
    }
    // After the click, the settings button keeps 123 even with the pointer on it or on button 3,
    // while button 3 shows its pointer picture 132.
    ClickAt(frame.Picture3[2]);
    EXPECT_EQ(gSideMenuSelected, SideMenuSettings);
    EXPECT_EQ(pictureOf(2), stored(123));
    MovePointerTo(frame.Picture3[2], QPoint(4, 4));
    EXPECT_EQ(pictureOf(2), stored(123));
    MovePointerTo(frame.Picture3[3]);
    EXPECT_EQ(pictureOf(3), stored(132));
    EXPECT_EQ(pictureOf(2), stored(123));
    // The pressed picture lasts until the pointer is over the bar itself.
    MovePointerTo(bar, onBar);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(pictureOf(i), stored(10 * i + 101));
    // With the help cleared, moving onto the help label itself brings back the general text.
    frame.Label1->setText(QString());
    MovePointerTo(frame.Label1, QPoint(4, frame.Label1->height() / 2));
    EXPECT_EQ(frame.Label1->text(), general);
}

TEST_F(SideMenuTest, ImportIsOfferedOnAFreshFolderAndOffOnlyWhileABackupRuns)
{
    // A picker that notes the button's state while the import runs, then cancels.
    struct WatchingPicker : ScriptedDialogs {
        QString pickFolder(QWidget*, const QString&) override
        {
            // Read here, in the middle of the import, to show that the button is off while the
            // import runs.
            enabledWhileRunning = form3().Command10->isEnabled();
            return {};
        }
        bool enabledWhileRunning = true;
    };
    // Starts disabled, so the later check shows that opening the settings hub turns it on when
    // there is no backup-destination file.
    form3().Command10->setEnabled(false);
    mdiForm1().Picture3_Click(SideMenuSettings);
    EXPECT_TRUE(IsWindowShown(form3()));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("DataCabinet/バックアップ先.csv"))));
    EXPECT_TRUE(form3().Command10->isEnabled());
    EXPECT_EQ(gSideMenuSelected, SideMenuSettings);

    auto* picker = new WatchingPicker;
    // The services now hold the picker; the raw pointer is read after the click.
    services().dialogs.reset(picker);
    boxes->answer(Msg::OK);  // the cancelled picker's message
    QTest::mouseClick(form3().Command10, Qt::LeftButton);
    EXPECT_FALSE(picker->enabledWhileRunning);
    EXPECT_EQ(boxes->shown().size(), 1u);
    // The button is on again after the cancelled import, and exactly one box was shown.
    EXPECT_TRUE(form3().Command10->isEnabled());
}

TEST_F(SideMenuTest, CountedSettingsEditsAreOfferedForSavingBeforeTheSwitch)
{
    const QString question = QStringLiteral("データは修正されています。\r  \r保存を実行しますか?\r  \r");
    // For every answer and either hub button, three counted changes must lead to the same Yes/No
    // question, a count of 0 and form70 closed.
    for (int answer : {Msg::No, Msg::Yes}) {
        for (int button : {SideMenuDiary, SideMenuSettings}) {
            gSettingsChangeCount = 3;
            ShowWindowMaximised(form70());
            boxes->answer(answer);
            // Yes leads to the save's own question, answered No: nothing is saved.
            if (answer == Msg::Yes) boxes->answer(Msg::No);
            const size_t before = boxes->shown().size();
            mdiForm1().Picture3_Click(button);
            // No gives one box; Yes gives two, the offer and then the save's own question.
            ASSERT_EQ(boxes->shown().size(), before + (answer == Msg::Yes ? 2 : 1));
            EXPECT_EQ(boxes->shown()[before].text, question);
            EXPECT_EQ(boxes->shown()[before].style, Msg::YesNo | Msg::Question);
            EXPECT_EQ(gSettingsChangeCount, 0);
            EXPECT_FALSE(IsWindowShown(form70()));
        }
    }
    const size_t asked = boxes->shown().size();
    mdiForm1().Picture3_Click(SideMenuDiary);  // nothing counted: nothing asked
    EXPECT_EQ(boxes->shown().size(), asked);
    EXPECT_TRUE(IsWindowShown(form1()));
}

TEST_F(SideMenuTest, SavedSettingsAreConfirmed)
{
    QDir().mkpath(path(QStringLiteral("DataCabinet")));
    // Loads the grid so the save has settings to write, and copies setting 9 into the period start
    // held in memory.
    LoadSettingsGrid();
    gPeriodStart = gSettingValues[9];
    gSettingsChangeCount = 1;
    boxes->answer(Msg::Yes);  // offer
    boxes->answer(Msg::Yes);  // the save's own question
    boxes->answer(Msg::OK);   // the birthday is still missing: its panel may ask nothing, the notice follows
    mdiForm1().Picture3_Click(SideMenuSettings);
    ASSERT_GE(boxes->shown().size(), 3u);
    // The third box, after the offer and the save's question, is the information notice that the
    // save finished.
    EXPECT_EQ(boxes->shown()[2].text, QStringLiteral("ユーザー設定のデータを保存しました。\r  \r"));
    EXPECT_EQ(boxes->shown()[2].style, Msg::OKOnly | Msg::Information);
    EXPECT_TRUE(IsWindowShown(form3()));
    // The reload selected the diary; the hub clicked for is in front, and its button alone looks so.
    EXPECT_EQ(gSideMenuSelected, SideMenuSettings);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(pictureOf(i), stored(10 * i + (i == SideMenuSettings ? 103 : 101))) << i;
}

// The settings' own save button brings the diary page back: its side-menu
// button and page tab are then the only ones that look selected.
TEST_F(SideMenuTest, AfterASettingsSaveOnlyTheDiarysButtonAndTabLookSelected)
{
    // A fixed clock and a full start give the real frame; a birthday is then set before the
    // settings are opened.
    clock->set(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
    StartApplication();
    gSettingValues[17] = QStringLiteral("1990/07/24");
    MDIForm1& frame = mdiForm1();
    ClickAt(frame.Picture3[SideMenuSettings]);
    ASSERT_TRUE(IsWindowShown(form3()));
    ClickAt(form3().Command11);
    ASSERT_TRUE(IsWindowShown(form70()));
    boxes->answer(Msg::Yes);  // the save's question
    // Command4 is the settings' save; answering Yes to its question must bring the diary page back
    // and close form3.
    ClickAt(form70().Command4);
    ASSERT_TRUE(IsWindowShown(form1()));
    EXPECT_FALSE(IsWindowShown(form3()));
    // The diary button shows 103 and the others 101; on the page, only the diary tab has the
    // selected background.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(pictureOf(i), stored(10 * i + (i == SideMenuDiary ? 103 : 101))) << i;
    Form1& page = form1();
    for (int t = 1; t <= 5; ++t)
        EXPECT_EQ(page.Picture1[t]->palette().color(QPalette::Window),
                  t == PageTabDiary ? QColor(169, 28, 8) : QColor(208, 208, 208))
            << t;
}

TEST_F(SideMenuTest, CopyButtonCopiesTheHelpLineAsShownTwoSecondsLater)
{
    MDIForm1& frame = mdiForm1();
    frame.Label1->setText(QStringLiteral("日記の入力画面を表示します。"));
    const QColor before = frame.Label1->palette().color(QPalette::WindowText);
    // The clipboard gets the text at once. Afterwards the label's text colour is as before, and
    // the wait double has been asked for at least 2200 ms.
    frame.Command1_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("日記の入力画面を表示します。"));
    EXPECT_EQ(frame.Label1->palette().color(QPalette::WindowText), before);
    EXPECT_GE(waits->waitedMs(), 2200);
}
