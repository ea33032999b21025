/*
 * Runs the sticky memo panel on the diary page: opening it for a calendar cell, showing that day's
 * memo record, storing edits, and dragging the panel around. OpenDayMemo looks up the record
 * number in gDayIndex, reads it through storedMemoText and passes the result to showMemoText,
 * which locks the panel when the read failed. Every store goes through storeMemoHeld, which skips
 * a locked panel and keeps storeRunning set while it works, so that Command8_Click and
 * StoreOpenMemo return early while a store is under way. storeMemo writes the record, updates
 * gDayIndex and the calendar, then hides the panel. Both paths overwrite the shared globals
 * gShownDate, gMemoRecNo and gMemoRec.
 */
#include "diary/MemoPanel.h"

#include <QDate>
#include <optional>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "daytexts/Anniversaries.h"
#include "diary/Calendar.h"
#include "diary/DaySelection.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "platform/Cp932.h"
#include "platform/DateText.h"
#include "platform/RunningFlag.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/WidgetEvents.h"

namespace {

// The byte length of the memo's text field in a record; storedTextIsEmpty cuts the text to this
// length before testing it.
constexpr int kMemoTextBytes = 102;
const QColor kButtonColour(192, 192, 255);
bool storeRunning = false;

// -1 before the display period, 1 after it, 0 inside (compared as texts).
int sideOfPeriod(const QString& dateText)
{
    // The text comparison works for zero-padded "yyyy/mm/dd" dates: "2019/06/28" against a first
    // day of "2019/07/01" gives -1.
    if (dateText < gSettingValues[9]) return -1;
    if (dateText > gSettingValues[10]) return 1;
    return 0;
}

void refuseOutsidePeriod(int side)
{
    Form1& f = form1();
    f.コメント表示->setText(QStringLiteral("表示範囲外の日付にはアクセス出来ません。"));
    f.コメント表示->show();
    f.Picture6->hide();
    // A day before the period holds the notice for 1 s, a day after it for 0.2 s.
    WaitSeconds(side < 0 ? 1.0 : 0.2, WaitMode::HoldUserInput);
    f.コメント表示->hide();
}

// The text box works with "\n"; the record keeps the CR LF of the original.
QString shownFromStored(const QString& stored)
{
    // "\r\n" is replaced first so that it becomes a single "\n"; a lone "\r" then becomes "\n"
    // too. For example "a\r\nb\rc" becomes "a\nb\nc", which storedFromShown turns back into
    // "a\r\nb\r\nc".
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString storedFromShown(const QString& shown)
{
    return QString(shown).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// As the index build counts it: nothing but spaces and line breaks once cut to the field.
bool storedTextIsEmpty(const QString& text)
{
    // The text is encoded to the field's size and decoded again, so only what the record would
    // actually hold decides whether it counts as empty.
    const QString stored = Cp932Decode(EncodeTextField(text, kMemoTextBytes));
    return TrimFixedString(RemoveLineBreaks(stored)).isEmpty();
}

void showDayOnPage(const QDate& d)
{
    form1().Label23->setText(MemoDateCaption(d));
    ShowOpenDayLabels(d);
}

// The stored text of memo record `recNo`, or why it could not be read.
struct StoredMemo {
    std::optional<QString> text;
    std::optional<FileRoutineError> failure;
};

StoredMemo storedMemoText(int recNo)
{
    // Record number 0 means the day has no memo: the result is an empty text with no failure, and
    // the file is not opened.
    if (recNo == 0) return {QString(), std::nullopt};
    try {
        OpenMemoDb();
        ReadRecord(recNo, gMemoRec);
    } catch (const FileRoutineError& e) {
        // The memo slot is closed on failure, and the error is carried back for showMemoText to
        // report.
        CloseSlot(MemoSlot);
        return {std::nullopt, e};
    }
    return {gMemoRec.Text, std::nullopt};
}

// A memo that could not be read is shown as such and cannot be typed over
// or stored: the record keeps what it holds.
void showMemoText(const StoredMemo& stored)
{
    Form1& f = form1();
    const bool read = stored.text.has_value();
    f.Text5->setPlainText(read ? shownFromStored(*stored.text) : QString());
    f.Text5->setReadOnly(!read);
    f.Text5->setPlaceholderText(read ? QString() : QStringLiteral("この日の付箋メモを読み込めませんでした。"));
    f.Command8->setEnabled(read);
    // The modified flag is cleared after the text is filled, so loading a memo does not count as
    // an edit for StoreOpenMemo.
    f.Text5->document()->setModified(false);
    if (read) return;
    const FileRoutineError& e = *stored.failure;
    // When the error carries no path, the default memo file's path is shown instead.
    ShowUnreadableDayFile(QStringLiteral("付箋メモ"), QStringLiteral("付箋メモ"),
                          e.path.isEmpty() ? RecordFilePath(QStringLiteral("付箋メモ.dat")) : e.path,
                          FileErrorReason(e.error));
}

bool panelMayStore()
{
    // The panel is read-only exactly when the last read failed, since showMemoText sets that flag.
    return !form1().Text5->isReadOnly();
}

// The record number the store writes: 0 when nothing is to be written.
int memoRecordTarget(int indexed, bool empty)
{
    // Worked cases: indexed 5 with empty text gives -5, so record 5 is rewritten and its index
    // entry turns negative; indexed -5 with text gives 5; unindexed and empty gives 0, and nothing
    // is written; unindexed with text gives gMemoRecCount + 1, which appends a record. The sign is
    // kept in gDayIndex, and OpenDayMemo drops it with std::abs.
    if (indexed != 0) return empty ? -std::abs(indexed) : std::abs(indexed);
    return empty ? 0 : gMemoRecCount + 1;
}

// Writes the panel's memo for its day and closes the panel; the failure
// when it could not be written (the panel then stays open).
std::optional<RoutineError> storeMemo(const QDate& d)
{
    Form1& f = form1();
    gShownDate.DateText = DateText(d);
    gShownDate.Year = d.year();
    gShownDate.Month = d.month();
    gShownDate.Day = d.day();
    // The record number is read again from the index for this day, not taken from the value set
    // when the panel opened.
    gMemoRecNo = gDayIndex(d.year(), d.month(), d.day(), DayKindMemoRecord);
    const QString text = storedFromShown(f.Text5->toPlainText());
    int g = 0;
    try {
        OpenMemoDb();
        gMemoRec = MemoRecord{d.year(), d.month(), d.day(), text};
        g = memoRecordTarget(gMemoRecNo, storedTextIsEmpty(text));
        // With nothing to write there is no failure, and the index update, calendar refresh and
        // hiding below do not run.
        if (g == 0) return std::nullopt;
        WriteRecord(std::abs(g), gMemoRec);
    } catch (const FileRoutineError& e) {
        CloseSlot(MemoSlot);
        return e.error;
    }
    // The edit counts as saved only after the write has succeeded.
    f.Text5->document()->setModified(false);
    gDayIndex.set({d.year(), d.month(), d.day(), DayKindMemoRecord}, g);
    RefreshCalendarDay(DateText(d));
    CloseSlot(MemoSlot);
    WaitSeconds(0.2, WaitMode::HoldUserInput);
    f.Picture6->hide();
    return std::nullopt;
}

// The day the open panel stores into; nothing when it may not store
// (a reload has since moved the display period away from it).
std::optional<QDate> panelDay()
{
    // Label23 begins with the "yyyy/mm/dd" that MemoDateCaption writes, so its first 10 characters
    // are the date.
    const auto date = ParseDateText(form1().Label23->text().left(10));
    if (!date || sideOfPeriod(DateText(*date)) != 0) return std::nullopt;
    return date;
}

bool tellMemoNotStored(const RoutineError& error, bool quitting)
{
    if (!quitting) {
        // Outside of quitting, the error is shown and the result is always false.
        ShowSubroutineError(QStringLiteral("Command8_Click"), error);
        return false;
    }
    gMsgAnswer = MsgBox(ComposeMessage({QStringLiteral("付箋メモを保存できませんでした。"), FileErrorReason(error),
                                        QStringLiteral("入力したメモはまだ保存されていません。"),
                                        QStringLiteral("保存しないで終了しますか？")}),
                        Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
    // The default button is the second one, No, so only an explicit Yes ends the program without
    // the memo.
    return gMsgAnswer == Msg::Yes;
}

}  // namespace

QString MemoDateCaption(const QDate& date)
{
    static const char* const names[] = {"月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日", "日曜日"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday; 2019/06/28 gives 5, which is names[4],
    // 金曜日.
    return DateText(date) + QLatin1Char(' ') + QString::fromUtf8(names[date.dayOfWeek() - 1]);
}

QPoint MemoPanelMoveTarget(QPoint panel, QPoint mouse, QPoint grab, QSize page)
{
    // The panel moves by how far the pointer has gone from its grab point: a panel at 1000 grabbed
    // at 200 with the mouse now at 500 goes to 1300. On a page 8000 wide the allowed lefts are
    // 0..4000, so 4500 would leave the left at 1000.
    const int left = panel.x() + mouse.x() - grab.x();
    const int top = panel.y() + mouse.y() - grab.y();
    return {left >= 0 && left <= page.width() - 4000 ? left : panel.x(),
            top >= 0 && top <= page.height() - 1450 ? top : panel.y()};
}

void CreateMemoPanel(Form1& page)
{
    page.Picture6 = new PictureBox(&page);
    // These are the panel's sizes that MemoPanelMoveTarget's limits of 4000 and 1450 allow for.
    PlaceTwips(page.Picture6, 0, 0, 4125, 1425);
    page.Picture6->setFrameStyle(QFrame::Box | QFrame::Plain);
    SetBackColor(page.Picture6, QColor(255, 221, 170));
    page.Picture6->setPicture(QPixmap(QStringLiteral(":/pictures/memo_panel.png")));
    page.Label23 = new QLabel(page.Picture6);
    PlaceTwips(page.Label23, 120, 120, 1695, 255);
    page.Text5 = new QPlainTextEdit(page.Picture6);
    PlaceTwips(page.Text5, 120, 420, 3855, 915);
    SetBackColor(page.Text5, QColor(254, 255, 151));
    page.Command8 = new QPushButton(QStringLiteral("保存"), page.Picture6);
    PlaceTwips(page.Command8, 2640, 50, 675, 255);
    page.Command9 = new QPushButton(QStringLiteral("戻る"), page.Picture6);
    PlaceTwips(page.Command9, 3360, 50, 675, 255);
    for (QPushButton* b : {page.Command8, page.Command9}) SetBackColor(b, kButtonColour);
    QObject::connect(page.Command8, &QPushButton::clicked, &page, [&page] { page.Command8_Click(); });
    QObject::connect(page.Command9, &QPushButton::clicked, &page, [&page] { page.Command9_Click(); });
    // MouseDown records the grab point, and MouseMove drags the panel from it.
    OnMouseDown(page.Picture6, [&page](const MouseArgs& m) { page.Picture6_MouseDown(m); });
    OnMouseMove(page.Picture6, [&page](const MouseArgs& m) { page.Picture6_MouseMove(m); });
    page.Picture6->hide();
}

void OpenDayMemo(int cell)
{
    // gSelectedCell is set before the range check, so it takes even a cell outside 1..42.
    gSelectedCell = cell;
    if (cell < 1 || cell > 42) return;
    const QString dateText = gCalendarCellDates[cell];
    gShownDate.DateText = dateText;
    const auto date = ParseDateText(dateText);
    if (!date) return;
    // A nonzero side means the day lies outside the display period; the panel is then not opened.
    if (const int side = sideOfPeriod(dateText)) return refuseOutsidePeriod(side);
    Form1& f = form1();
    f.Picture6->show();
    f.Picture6->raise();
    f.Text5->setFocus();
    showDayOnPage(*date);
    PlaceSelectionFrame(cell);
    // A negative index marks a memo that was emptied; its record still exists, so it is read by
    // its absolute number.
    gMemoRecNo = std::abs(gDayIndex(date->year(), date->month(), date->day(), DayKindMemoRecord));
    showMemoText(storedMemoText(gMemoRecNo));
}

namespace {

// The store, held against a second start from the events of its boxes.
std::optional<RoutineError> storeMemoHeld(const QDate& d)
{
    // A locked panel reports no failure, so callers treat it as nothing left to store.
    if (!panelMayStore()) return std::nullopt;
    const RunningFlag storing(storeRunning);
    return storeMemo(d);
}

}  // namespace

bool StoreOpenMemo(bool quitting)
{
    Form1& f = form1();
    // Each of these cases counts as nothing left unstored: a store already running, a hidden
    // panel, or no edits.
    if (storeRunning || f.Picture6->isHidden() || !f.Text5->document()->isModified()) return true;
    const auto date = panelDay();
    // When the panel's day has left the display period, the typed text is not stored and the
    // result is still true.
    if (!date) return true;
    const auto failed = storeMemoHeld(*date);
    return !failed || tellMemoNotStored(*failed, quitting);
}

void HideDayMemo()
{
    form1().Picture6->hide();
}

void Form1::Command8_Click()
{
    // A click that arrives while a store is running is ignored.
    if (storeRunning) return;
    const QString dateText = Label23->text().left(10);
    const auto date = ParseDateText(dateText);
    if (!date) return;
    // The panel may still show a day of a display period that a reload has replaced.
    if (const int side = sideOfPeriod(DateText(*date))) return refuseOutsidePeriod(side);
    const auto failed = storeMemoHeld(*date);
    if (failed) tellMemoNotStored(*failed, false);
}

void Form1::Command9_Click()
{
    Picture6->hide();
}

void Form1::Picture6_MouseDown(const MouseArgs& mouse)
{
    if (mouse.button != MouseButton::Left) return;
    gMemoDragX = mouse.x;
    gMemoDragY = mouse.y;
}

void Form1::Picture6_MouseMove(const MouseArgs& mouse)
{
    // Move events carry the buttons held down, so the left button is tested as a bit.
    if (mouse.button & MouseButton::Left) {
        // The panel's position is converted to twips, the unit that the mouse coordinates and
        // MemoPanelMoveTarget use.
        const QPoint panel(PxToTwips(Picture6->x()), PxToTwips(Picture6->y()));
        const QPoint to = MemoPanelMoveTarget(panel, {mouse.x, mouse.y}, {gMemoDragX, gMemoDragY},
                                              QSize(PxToTwips(width()), PxToTwips(height())));
        Picture6->move(TwipsToPx(to.x()), TwipsToPx(to.y()));
    }
    // The help line is emptied on every move over the panel.
    ShowMouseHelp(QString());
}
