/*
 * Runs the diary program in a fresh program folder and captures its windows as images for the
 * manual. TakeManualPictures copies two installed data files into that folder, starts the program,
 * and then drives it through its pages. It does this by calling the forms' handlers directly and
 * by sending synthetic mouse events, and it stores each grabbed state in a map under the name the
 * manual's text uses. Each step that changes the widgets ends with settle, so that the grab shows
 * the result. The order of steps matters: the sample entries, memos and anniversaries must be
 * written before the pictures that show them, and each dialog is closed before the next page
 * opens.
 */
#include "tools/manual/ManualPictures.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>

#include "app/AppStart.h"
#include "app/MDIForm1.h"
#include "app/PageTabs.h"
#include "core/AppWindows.h"
#include "core/Form70.h"
#include "core/SharedState.h"
#include "daytexts/FamilyAnniversaries.h"
#include "daytexts/Form71.h"
#include "diary/Calendar.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "diary/Form5.h"
#include "diary/Form6.h"
#include "diary/Form7.h"
#include "maintenance/Form3.h"
#include "maintenance/Form4.h"
#include "platform/DateText.h"
#include "platform/FlexGrid.h"
#include "platform/RichTextBox.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "tools/manual/ManualServices.h"

namespace {

void settle()
{
    // More than one round of processEvents lets events posted while the first round runs, such as
    // repaints queued by a handler, also be handled before a grab.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QImage shot(QWidget* w)
{
    settle();
    // grab renders the widget and its children into a pixmap by itself, so windows lying over it
    // on screen do not appear in the picture.
    return w->grab().toImage();
}

QRect rectInFrame(QWidget* w)
{
    // mapTo needs `w` to be a descendant of the frame window; the result is in the frame's
    // coordinates, ready for frameArea.
    return {w->mapTo(&mdiForm1(), QPoint(0, 0)), w->size()};
}

QImage frameArea(const QRect& r)
{
    settle();
    QWidget* frame = &mdiForm1();
    // Clipping to the frame's rectangle keeps a margin that runs past its edge inside the window.
    // For example, a widget at x=3 with a margin of 8 would start at -5, and this clips it to 0.
    return frame->grab(r.intersected(frame->rect())).toImage();
}

// The part of the frame window that `w` covers, with a margin around it.
QImage shotInFrame(QWidget* w, int margin = 8)
{
    // A margin of 0 gives exactly the widget's area; callers pass 0, 2 or 4 where the default 8
    // would take in too much of the neighbouring controls.
    return frameArea(rectInFrame(w).adjusted(-margin, -margin, margin, margin));
}

// A press and release of the left button at a point of the widget, sent to
// the control the user would hit there.
void clickAt(QWidget* w, const QPoint& at, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    // childAt finds the deepest child under the point; when there is none, the event goes to `w`
    // itself, and the point is remapped into the target's own coordinates.
    QWidget* target = w->childAt(at);
    if (!target) target = w;
    const QPointF local = target->mapFrom(w, at);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &press);
    // After the release no button is held, so its buttons field is NoButton while the button that
    // changed stays LeftButton.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, keys);
    QCoreApplication::sendEvent(target, &release);
    settle();
}

// The pointer resting on a control: its help shows in the mouse-help line.
void hover(QWidget* w, QPoint at = {4, 4})
{
    // The target is found as clickAt finds it. The default point lies just inside the control's
    // top-left corner.
    QWidget* target = w->childAt(at);
    if (!target) target = w;
    const QPointF local = target->mapFrom(w, at);
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    settle();
}

// The centre of a grid cell, in the grid's pixels.
QPoint cellCentre(const FlexGrid& g, int row, int col)
{
    // The half width is added in twips before converting. For example, a left edge of 1440 and a
    // width of 720 give 1800 twips, which TwipsToPx turns into pixels.
    return {TwipsToPx(g.cellLeft(col) + g.colWidth(col) / 2), TwipsToPx(g.cellTop(row) + g.rowHeight(row) / 2)};
}

// The centre of a calendar day's number cell, in the grid's pixels.
QPoint calendarDayCentre(const QDate& day)
{
    // CalendarCellOfDate gives an index into gCalendarCellPos, which holds that cell's row and
    // column in VSFlexGrid1.
    const int k = CalendarCellOfDate(DateText(day));
    return cellCentre(*form1().VSFlexGrid1, gCalendarCellPos[k].Row, gCalendarCellPos[k].Col);
}

void clickDay(const QDate& day, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    // `keys` carries modifiers through to the press; writeMemo and the memo picture click with
    // Shift.
    clickAt(form1().VSFlexGrid1, calendarDayCentre(day), keys);
}

// Typing into the entry editor, as the keyboard would put the text there.
void typeEntry(const QString& text)
{
    RichTextBox* editor = form1().RichTextBox1;
    QTextCursor c(editor->document());
    // The cursor goes to the end, so the typed text follows whatever the editor already holds.
    c.movePosition(QTextCursor::End);
    editor->setTextCursor(c);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Lines are joined by new blocks, except before the first line in an empty editor. For
        // example, "A\nB" typed into an empty editor becomes two blocks, with no blank one in
        // front.
        if (!c.atStart()) c.insertBlock();
        c.insertText(line);
    }
    settle();
}

