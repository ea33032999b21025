/*
 * Runs the user settings window, whose grid shows each setting's value in column 4, keeps the
 * value a save writes in column 6 and the default in column 7. Edits, colour picks and resets
 * change column 6, redraw column 4, and each add one to gSettingsChangeCount, which leaving the
 * window checks before it offers to save. The display period's end row cannot be edited: it is
 * worked out again from the start row directly above it whenever that start changes. Row 0 holds
 * the headers, so the handlers act only on rows 1 and up, and the all-rows routines cover rows 1
 * to 17.
 */
#include "core/SettingsWindow.h"

#include "core/AppWindows.h"
#include "core/Form70.h"
#include "core/Messages.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "core/ShellRequests.h"
#include "core/TextRoutines.h"
#include "platform/Controls.h"
#include "platform/DateText.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

// The calendar tables reach one year before the start and one after the end.
constexpr int kFirstStartYear = 1 + 1;
// 9988 is the last start year: its period ends in 9998, and the year after that, 9999, still has
// four digits. The first start year is 2, so the year before it is 1.
constexpr int kLastStartYear = 9999 - 11;

// The background given to a start cell whose typed value was accepted.
const int kAcceptedStartColour = 255 + 255 * 256 + 225 * 65536;

// Every helper below works on this one window's grid.
FlexGrid& grid() { return *form70().VSFlexGrid1; }

SettingKind kindOf(int row)
{
    return SettingKindOf(grid().text(row, kColHint), grid().text(row, kColElement));
}

bool isItem(int row, const char* item) { return grid().text(row, kColItem) == QString::fromUtf8(item); }

// The search begins at row 0, so the header row is compared too. It returns -1 when no row is the
// end date; then every value row stays editable, and Command1_Click skips working out the end.
int endDateRow()
{
    for (int r = 0; r < grid().rows(); ++r)
        if (isItem(r, "終了年月日")) return r;
    return -1;
}

// Column 4 then shows exactly the text that column 6 will be saved with.
void storeAndShow(int row, const QString& value)
{
    grid().setText(row, kColStored, value);
    grid().setText(row, kColShown, value);
}

void paintValueCell(int row, int colour) { grid().setCellBackColor({row, kColShown}, colour); }

// The end of the period follows the stored start in the row above; a start
// that is no date leaves the end at its default.
void setEndFromStart(int endRow)
{
    // This assumes the start row sits directly above endRow. Example: a stored start of 1 January
    // 2020 gives an end of 31 December 2030.
    if (const auto start = PeriodStartFromText(grid().text(endRow - 1, kColStored)))
        storeAndShow(endRow, PeriodEndText(start->year()));
    else
        storeAndShow(endRow, SettingDateText(grid().text(endRow, kColDefault)));
}

// Only the two list entries change the stored code, to 1 or 2. Any other text leaves column 6 as
// it was, while column 4 keeps what was typed.
void applyLanguage(int row, const QString& typed)
{
    if (typed == QStringLiteral("日本語")) grid().setText(row, kColStored, QStringLiteral("1"));
    if (typed == QStringLiteral("英語")) grid().setText(row, kColStored, QStringLiteral("2"));
}

void applyPeriodStart(int row, const QString& typed)
{
    // Full-width input is made half-width first. An accepted 2020/05 is stored as 1 January 2020,
    // and the end row below becomes 31 December 2030.
    const auto start = PeriodStartFromText(ConvertToHalfWidthUpper(typed));
    if (!start) {
        // Refused by colour only: the stored pair stays the last valid one.
        paintValueCell(row, NumberFromColor(PaletteColor(12)));
        return;
    }
    paintValueCell(row, kAcceptedStartColour);
    storeAndShow(row, DateText(*start));
    setEndFromStart(row + 1);
}

QString languageListFor(int row)
{
    // The language choices are offered only on the 日本語/英語 row; every other row gets an empty list.
    return isItem(row, "日本語/英語") ? QStringLiteral("|日本語|英語|") : QString();
}

bool isColourRow(int row)
{
    const QString element = grid().text(row, kColElement);
    return element.contains(QStringLiteral("文字色")) || element.contains(QStringLiteral("背景色"));
}

void pickRowColour(int row)
{
    // The dialog starts at the stored number. Stored text with no leading number starts it at 0.
    int colour = static_cast<int>(LeadingNumber(grid().text(row, kColStored)));
    PickColorFromPalette(colour);
    // A cancel leaves the cell, column 6 and the change count untouched.
    if (colour == kColourCancelled) return;
    // A text colour row colours the value's characters; a background row colours its cell.
    if (grid().text(row, kColElement).contains(QStringLiteral("文字色")))
        grid().setCellForeColor({row, kColShown}, colour);
    else
        paintValueCell(row, colour);
    grid().setText(row, kColStored, QString::number(colour));
    // A chosen colour is an edit like a typed one: leaving must offer to save it.
    ++gSettingsChangeCount;
}

