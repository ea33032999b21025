/*
 * Builds the diary page's birthday input panel and stores the birthday it accepts. The panel is a
 * picture with three boxes, for year, month and day, plus OK and cancel pictures and a close mark.
 * A Return in a box moves the focus on, or in the last box acts as OK. OK normalises and checks
 * the date, saves the open memo and diary entry, writes record 17 of the settings file, has the
 * shell reload and then opens the numerology window. okRunning keeps a second OK out while the
 * first runs.
 */
#include "diary/BirthdayPanel.h"

#include <QPixmap>

#include "core/AppWindows.h"
#include "core/Form80.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "core/ShellRequests.h"
#include "daytexts/Numerology.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "diary/MemoPanel.h"
#include "platform/DateText.h"
#include "platform/RunningFlag.h"
#include "platform/Services.h"
#include "platform/WidgetEvents.h"

namespace {

// The settings record that holds the birthday; the settings cache uses the same index.
constexpr int kBirthdayRecNo = 17;
constexpr int kOkPicture = 141, kOkPressedPicture = 143;
constexpr int kCancelPicture = 151, kCancelPressedPicture = 153;

// A second OK while the first one reloads would nest a second reload.
bool okRunning = false;

void pressLook(PictureBox* button, int pressed, int normal)
{
    // The pressed picture shows for 0.1 seconds before the normal one returns; DoEvents lets the
    // change paint.
    button->setPicture(form80().Image1(pressed));
    WaitSeconds(0.1);
    button->setPicture(form80().Image1(normal));
    DoEvents();
}

void tellInvalidDate(const QString& typed)
{
    const QString text = ComposeMessage({QStringLiteral("入力された　") + typed + QStringLiteral(" は"),
                                         QStringLiteral("無効な日付データです。"),
                                         QStringLiteral("修正をお願いいたします。")});
    // The box's answer is kept in gMsgAnswer as well.
    gMsgAnswer = MsgBox(text, Msg::OKOnly | Msg::Critical);
}

// Record 17 of the settings file, both fields; false when it failed (the
// error box has said why).
bool storeBirthday(const QDate& birthday)
{
    try {
        OpenUserSettingsFile();
        // A file cut short (the start said so) gets the records before it first.
        CompleteSettingsFileUpTo(kBirthdayRecNo - 1);
        // A record that exists is read first so that the fields not set here keep their values;
        // otherwise a default record is written.
        gUserSettingRecNo = kBirthdayRecNo;
        gUserSettingRec = UserSettingRecord{};
        if (gUserSettingRecCount >= kBirthdayRecNo) ReadRecord(gUserSettingRecNo, gUserSettingRec);
        gUserSettingRec.Value = DateText(birthday);
        gUserSettingRec.DefaultValue = DateText(birthday);
        WriteRecord(gUserSettingRecNo, gUserSettingRec);
        CloseSlot(UserSettingSlot);
    } catch (const FileRoutineError& e) {
        // The slot is closed on failure as well, so a failed store does not leave the settings
        // file open.
        CloseSlot(UserSettingSlot);
        ShowSubroutineError(QStringLiteral("Form1_Picture4_Click"), e.error);
        return false;
    }
    return true;
}

void acceptBirthday(Form1& f)
{
    // Digits typed with a Japanese input method on come full width.
    const auto box = [&f](int i) { return ConvertToHalfWidthUpper(f.Text1[i]->text()); };
    // Example: boxes "1990", "5" and "3" give "1990/5/3" for ParseDateText.
    const QString typed = box(1) + QStringLiteral("/") + box(2) + QStringLiteral("/") + box(3);
    const auto birthday = ParseDateText(typed);
    if (!birthday) {
        // The panel stays open with the typed values, so they can be corrected.
        tellInvalidDate(typed);
        return;
    }
    // The reload replaces the editor's contents and closes the memo panel:
    // what they hold is kept first.
    if (!StoreOpenMemo(false) || !SaveDiaryEntry()) return;
    // A failed store leaves the panel open; the memo and entry are already saved.
    if (!storeBirthday(*birthday)) return;
    const bool reloaded = TheShell().reloadAfter(QStringLiteral("誕生日は保存しましたが、"));
    // The panel closes and the cache takes the typed text whether the reload succeeded or not;
    // only the numerology window waits for a successful reload.
    f.Picture3->hide();
    gSettingValues[17] = typed;
    if (reloaded) OpenNumerologyWindow();
}

QLabel* panelLabel(QWidget* panel, const QString& text, const QRect& px)
{
    auto* label = new QLabel(text, panel);
    label->setGeometry(px);
    return label;
}

}  // namespace

