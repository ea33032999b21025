/*
 * GUI tests of the birthday panel on the diary page. The fixture starts the application on
 * 2024/05/15 with an empty holiday list, so no birthday is stored and StartApplication shows the
 * panel. OK (Picture4, or Return in the day box) validates the three boxes and accepts full-width
 * digits. It then writes the birthday into the settings file, sets gSettingValues[17], hides the
 * panel, saves the open entry, reloads, and shows form71 with the numerology number. Invalid
 * dates, cancel and the close mark write nothing. Errors are read from the message-box double that
 * the tests fill with queued answers.
 */
#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include "core/Form80.h"
#include "core/RecordFiles.h"
#include "daytexts/Form71.h"
#include "daytexts/Numerology.h"
#include "diary/BirthdayPanel.h"
#include "platform/Twips.h"
#include <QDir>
#include <QTextCursor>

#include "app/MDIForm1.h"
#include "app/StartUp.h"
#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/SharedState.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "tests/support/KeyboardInput.h"
#include "tests/support/PointerInput.h"
#include "tests/support/TestDoubles.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// A first start on 2024/05/15: no birthday stored yet.
class BirthdayPanelTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // The installed holiday list, so that the start-up has nothing to report.
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        WriteFileBytes(path(S("DataCabinet/日本の記念日.csv")), {});
        // The fixed start time also names the day entry saved before the reload.
        clock->set(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
        StartApplication();
        page = &form1();
    }
    // Moves the cursor to the end first, so the text is appended to the open entry rather than
    // placed wherever the cursor was.
    void insertText(const QString& text)
    {
        QTextCursor c = page->RichTextBox1->textCursor();
        c.movePosition(QTextCursor::End);
        page->RichTextBox1->setTextCursor(c);
        page->RichTextBox1->insertPlainText(text);
    }
    // Sets the boxes directly, without key events or focus changes.
    void type(const char* year, const char* month, const char* day)
    {
        page->Text1[1]->setText(S(year));
        page->Text1[2]->setText(S(month));
        page->Text1[3]->setText(S(day));
    }
    QByteArray settingsFile() const { return ReadFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))); }
    // Record at zero-based index 16 of the settings file, made of two 20-byte fields.
    QByteArray birthdayRecord() const { return settingsFile().mid(16 * kUserSettingRecordLength, kUserSettingRecordLength); }
    // Pads the text with spaces to the 20-byte field width used in the settings records.
    static QByteArray field(const char* text) { return QByteArray(text).leftJustified(20, ' '); }
    // Tests the panel's own hidden flag, so the answer does not depend on whether its window is on
    // screen.
    bool panelShown() const { return !page->Picture3->isHidden(); }
    Form1* page = nullptr;
};

TEST_F(BirthdayPanelTest, FirstStartAsksForTheBirthdayWithEmptyBoxes)
{
    ASSERT_TRUE(panelShown());
    // The position is given in twips and converted to pixels the same way the panel is laid out.
    EXPECT_EQ(page->Picture3->geometry().topLeft(), QPoint(TwipsToPx(3700), TwipsToPx(3180)));
    EXPECT_EQ(page->Label16[0]->text(), S("占いの基数として使用しますので、"));
    EXPECT_EQ(page->Label16[1]->text(), S("お手数ですが使用者の誕生日を西暦で入力してください。"));
    EXPECT_FALSE(!page->Label19->isHidden());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(page->Text1[i]->text().isEmpty());
    // The OK and cancel images must be Form80's images 141 and 151 at rest.
    EXPECT_EQ(page->Picture4->picture().toImage(), form80().Image1(141).toImage());
    EXPECT_EQ(page->Picture5->picture().toImage(), form80().Image1(151).toImage());
}

TEST_F(BirthdayPanelTest, OkStoresTheBirthdayInBothFieldsReloadsAndShowsTheNumber)
{
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        const char* stored;
        const char* settingValue;
        int number;
    };
    // The stored field is normalised to yyyy/MM/dd (85 becomes 1985). The setting value keeps the
    // typed form, with full-width digits made half-width. The number is a digit sum:
    // 1+9+8+5+0+1+0+6 = 30 → 3, and 1+9+4+8+0+1+0+6 = 29 → 11, which is kept as a master number.
    const Case cases[] = {
        {"85", "1", "6", "1985/01/06", "85/1/6", 3},  // a two-digit year
        {"1948", "11", "16", "1948/11/16", "1948/11/16", 4},
        {"１９４８", "１１", "１６", "1948/11/16", "1948/11/16", 4},  // full-width digits
        {"1948", "1", "6", "1948/01/06", "1948/1/6", 11},
    };
    for (const Case& c : cases) {
        // Each case starts with no birthday known, so the panel can be shown again.
        gSettingValues[17].clear();
        ShowBirthdayInputPanel();
        type(c.year, c.month, c.day);
        page->Picture4_Click();
        EXPECT_EQ(birthdayRecord(), field(c.stored) + field(c.stored)) << c.stored;
        // The settings file is closed again after the write.
        EXPECT_FALSE(IsSlotOpen(UserSettingSlot));
        EXPECT_EQ(gSettingValues[17], S(c.settingValue));
        EXPECT_FALSE(panelShown());
        EXPECT_TRUE(IsWindowShown(form71()));
        EXPECT_EQ(form71().Label4->text(), S(c.stored));
        EXPECT_EQ(gNumerologyNumber, c.number);
        EXPECT_EQ(page->Picture4->picture().toImage(), form80().Image1(141).toImage());
    }
    // Stored: the next reload does not ask again.
    StartApplication();
    EXPECT_FALSE(panelShown());
    // After a restart the value is read back from the file in its stored, zero-padded form, not as
    // typed.
    EXPECT_EQ(gSettingValues[17], QStringLiteral("1948/01/06"));
}