// Colours a word of the open entry with a toolbar button.
void colourWord(const QString& word, int button)
{
    RichTextBox* editor = form1().RichTextBox1;
    const int at = int(editor->text().indexOf(word));  // counted as the editor counts, CR LF included
    // A word that is not in the text leaves the selection and colours as they are.
    if (at < 0) return;
    editor->select(at, int(word.size()));
    // This runs after typeEntry, because the words must already be in the editor to be found.
    form1().Command7_Click(button);
    settle();
}

void writeEntry(const QDate& day, const QString& text, const QStringList& red = {}, const QStringList& blue = {})
{
    clickDay(day);
    typeEntry(text);
    // Red words use button 2 and blue words use button 3, both through colourWord.
    for (const QString& w : red) colourWord(w, 2);
    for (const QString& w : blue) colourWord(w, 3);
    form1().Command2_Click();
    settle();
}

// A photograph for the sample days, drawn here: sky, hills, a tree in bloom.
QString drawPhoto(const QString& folder, const QString& name, const QColor& sky, const QColor& bloom, int seed)
{
    // `seed` shifts the parts so that each picture differs. The sun moves 40 pixels left per step,
    // the trunk 30 right and the hill's control point 10 down. For example, seed 2 puts the sun at
    // x 680 and the trunk at x 360.
    QImage picture(960, 720, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient air(0, 0, 0, 720);
    air.setColorAt(0, sky);
    air.setColorAt(1, sky.lighter(160));
    p.fillRect(picture.rect(), air);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 220));
    p.drawEllipse(QPointF(760 - seed * 40, 150), 60, 60);
    QPainterPath hills;
    hills.moveTo(0, 520);
    hills.cubicTo(240, 380 + seed * 10, 520, 600, 960, 430);
    hills.lineTo(960, 720);
    hills.lineTo(0, 720);
    p.setBrush(QColor(90, 150, 80));
    p.drawPath(hills);
    p.setBrush(QColor(110, 80, 60));
    p.drawRect(QRectF(300 + seed * 30, 380, 26, 200));
    p.setBrush(bloom);
    for (int i = 0; i < 7; ++i)
        p.drawEllipse(QPointF(313 + seed * 30 + 70 * std::cos(i * 0.9), 350 + 55 * std::sin(i * 1.3)), 70, 60);
    p.end();
    // The path is a plain concatenation, so `folder` must end with a separator; the caller's
    // folder ends with "/".
    const QString path = folder + name;
    picture.save(path, "JPG", 85);
    return path;
}

void addPhoto(int slot, const QString& file)
{
    // The file and the slot number go straight to Image1_OLEDragDrop of the page.
    form1().Image1_OLEDragDrop(slot, file);
    settle();
}

