/*
 * Drives the calendar side of the diary page: its year and month arrows, its this-month and
 * next-month buttons, and presses on the calendar grid. The texts of Label2[1] and Label2[2] hold
 * the shown year and month; the handlers write them, read them back and refill the calendar. Each
 * handler holds user input and saves the open entry first. A grid press checks the cell's date
 * against setting values 9 and 10 and either shows a refusal notice or opens that day.
 */
#include "diary/DaySelection.h"

#include <QDate>
#include <algorithm>

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "daytexts/Anniversaries.h"
#include "daytexts/TextTables.h"
#include "diary/Calendar.h"
#include "diary/DayPhotos.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "diary/Form5.h"
#include "diary/MemoPanel.h"
#include "platform/DateText.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

const QColor kButtonFace(240, 240, 240);
const QColor kArrowFace(60, 84, 128);


// Each arrow is 330 x 255 twips; its click handler turns the text to palette colour 11 while
// working and back to 15 after.
QLabel* makeArrow(QWidget* parent, const QString& text, int left, int top)
{
    auto* arrow = new QLabel(text, parent);
    PlaceTwips(arrow, left, top, 330, 255);
    arrow->setAlignment(Qt::AlignCenter);
    SetBackColor(arrow, kArrowFace);
    SetForeColor(arrow, PaletteColor(15));
    return arrow;
}

// Right and bottom aligned at the same top and height as the 20-point year and month digits, so
// the caption sits on their baseline.
QLabel* makeCaption(QWidget* parent, const QString& text, int left, int top, int width, int points)
{
    auto* label = new QLabel(text, parent);
    PlaceTwips(label, left, top, width, 510);
    QFont font = label->font();
    font.setPointSize(points);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    return label;
}

// Decides whether Shape4 shows: only while the shown month is Now()'s month.
bool isCurrentMonth(int year, int month)
{
    const QDate today = Now().date();
    return today.year() == year && today.month() == month;
}

// gShownDate moves to the first of a month; its YearMonth is left as it was.
void setShownDateToFirstOf(int year, int month)
{
    const QDate first(year, month, 1);
    gShownDate.DateText = DateText(first);
    gShownDate.Year = year;
    gShownDate.Month = month;
    gShownDate.Day = 1;
}

// These labels are the only record of the shown month; shownYear and shownMonth parse them back,
// and toInt gives 0 for text that is not a number.
void writeShownMonth(int year, int month)
{
    Form1& f = form1();
    f.Label2[1]->setText(QString::number(year));
    f.Label2[2]->setText(QString::number(month));
}

int shownYear() { return form1().Label2[1]->text().toInt(); }
int shownMonth() { return form1().Label2[2]->text().toInt(); }

// After an arrow: the calendar on the first of the shown month.
void showFirstOfShownMonth()
{
    Form1& f = form1();
    // gShownDate is moved first because the next three lines read its year and month.
    setShownDateToFirstOf(shownYear(), shownMonth());
    FillCalendarMonth(gShownDate.Year, gShownDate.Month);
    f.Text2->setPlainText(gMonthlyMessages(gShownDate.Year, gShownDate.Month));
    f.Shape4->setVisible(isCurrentMonth(gShownDate.Year, gShownDate.Month));
    // 0 lies outside the cell range 1..42 that SelectCalendarCell accepts.
    PlaceSelectionFrame(0);
}

// Earlier days pass 1.0 s and later days 0.2 s; input stays held until the notice hides.
void showRefusal(double seconds)
{
    Form1& f = form1();
    f.コメント表示->setText(QStringLiteral("表示範囲外の日付にはアクセス出来ません。"));
    f.コメント表示->show();
    f.コメント表示->raise();
    WaitSeconds(seconds, WaitMode::HoldUserInput);
    f.コメント表示->hide();
}

// ShowOpenDayLabels runs first so gShownDate holds the day's year, month and day before the frame,
// entry and photos follow.
void openDay(const QDate& d)
{
    Form1& f = form1();
    ShowOpenDayLabels(d);
    PlaceSelectionFrame(gSelectedCell);
    ShowSelectedDayEntry();
    HideWindow(form5());
    LoadShownDayPhotos(0.1);
    for (int i = 1; i <= 2; ++i) SetBackColor(f.Command1[i], kButtonFace);
}

}  // namespace