TEST_F(BirthdayPanelTest, InvalidDateIsRefusedWithTheTypedTextAndNothingWritten)
{
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        const char* firstLine;
    };
    // The first line echoes the typed boxes joined by "/", with full-width digits converted but
    // spaces kept; empty boxes give "//".
    const Case cases[] = {
        {"1948", "13", "32", "入力された　1948/13/32 は"},
        {"", "", "", "入力された　// は"},
        {" 1948", "2", "30", "入力された　 1948/2/30 は"},
        {"１９４８", "１３", "３２", "入力された　1948/13/32 は"},
    };
    const QByteArray before = settingsFile();
    for (const Case& c : cases) {
        type(c.year, c.month, c.day);
        boxes->answer(Msg::OK);
        page->Picture4_Click();
        ASSERT_FALSE(boxes->shown().empty());
        const MessageBoxRequest& box = boxes->shown().back();
        EXPECT_EQ(box.style, Msg::OKOnly | Msg::Critical);
        EXPECT_TRUE(box.text.startsWith(S(c.firstLine))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(S("無効な日付データです。")));
        EXPECT_TRUE(box.text.contains(S("修正をお願いいたします。")));
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(page->Text1[2]->text(), S(c.month));
    }
    // After all the refusals the settings file is unchanged byte for byte.
    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(gSettingValues[17].isEmpty());
}

// Typed as with a Japanese input method on: full-width digits, and Enter
// from box to box, the last one pressing OK.
TEST_F(BirthdayPanelTest, FullWidthDigitsAndEnterCompleteThePanelWithoutTheMouse)
{
    // The window must be shown and active for focus and key clicks to reach the boxes.
    mdiForm1().show();
    QApplication::setActiveWindow(&mdiForm1());
    ShowBirthdayInputPanel();
    ASSERT_TRUE(page->Text1[1]->hasFocus());
    TypeText(page->Text1[1], S("１９８０"));
    QTest::keyClick(page->Text1[1], Qt::Key_Return);
    EXPECT_TRUE(page->Text1[2]->hasFocus());
    TypeText(page->Text1[2], S("１"));
    // Enter on the keypad moves on just as Return does.
    QTest::keyClick(page->Text1[2], Qt::Key_Enter);
    EXPECT_TRUE(page->Text1[3]->hasFocus());
    TypeText(page->Text1[3], S("３"));
    EXPECT_TRUE(panelShown());
    // Return in the day box acts as OK: no box is shown and the birthday is stored.
    QTest::keyClick(page->Text1[3], Qt::Key_Return);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(birthdayRecord(), field("1980/01/03") + field("1980/01/03"));
    EXPECT_EQ(gSettingValues[17], S("1980/1/3"));
    EXPECT_TRUE(IsWindowShown(form71()));
}

TEST_F(BirthdayPanelTest, EnterInTheDayBoxRefusesAnInvalidDateAsOkDoes)
{
    mdiForm1().show();
    QApplication::setActiveWindow(&mdiForm1());
    ShowBirthdayInputPanel();
    type("１９８０", "２", "３０");
    page->Text1[3]->setFocus();
    boxes->answer(Msg::OK);
    // Return in the day box goes through the same validation as the OK image, giving exactly one
    // error box.
    QTest::keyClick(page->Text1[3], Qt::Key_Return);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].text.startsWith(S("入力された　1980/2/30 は")));
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(gSettingValues[17].isEmpty());
}

TEST_F(BirthdayPanelTest, CancelAndCloseMarkStoreNothingAndThePanelComesBackAtTheNextReload)
{
    const QByteArray before = settingsFile();
    for (bool cancel : {true, false}) {
        ShowBirthdayInputPanel();
        type("1948", "11", "16");
        if (cancel)
            page->Picture5_Click();
        else
            ClickAt(page->Label18);
        EXPECT_FALSE(panelShown()) << cancel;
        EXPECT_EQ(settingsFile(), before);
        EXPECT_TRUE(gSettingValues[17].isEmpty());
        // With nothing stored, the next start shows the panel again with empty boxes.
        StartApplication();
        EXPECT_TRUE(panelShown()) << cancel;
        EXPECT_TRUE(page->Text1[1]->text().isEmpty());
    }
    EXPECT_EQ(page->Picture5->picture().toImage(), form80().Image1(151).toImage());
}