void writeSampleDiary(const QString& pictures)
{
    // The photographs are added right after the entry of the day they are drawn for, with that day
    // still the last one clicked.
    writeEntry(QDate(2025, 4, 2), QStringLiteral("新しい手帳\n今日から日記を始めることにした。毎日少しずつでも続けたい。"));
    writeEntry(QDate(2025, 4, 5),
               QStringLiteral("公園でお花見\n家族で近くの公園へ。桜は満開で、風が吹くたびに花びらが舞っていた。\n"
                              "お弁当のおにぎりがおいしかった。"),
               {QStringLiteral("満開")});
    addPhoto(1, drawPhoto(pictures, QStringLiteral("桜の公園.jpg"), QColor(120, 170, 230), QColor(250, 190, 210), 0));
    addPhoto(2, drawPhoto(pictures, QStringLiteral("お弁当.jpg"), QColor(150, 190, 240), QColor(255, 210, 225), 2));
    writeEntry(QDate(2025, 4, 8), QStringLiteral("雨の日\n一日中雨。読みかけの本を最後まで読んだ。"));
    writeEntry(QDate(2025, 4, 11), QStringLiteral("同窓会の連絡\n来月の同窓会の案内が届いた。返事は週末までに出す。"),
               {}, {QStringLiteral("週末まで")});
    writeEntry(QDate(2025, 4, 15),
               QStringLiteral("散歩とパン屋さん\n朝の散歩で川沿いの道を歩いた。桜はもう葉桜になりかけている。\n"
                              "帰りに新しくできたパン屋さんに寄って、クロワッサンを買った。\n"
                              "明日は歯医者の予約があるので忘れないようにする。"),
               {QStringLiteral("歯医者の予約")}, {QStringLiteral("クロワッサン")});
    addPhoto(1, drawPhoto(pictures, QStringLiteral("川沿いの道.jpg"), QColor(100, 160, 220), QColor(170, 210, 130), 1));
    addPhoto(2, drawPhoto(pictures, QStringLiteral("パン屋さん.jpg"), QColor(235, 180, 120), QColor(230, 170, 90), 3));
    addPhoto(3, drawPhoto(pictures, QStringLiteral("夕焼け.jpg"), QColor(230, 140, 100), QColor(200, 120, 150), 4));
}

void writeSampleAnniversaries()
{
    WriteFamilyAnniversaryList({
        {QStringLiteral("母"), QStringLiteral("誕生日"), QStringLiteral("1958/04/20"), QStringLiteral("花を贈る"), kEveryYear},
        {QStringLiteral("父と母"), QStringLiteral("結婚記念日"), QStringLiteral("1984/04/29"), QString(), kEveryYear},
        {QStringLiteral("さくら"), QStringLiteral("誕生日"), QStringLiteral("2016/11/03"), QStringLiteral("長女"), kEveryYear},
        {QStringLiteral("同窓会"), QStringLiteral("予定"), QStringLiteral("2025/05/17"), QStringLiteral("駅前のホテル"),
         QStringLiteral("今回のみ")},
    });
}

void writeMemo(const QDate& day, const QString& text)
{
    // Clicking with Shift comes before the text is set into Text5 and Command8_Click is called.
    clickDay(day, Qt::ShiftModifier);
    form1().Text5->setPlainText(text);
    form1().Command8_Click();
    settle();
}

// The font frame as a first start shows it: the three fonts of the first
// font list ticked and leading the list, the sample in the mincho one.
void showFirstFontList(Form3& hub)
{
    // If the font is not in List1, the frame stays as Command2_Click left it.
    hub.Command2_Click();
    const auto found = hub.List1->findItems(QStringLiteral("ＭＳ Ｐ明朝"), Qt::MatchExactly);
    if (found.isEmpty()) return;
    hub.List1->setCurrentItem(found.first());
    // Setting the current item does not deliver a click, so the click handler is called directly
    // with the same item.
    hub.List1_Click(found.first());
}

// The list opened at the first of April rather than at today.
void scrollListToApril()
{
    FlexGrid& g = *form2().VSFlexGrid1;
    // Row 0 is skipped. Without a break the last matching row wins, and with no match the top row
    // stays where it was.
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, 0) == QStringLiteral("4月1日")) g.setTopRow(r);
}

void enterBirthday()
{
    Form1& f = form1();
    // The three fields take a year, a month and a day as text; the birthday picture shows them
    // filled in.
    f.Text1[1]->setText(QStringLiteral("1990"));
    f.Text1[2]->setText(QStringLiteral("7"));
    f.Text1[3]->setText(QStringLiteral("24"));
    settle();
}

}  // namespace