// DateText is not set here; SelectCalendarCell has already set it from the cell.
void ShowOpenDayLabels(const QDate& d)
{
    Form1& f = form1();
    f.Text3[1]->setText(FormatDate(d, QStringLiteral("yyyy年MM月dd日")));
    gShownDate.Year = d.year();
    gShownDate.Month = d.month();
    gShownDate.Day = d.day();
    f.Label9[1]->setText(FormatDate(d, QStringLiteral("yyyy年")));
    f.Label9[2]->setText(FormatDate(d, QStringLiteral("MM月dd日")));
    f.Label7->setText(gAnniversaryText(d.year(), d.month(), d.day()));
}

void CreateCalendarNavigation(Form1& page)
{
    // The year and month labels already exist and are only placed and styled. Index 1 is up or
    // this month, index 2 is down or next month.
    QWidget* side = page.Frame2;
    PlaceTwips(page.Label2[1], 180, 1380, 1140, 510);
    PlaceTwips(page.Label2[2], 2100, 1380, 600, 510);
    for (int i = 1; i <= 2; ++i) {
        QFont font = page.Label2[i]->font();
        font.setPointSize(20);
        page.Label2[i]->setFont(font);
        page.Label2[i]->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    }
    makeCaption(side, QStringLiteral("年"), 1320, 1380, 300, 11);
    makeCaption(side, QStringLiteral("月"), 2700, 1380, 300, 11);
    const QString up = QStringLiteral("▲"), down = QStringLiteral("▼");
    page.Label21[1] = makeArrow(side, up, 1680, 1380);
    page.Label21[2] = makeArrow(side, down, 1680, 1650);
    page.Label22[1] = makeArrow(side, up, 3060, 1380);
    page.Label22[2] = makeArrow(side, down, 3060, 1650);
    page.Command1[1] = new QPushButton(QStringLiteral("今月"), side);
    page.Command1[2] = new QPushButton(QStringLiteral("来月"), side);
    PlaceTwips(page.Command1[1], 3900, 1470, 900, 390);
    PlaceTwips(page.Command1[2], 4920, 1470, 900, 390);
    for (int i = 1; i <= 2; ++i) {
        // Their hover help must not reach the calendar side, which empties the line.
        for (QWidget* w : {static_cast<QWidget*>(page.Command1[i]), static_cast<QWidget*>(page.Label21[i]),
                           static_cast<QWidget*>(page.Label22[i])})
            w->setAttribute(Qt::WA_NoMousePropagation);
        SetBackColor(page.Command1[i], kButtonFace);
        page.Command1[i]->setFocusPolicy(Qt::NoFocus);
        // Each lambda copies i, so every control reports its own index 1 or 2.
        QObject::connect(page.Command1[i], &QPushButton::clicked, &page, [&page, i] { page.Command1_Click(i); });
        OnMouseMove(page.Command1[i], [&page, i](const MouseArgs&) { page.Command1_MouseMove(i); });
        OnClick(page.Label21[i], [&page, i] { page.Label21_Click(i); });
        OnClick(page.Label22[i], [&page, i] { page.Label22_Click(i); });
        OnMouseMove(page.Label21[i], [&page](const MouseArgs&) { page.Label21_MouseMove(); });
        OnMouseMove(page.Label22[i], [&page](const MouseArgs&) { page.Label22_MouseMove(); });
    }
}

void SelectCalendarCell(int row, int column)
{
    // An entry that could not be written stays open rather than being replaced.
    if (!SaveDiaryEntry()) return;
    SetEntryChangeCount(-1);
    gSelectedCell = CalendarCellIndex(row, column);
    // Outside 1..42 the call returns with gSelectedCell already changed and no day opened.
    if (gSelectedCell < 1 || gSelectedCell > 42) return;
    const QString date = gCalendarCellDates[gSelectedCell];
    gShownDate.DateText = date;
    // Dates are compared as text with the period start (setting 9) and end (setting 10); DateText
    // keeps the cell's date even when the day is refused.
    if (date < gSettingValues[9]) return showRefusal(1.0);
    if (date > gSettingValues[10]) return showRefusal(0.2);
    if (const auto d = ParseDateText(date)) openDay(*d);
}