// Column 4 of every row drawn again from the stored values.
void renderAllRows()
{
    // Rows 1 to 17 are the settings rows of the table.
    for (int r = 1; r <= 17; ++r) RenderSettingValue(r);
}

void resetRow(int row)
{
    gMsgAnswer = MsgBox(ComposeMessage({QStringLiteral("現在選択されている項目をデフォルトに戻します。"),
                                        QStringLiteral("終了後は保存ボタンをクリックして下さい。"),
                                        QStringLiteral("実行しますか?")}),
                        Msg::YesNo | Msg::Question);
    // Only after a Yes is the row counted as changed and given its column 7 default.
    if (gMsgAnswer != Msg::Yes) return;
    ++gSettingsChangeCount;
    grid().setText(row, kColStored, grid().text(row, kColDefault));
    // A start row that is reset is repainted with palette colour 15, and the end below it is
    // worked out again. A reset end row takes its value from the start above rather than from its
    // own default.
    switch (kindOf(row)) {
    case SettingKind::PeriodStart:
        RenderSettingValue(row);
        paintValueCell(row, NumberFromColor(PaletteColor(15)));
        setEndFromStart(row + 1);
        break;
    case SettingKind::PeriodEnd: setEndFromStart(row); break;
    default: RenderSettingValue(row); break;
    }
}

void blinkNotice(const QString& text)
{
    QLabel* notice = form70().コメント表示;
    notice->setText(text);
    // Three flashes of 0.2 s shown and 0.2 s hidden, about 1.2 s in all, with user input held
    // meanwhile.
    for (int i = 0; i < 3; ++i) {
        notice->show();
        WaitSeconds(0.2, WaitMode::HoldUserInput);
        notice->hide();
        WaitSeconds(0.2, WaitMode::HoldUserInput);
    }
}

}  // namespace

std::optional<QDate> PeriodStartFromText(const QString& text)
{
    // The row asks for a year and month; a whole date will do as well.
    auto date = ParseDateText(text);
    // Only the year is kept, so any date in 2020 gives 1 January 2020. Years 1 and 9989 fall
    // outside kFirstStartYear..kLastStartYear and give nothing.
    if (!date) date = ParseYearMonthText(text);
    if (!date || date->year() < kFirstStartYear || date->year() > kLastStartYear) return std::nullopt;
    return QDate(date->year(), 1, 1);
}

QString PeriodEndText(int startYear)
{
    // Example: 2020 gives 31 December 2030, a period that spans 11 calendar years.
    return DateText(QDate(startYear + 10, 12, 31));
}

void ShowUserSettingsWindow()
{
    Form70& w = form70();
    // The grid is sized to the maximised window, and then the edit rules are applied to the
    // current cell.
    ShowWindowMaximised(w);
    w.Form_Resize();
    w.VSFlexGrid1_EnterCell();
}

void PickColorFromPalette(int& colour)
{
    // The dialog is owned by the settings window and starts at the given colour.
    const std::optional<int> chosen = services().dialogs->pickColour(&form70(), colour);
    if (!chosen) {
        blinkNotice(QStringLiteral("[キャンセル] ボタンが選択されました。"));
        colour = kColourCancelled;
        return;
    }
    colour = *chosen;
}

void AskToSaveUserSettings()
{
    // A count of zero or below means there are no unsaved edits, so nothing is asked. The saved
    // notice appears only when the save reports the settings written.
    if (gSettingsChangeCount <= 0) return;
    gMsgAnswer = MsgBox(ComposeMessage({QStringLiteral("データは修正されています。"),
                                        QStringLiteral("保存を実行しますか?")}),
                        Msg::YesNo | Msg::Question);
    if (gMsgAnswer == Msg::Yes && ユーザー設定保存())
        MsgBox(ComposeMessage({QStringLiteral("ユーザー設定のデータを保存しました。")}), Msg::OKOnly | Msg::Information);
}

void Form70::VSFlexGrid1_EnterCell()
{
    // Decided by the current cell, so that arrow keys cannot reach an
    // editor on the end date either.
    const int row = VSFlexGrid1->currentRow();
    const int col = VSFlexGrid1->currentCol();
    // Only column 4 can be edited, and only on value rows other than the end date; the row 0
    // headers never can.
    VSFlexGrid1->setEditable(col == kColShown && row >= 1 && row != endDateRow());
    VSFlexGrid1->setColComboList(kColShown, languageListFor(row));
}