TEST_F(BirthdayPanelTest, CloseMarkTooltipKeepsItsStateUntilThePointerMovesOnThePanel)
{
    MovePointerTo(page->Label18);
    // Label19 is the close mark's tooltip shown while the pointer is over Label18.
    EXPECT_TRUE(page->Label19->isVisible());
    EXPECT_EQ(page->Label19->text(), S("メッセージを閉じます。"));
    ClickAt(page->Label18);
    EXPECT_FALSE(panelShown());
    ShowBirthdayInputPanel();
    // Hiding and showing the panel does not reset the tooltip.
    EXPECT_TRUE(page->Label19->isVisible());
    // On the panel, clear of its boxes, texts and buttons.
    const QPoint onPanel(12, 140);
    // The point must hit the panel itself and not one of its children, or the move would not reach
    // the panel.
    ASSERT_EQ(ControlUnderPointer(page->Picture3, onPanel), page->Picture3);
    MovePointerTo(page->Picture3, onPanel);
    EXPECT_FALSE(page->Label19->isVisible());
}

// A settings file cut short: the start goes on with defaults, and the
// birthday is stored after the records the file lacked, written from them.
TEST_F(BirthdayPanelTest, OkOnASettingsFileCutShortStoresTheBirthdayAfterTheMissingRecords)
{
    // Closing every slot first lets the settings file be rewritten below.
    CloseAllSlots();
    const QByteArray firstTen = settingsFile().left(10 * kUserSettingRecordLength);
    WriteFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat")), firstTen);
    // The shortened file makes the start show one box, and this answer is for it.
    boxes->answer(Msg::OK);  // the start tells of the damaged file
    StartApplication();
    ASSERT_EQ(boxes->shown().size(), 1u);
    ASSERT_TRUE(panelShown());
    type("1948", "11", "16");
    page->Picture4_Click();
    // Storing the birthday raises no further box beyond the one from the start.
    EXPECT_EQ(boxes->shown().size(), 1u) << boxes->shown().back().text.toStdString();
    const QByteArray settings = settingsFile();
    // Records 10..15 are written before the birthday record, making 17 records, while the first
    // ten are kept as they were.
    ASSERT_EQ(settings.size(), 17 * kUserSettingRecordLength);
    EXPECT_EQ(settings.left(10 * kUserSettingRecordLength), firstTen);
    EXPECT_EQ(settings.mid(15 * kUserSettingRecordLength, kUserSettingRecordLength), field("11") + field("11"));
    EXPECT_EQ(birthdayRecord(), field("1948/11/16") + field("1948/11/16"));
    EXPECT_EQ(gSettingValues[17], S("1948/11/16"));
}

TEST_F(BirthdayPanelTest, OkSavesTheOpenEntryBeforeTheReloadReplacesIt)
{
    insertText(QStringLiteral("typed before the birthday"));
    type("1948", "11", "16");
    page->Picture4_Click();
    // The entry for the start day is saved in both .rtf and .txt form before the reload reads the
    // pages again.
    ASSERT_TRUE(QFileInfo::exists(DayEntryFilePath(2024, 5, 15, QStringLiteral(".rtf"))));
    EXPECT_TRUE(ReadFileBytes(DayEntryFilePath(2024, 5, 15, QStringLiteral(".txt"))).contains("typed before the birthday"));
    EXPECT_EQ(birthdayRecord(), field("1948/11/16") + field("1948/11/16"));
}

TEST_F(BirthdayPanelTest, AFailingReloadIsToldAndTheDiaryPageStays)
{
    // Diary records that cannot be opened make the reload fail after the store.
    CloseAllSlots();
    // Replacing the diary records file with a folder of the same name makes it impossible to open
    // as a file, so the reload after the store fails.
    const QString diaryRecords = ProgramFolder() + QStringLiteral("DataCabinet/日記.dat");
    ASSERT_TRUE(QFile::remove(diaryRecords));
    ASSERT_TRUE(QDir().mkdir(diaryRecords));
    type("1948", "11", "16");
    boxes->answer(Msg::OK);
    page->Picture4_Click();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly | Msg::Critical);
    // The box says the birthday was stored; the record is written even though the reload failed.
    EXPECT_TRUE(boxes->shown()[0].text.contains(S("誕生日は保存しましたが、")));
    EXPECT_EQ(birthdayRecord(), field("1948/11/16") + field("1948/11/16"));
    EXPECT_TRUE(IsWindowShown(*page));
    EXPECT_FALSE(panelShown());
    // On failure the diary page stays shown, the panel is hidden, and form71 does not open.
    EXPECT_FALSE(IsWindowShown(form71()));
}