void Form1::VSFlexGrid1_MouseDown(const MouseArgs& mouse)
{
    // From the save of the day being left until the next one is open.
    const UserInputHold hold;
    gGridMouseRow = VSFlexGrid1->mouseRow();
    gGridMouseCol = VSFlexGrid1->mouseCol();
    // Presses outside the cells, on row 0 or column 0, or with no current cell do nothing.
    if (gGridMouseRow < 0 || gGridMouseCol < 0) return;
    if (VSFlexGrid1->currentRow() < 0 || VSFlexGrid1->currentCol() < 0) return;
    if (gGridMouseRow == 0 || gGridMouseCol == 0) return;
    if (mouse.shift == ShiftState::Shift) {
        // The open entry is written under its own date before the memo's day opens.
        if (!SaveDiaryEntry()) return;
        // The grid's coordinates are taken as the page's, as the panel always was.
        Picture6->move(TwipsToPx(mouse.x), TwipsToPx(mouse.y + 1000));
        OpenDayMemo(CalendarCellIndex(gGridMouseRow, gGridMouseCol));
    } else {
        HideDayMemo();
    }
    SelectCalendarCell(gGridMouseRow, gGridMouseCol);
}

// Example: shown 2024/12 with index 1 gives month 13, so 2025/1. With gEndYear 2025, shown 2025/12
// up gives 2026/1, which becomes 2025/12; before gStartYear the month becomes January.
void Form1::Label22_Click(int index)
{
    const UserInputHold hold;
    QLabel* arrow = Label22[index];
    SetForeColor(arrow, PaletteColor(11));
    DoEvents(WaitMode::HoldUserInput);
    SaveDiaryEntry();  // the open day stays open, so a failed save loses nothing here
    int year = shownYear(), month = shownMonth() + (index == 1 ? 1 : -1);
    if (month == 13) {
        month = 1;
        ++year;
    } else if (month == 0) {
        month = 12;
        --year;
    }
    if (year > gEndYear) {
        year = gEndYear;
        month = 12;
    } else if (year < gStartYear) {
        year = gStartYear;
        month = 1;
    }
    writeShownMonth(year, month);
    showFirstOfShownMonth();
    SetForeColor(arrow, PaletteColor(15));
}

void Form1::Label21_Click(int index)
{
    const UserInputHold hold;
    QLabel* arrow = Label21[index];
    SetForeColor(arrow, PaletteColor(11));
    DoEvents(WaitMode::HoldUserInput);
    // Only the year changes; the month is kept.
    int year = shownYear() + (index == 1 ? 1 : -1);
    writeShownMonth(year, shownMonth());
    SaveDiaryEntry();
    // The upper bound max(gStartYear, gEndYear) keeps std::clamp's low bound at or below its high.
    // Example: period 2020..2030, shown 2030 up gives 2031, clamped to 2030.
    year = std::clamp(year, gStartYear, std::max(gStartYear, gEndYear));
    writeShownMonth(year, shownMonth());
    showFirstOfShownMonth();
    WaitSeconds(0.1, WaitMode::HoldUserInput);
    SetForeColor(arrow, PaletteColor(15));
}

void Form1::Command1_Click(int index)
{
    const UserInputHold hold;
    QPushButton* button = Command1[index];
    // The face colour is kept so the highlight can be undone after the wait.
    const QColor face = button->palette().color(QPalette::Button);
    SetBackColor(button, PaletteColor(11));
    DoEvents(WaitMode::HoldUserInput);
    const QDate today = Now().date();
    // addMonths(1) keeps the day valid, so from 31 January the target falls in February; only its
    // year and month are used.
    const QDate target = index == 1 ? today : today.addMonths(1);
    Shape4->setVisible(index == 1);
    SaveDiaryEntry();
    writeShownMonth(target.year(), target.month());
    FillCalendarMonth(target.year(), target.month());
    WaitSeconds(0.2, WaitMode::HoldUserInput);
    SetBackColor(button, face);
}

void Form1::Command1_MouseMove(int index)
{
    ShowMouseHelp(index == 1 ? QStringLiteral("暦を今月表示にします。") : QStringLiteral("暦を来月表示にします。"));
}

void Form1::Label21_MouseMove()
{
    ShowMouseHelp(QStringLiteral("クリックで　") + QString::number(SettingYear(SettingRow::PeriodStart)) + QStringLiteral("年～") +
                  QString::number(SettingYear(SettingRow::PeriodEnd)) + QStringLiteral("年の範囲で年度が替わります。"));
}

void Form1::Label22_MouseMove() { ShowMouseHelp(QStringLiteral("クリックで 1月～12月の範囲で替わります。")); }