QMap<QString, QImage> TakeManualPictures(const QString& programFolder, const QString& installed)
{
    QMap<QString, QImage> pictures;
    // Paths are built by concatenation, so `programFolder` must end with a separator.
    QDir().mkpath(programFolder);
    for (const QString& f : {QStringLiteral("DataCabinet/日本の記念日.csv"), QStringLiteral("Database/RT定型文/定型文.rtf")}) {
        QDir().mkpath(QFileInfo(programFolder + f).absolutePath());
        // QFile::copy does not overwrite, so in a folder that is not fresh an existing file stays
        // as it is.
        QFile::copy(installed + QLatin1Char('/') + f, programFolder + f);
    }
    SetProgramFolder(programFolder);
    // The drawn photographs go into a folder beside the program folder rather than inside it.
    const QString source = programFolder + QStringLiteral("../写真/");
    QDir().mkpath(source);

    StartDiaryProcess();
    MDIForm1& frame = mdiForm1();
    Form1& page = form1();

    // The first start: the month's message, and the request for the birthday.
    page.Picture3->hide();  // the birthday request lies over the message
    pictures[QStringLiteral("monthmessage")] = shotInFrame(page.Picture2, 0);
    page.Picture3->show();
    page.Label14_Click();
    enterBirthday();
    pictures[QStringLiteral("birthday")] = shotInFrame(page.Picture3, 0);
    // The numerology window is grabbed on its own, then hidden before the anniversaries are
    // written.
    page.Picture4_Click();
    settle();
    pictures[QStringLiteral("numerology")] = shot(&form71());
    form71().hide();

    writeSampleAnniversaries();
    OpenFamilyAnniversaryEditor();
    form4().Command1_Click();
    settle();
    // A click and then a hover on the same cell (row 3, column 3) selects it and shows its help in
    // the mouse-help line.
    clickAt(form4().VSFlexGrid1, cellCentre(*form4().VSFlexGrid1, 3, 3));
    hover(form4().VSFlexGrid1, cellCentre(*form4().VSFlexGrid1, 3, 3));
    pictures[QStringLiteral("anniversaries")] = shot(&frame);
    form4().Command3_Click();

    // The diary side menu is opened before the sample entries, because writeEntry works on form1's
    // calendar and editor.
    frame.Picture3_Click(SideMenuDiary);
    writeSampleDiary(source);
    writeMemo(QDate(2025, 4, 16), QStringLiteral("歯医者 10時半\n保険証を忘れずに"));
    writeMemo(QDate(2025, 4, 22), QStringLiteral("燃えないごみの日"));
    page.Command9_Click();

    clickDay(QDate(2025, 4, 15));
    page.Timer1_Timer();  // the clock shows the time of the pictures
    hover(page.VSFlexGrid1, calendarDayCentre(QDate(2025, 4, 15)));
    pictures[QStringLiteral("diary")] = shot(&frame);
    pictures[QStringLiteral("calendar")] = shotInFrame(page.Frame2, 0);
    pictures[QStringLiteral("toolbar")] = shotInFrame(page.Frame4, 4);
    pictures[QStringLiteral("photos")] = shotInFrame(page.Frame13, 2);

    // Shift on the day brings the memo over the calendar for the united grab below; Command9_Click
    // afterwards and a plain click on the diary's day return to the view the next pictures need.
    clickDay(QDate(2025, 4, 16), Qt::ShiftModifier);
    // The whole calendar with the memo over it, no row cut through.
    pictures[QStringLiteral("memo")] = frameArea(rectInFrame(page.Frame2).united(rectInFrame(page.Picture6)));
    page.Command9_Click();
    clickDay(QDate(2025, 4, 15));

    // A click inside the first photo slot opens form5, which is grabbed and then closed with
    // Command1_Click.
    clickAt(page.Image1[1], QPoint(5, 5));
    pictures[QStringLiteral("viewer")] = shot(&form5());
    form5().Command1_Click();

    page.Command3->click();
    pictures[QStringLiteral("palette")] = shot(&form6());
    form6().Command1_Click();

    SelectMenuTab(PageTabEntryList);
    settle();
    // The list is scrolled and the pointer rested on it before the grab, so the picture shows the
    // sample rows and the help line.
    scrollListToApril();
    hover(form2().VSFlexGrid1, QPoint(200, 100));
    pictures[QStringLiteral("entrylist")] = shot(&frame);
    // Two of the sample entries contain the searched word, so the search picture has results to
    // show.
    form2().検索箱->setText(QStringLiteral("桜"));
    form2().全検索_Click();
    settle();
    pictures[QStringLiteral("search")] = shot(&frame);
    OpenEntryViewer(QDate(2025, 4, 5));
    pictures[QStringLiteral("viewer7")] = shot(&form7());
    form7().Command1_Click();
    form2().Command2_Click();

    frame.Picture3_Click(SideMenuSettings);
    Form3& hub = form3();
    hover(hub.Command20);
    pictures[QStringLiteral("hub")] = shot(&frame);
    showFirstFontList(hub);
    hover(hub.List1->viewport());
    pictures[QStringLiteral("fonts")] = shot(&frame);
    hub.Command4_Click();
    // Each settings picture is taken with the pointer on one control, so the help line describes
    // that control.
    hover(hub.Text2[1]);
    pictures[QStringLiteral("quickbuttons")] = shot(&frame);
    hub.Command15_Click();
    hub.Command11_Click();
    hover(form70().Command4);
    pictures[QStringLiteral("settings")] = shot(&frame);
    return pictures;
}