// Positions inside the panel are in pixels of its picture, where the boxes,
// the close mark and the button places are drawn.
void CreateBirthdayPanel(Form1& f)
{
    f.Picture3 = new PictureBox(&f);
    f.Picture3->setPictureFile(QStringLiteral(":/pictures/birthday_panel.png"));
    // The sizes are the panel picture's 418 by 152 pixels at 15 twips a pixel;
    // ShowBirthdayInputPanel places it again the same way.
    PlaceTwips(f.Picture3, 3700, 3180, 418 * 15, 152 * 15);
    f.Picture3->hide();
    const int boxLefts[] = {22, 128, 206}, boxWidths[] = {74, 46, 46};
    for (int i = 1; i <= 3; ++i) {
        f.Text1[i] = new QLineEdit(f.Picture3);
        // The three boxes sit on one line, at widths of 74 pixels for the year and 46 for the
        // month and the day.
        f.Text1[i]->setGeometry(boxLefts[i - 1], 86, boxWidths[i - 1], 25);
        f.Text1[i]->setFrame(false);
        // A Return reaches Text1_KeyPress as key code 13.
        QObject::connect(f.Text1[i], &QLineEdit::returnPressed, &f, [&f, i] { f.Text1_KeyPress(i, 13); });
    }
    f.Label16[0] = panelLabel(f.Picture3, QStringLiteral("占いの基数として使用しますので、"), {18, 38, 384, 18});
    f.Label16[1] =
        panelLabel(f.Picture3, QStringLiteral("お手数ですが使用者の誕生日を西暦で入力してください。"), {18, 58, 384, 18});
    f.Picture4 = new PictureBox(f.Picture3);
    f.Picture4->setGeometry(228, 118, 84, 28);
    f.Picture4->setPicture(form80().Image1(kOkPicture));
    f.Picture5 = new PictureBox(f.Picture3);
    f.Picture5->setGeometry(322, 118, 84, 28);
    f.Picture5->setPicture(form80().Image1(kCancelPicture));
    // The close mark is a label without text over the picture's close mark.
    f.Label18 = panelLabel(f.Picture3, QString(), {390, 4, 22, 22});
    f.Label18->setCursor(Qt::PointingHandCursor);
    f.Label19 = panelLabel(f.Picture3, QStringLiteral("メッセージを閉じます。"), {250, 28, 160, 18});
    f.Label19->setAlignment(Qt::AlignCenter);
    SetBackColor(f.Label19, QColor(255, 255, 225));
    // The close hint stays hidden until the mouse moves over the close mark.
    f.Label19->hide();

    OnClick(f.Picture4, [&f] { f.Picture4_Click(); });
    OnClick(f.Picture5, [&f] { f.Picture5_Click(); });
    OnClick(f.Label18, [&f] { f.Label18_Click(); });
    OnMouseMove(f.Label18, [&f](const MouseArgs&) { f.Label18_MouseMove(); });
    // Moving over the panel outside the close mark hides the hint again.
    OnMouseMove(f.Picture3, [&f](const MouseArgs&) { f.Picture3_MouseMove(); });
}

void ShowBirthdayInputPanel()
{
    Form1& f = form1();
    // Placed again each time it is shown, in case the panel was moved since.
    PlaceTwips(f.Picture3, 3700, 3180, 418 * 15, 152 * 15);
    f.Picture3->show();
    // Raised so that it covers its siblings.
    f.Picture3->raise();
    for (int i = 1; i <= 3; ++i) f.Text1[i]->clear();
    f.Text1[1]->setFocus();
}

void Form1::Picture4_Click()
{
    // The flag is held until the end of this call; a click that arrives during the reload finds it
    // set and returns.
    const RunningFlag accepting(okRunning);
    if (!accepting.entered()) return;
    pressLook(Picture4, kOkPressedPicture, kOkPicture);
    acceptBirthday(*this);
}

void Form1::Picture5_Click()
{
    pressLook(Picture5, kCancelPressedPicture, kCancelPicture);
    WaitSeconds(0.2);
    // Cancel closes the panel without storing anything.
    Picture3->hide();
}

void Form1::Text1_KeyPress(int index, int keyAscii)
{
    // Only Return (13) acts; every other key is left to the box.
    if (keyAscii != 13) return;
    // The last box completes the panel without the mouse.
    if (index >= 3)
        Picture4_Click();
    else
        Text1[index + 1]->setFocus();
}

void Form1::Label18_Click()
{
    WaitSeconds(0.2);
    // The close mark acts like cancel without the pressed look.
    Picture3->hide();
}

void Form1::Label18_MouseMove()
{
    Label19->show();
}

void Form1::Picture3_MouseMove()
{
    Label19->hide();
}