void Form70::VSFlexGrid1_AfterEdit(int row, int col)
{
    // Edits in any other column are ignored and not counted.
    if (col != kColShown) return;
    ++gSettingsChangeCount;
    const QString typed = VSFlexGrid1->text(row, kColShown);
    switch (kindOf(row)) {
    // Number and birthday rows overwrite column 4 with their stored form. Example: a number row
    // typed as １２ab becomes 12AB once made half-width, and is held as 12.
    case SettingKind::Number: storeAndShow(row, SettingNumberText(ConvertToHalfWidthUpper(typed))); break;
    case SettingKind::Birthday: storeAndShow(row, SettingDateText(ConvertToHalfWidthUpper(typed))); break;
    default: break;
    }
    // The language and period start rows are matched by their item text, after the kind switch.
    if (isItem(row, "日本語/英語")) applyLanguage(row, typed);
    if (isItem(row, "開始年月日")) applyPeriodStart(row, typed);
}

void Form70::VSFlexGrid1_MouseDown(const MouseArgs& mouse)
{
    // The mouse cell is recorded in the shared state before any check, even for a click outside
    // the cells.
    gGridMouseRow = VSFlexGrid1->mouseRow();
    gGridMouseCol = VSFlexGrid1->mouseCol();
    if (gGridMouseRow < 0 || gGridMouseCol < 0) return;
    if (VSFlexGrid1->currentRow() < 0 || VSFlexGrid1->currentCol() < 0) return;
    const int row = gGridMouseRow, col = gGridMouseCol;
    // A left click with no modifier on a colour row's value opens the palette. A left click with
    // Shift alone resets the clicked row, in any column except 0.
    if (mouse.button == MouseButton::Left && mouse.shift == 0 && row >= 1 && col == kColShown && isColourRow(row))
        pickRowColour(row);
    VSFlexGrid1->setColComboList(kColShown, languageListFor(row));
    if (mouse.button == MouseButton::Left && mouse.shift == ShiftState::Shift && row >= 1 && col >= 1) resetRow(row);
}

void Form70::Command1_Click()
{
    gMsgAnswer = MsgBox(ComposeMessage({QStringLiteral("全項目を初期設定に戻します。"),
                                        QStringLiteral("設定後　保存ボタンをクリックしてください。"),
                                        QStringLiteral("実行しますか?")}),
                        Msg::YesNo | Msg::Question);
    if (gMsgAnswer != Msg::Yes) return;
    // Every settings row takes its default, and then the end row follows the default start.
    for (int r = 1; r <= 17; ++r) VSFlexGrid1->setText(r, kColStored, VSFlexGrid1->text(r, kColDefault));
    const int end = endDateRow();
    if (end > 0) setEndFromStart(end);
    // What the window shows is what a save will write.
    renderAllRows();
    ++gSettingsChangeCount;
    MsgBox(ComposeMessage({QStringLiteral("全項目を初期設定に戻しました。"),
                           QStringLiteral("保存ボタンをクリックすると確定します。")}),
           Msg::OKOnly | Msg::Information);
}

void Form70::Command2_Click()
{
    LoadSettingsGrid();
    // The reloaded grid is the saved state, so nothing counts as changed.
    gSettingsChangeCount = 0;
    Form_Resize();
    VSFlexGrid1_EnterCell();
}

void Form70::Command3_Click()
{
    AskToSaveUserSettings();
    // The count is cleared whatever the answer, so edits left unsaved are not offered again.
    gSettingsChangeCount = 0;
    HideWindow(form70());
    TheShell().settingsClosed();
}

void Form70::Command4_Click()
{
    // After a No the edits stay counted, so that leaving still offers to save them.
    if (ユーザー設定保存()) gSettingsChangeCount = 0;
}

void Form70::Command5_Click()
{
    // Every column is shown, hidden ones included.
    for (int c = 0; c < VSFlexGrid1->cols(); ++c) VSFlexGrid1->setColHidden(c, false);
}

void Form70::Command1_MouseMove()
{
    ShowMouseHelp(QStringLiteral("全項目を初期値に戻します。　保存ボタンで確定します。　"
                                 "個別行を初期化するにはShiftを押しながら設定値セルをクリックして下さい。"));
}

void Form70::Command2_MouseMove() { ShowMouseHelp(QStringLiteral("ユーザー設定を読み込みます。　")); }

void Form70::Command3_MouseMove() { ShowMouseHelp(QStringLiteral("日記画面に戻ります。")); }

void Form70::Command4_MouseMove()
{
    ShowMouseHelp(QStringLiteral("入力したデータを保存したあと再読込してデータを反映させます。"));
}

void Form70::Form_Resize()
{
    // A window too small for the grid leaves that size as it was.
    const int width = PxToTwips(this->width()) - 2 * PxToTwips(VSFlexGrid1->x()) - 1300;
    const int height = PxToTwips(this->height()) - PxToTwips(VSFlexGrid1->y()) - 700;
    if (width > 0) VSFlexGrid1->resize(TwipsToPx(width), VSFlexGrid1->height());
    if (height > 0) VSFlexGrid1->resize(VSFlexGrid1->width(), TwipsToPx(height));
}
