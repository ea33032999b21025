/*
 * Tests drive the user-settings window as a user would: clicking, double-clicking and typing into
 * the grid's value column, clicking its buttons, and then checking both the grid and the settings
 * file. Each test starts from a fresh first-run load with the window shown and the change counter
 * at zero. Message boxes, colour dialogs and waits are test doubles whose answers are queued
 * before the action that consumes them. The file is read as one 40-byte record per row: 20 bytes
 * of stored value, then 20 of default.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/Form70.h"
#include "core/Messages.h"
#include "core/SettingsTable.h"
#include "core/SettingsWindow.h"
#include "core/SharedState.h"
#include "diary/Form2.h"
#include "maintenance/Form3.h"
#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "platform/Twips.h"
#include "tests/support/PointerInput.h"
#include "tests/support/TestDoubles.h"

namespace {

// Colours are packed with the lowest byte first and the third byte times 65536, so 255 + 255*256 +
// 225*65536 = 14811135 and kWhite = 16777215.
const int kLightYellow = 255 + 255 * 256 + 225 * 65536;
const int kWhite = 255 + 255 * 256 + 255 * 65536;

// Builds one 20-byte half of a file record: the Cp932 bytes cut to 20, then padded with spaces, so
// "15" becomes 2 bytes plus 18 spaces.
QByteArray field(const QString& text)
{
    QByteArray b = Cp932Encode(text).left(20);
    return b + QByteArray(20 - b.size(), ' ');
}

class SettingsWindowTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // The save writes under DataCabinet, so the folder must exist before any test saves.
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        // The reload after a save reads the holiday list; an empty one will do here.
        WriteFileBytes(path(QStringLiteral("DataCabinet/日本の記念日.csv")), {});
        // Fixing the run date makes the first-run period 2024/01/01 .. 2034/12/31 in every test.
        gRunToday = QDate(2024, 5, 15);
        LoadSettingsGrid();  // the first run: 2024/01/01 .. 2034/12/31
        // Row 9's loaded value becomes the period start that later period changes are compared
        // against.
        gPeriodStart = gSettingValues[9];
        // The window is made large enough that every row used below has a visible cell to click.
        form70().resize(1400, 900);
        ShowUserSettingsWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form70()));
        // Showing the window may count changes, so the counter is cleared after it and each test
        // counts only its own edits.
        gSettingsChangeCount = 0;
    }
    Form70& window() { return form70(); }
    FlexGrid& grid() { return *form70().VSFlexGrid1; }
    QString settingsFile() { return path(QStringLiteral("DataCabinet/ユーザー設定.dat")); }
    // Row r's stored value is at byte (r - 1) * 40 of the file, so row 9 starts at byte 320.
    QByteArray storedValue(int row) { return ReadFileBytes(settingsFile()).mid((row - 1) * 40, 20); }

    // Cell geometry is in twips, so the cell's centre is computed in twips and only then converted
    // to pixels in grid coordinates.
    QPoint centre(int row, int col)
    {
        return {TwipsToPx(grid().cellLeft(col) + grid().colWidth(col) / 2),
                TwipsToPx(grid().cellTop(row) + grid().rowHeight(row) / 2)};
    }
    // An open editor or other child covering the point must receive the event itself; with none
    // there, the grid does.
    QWidget* partAt(QPoint p)
    {
        QWidget* w = grid().childAt(p);
        return w ? w : &grid();
    }
    void click(int row, int col, Qt::KeyboardModifiers mods = {})
    {
        const QPoint p = centre(row, col);
        QWidget* w = partAt(p);
        QTest::mouseClick(w, Qt::LeftButton, mods, w->mapFrom(&grid(), p));
        QApplication::processEvents();
    }
    // The open editor of the grid (closed ones wait for deletion).
    template <class Editor>
    Editor* openEditor()
    {
        Editor* found = nullptr;
        for (Editor* e : grid().findChildren<Editor*>())
            if (e->isVisible() && !qobject_cast<QComboBox*>(e->parentWidget())) found = e;
        return found;
    }
    // The user double-clicks the cell and types `text` over its value, then Enter.
    void typeInto(int row, int col, const QString& text)
    {
        // An assertion failure inside startTyping only returns from that helper, so the Return
        // below then goes to a null editor.
        startTyping(row, col, text);
        QTest::keyClick(openEditor<QLineEdit>(), Qt::Key_Return);
        QApplication::processEvents();
    }
    void startTyping(int row, int col, const QString& text)
    {
        // The single click selects the cell first; the double-click that follows opens its editor.
        click(row, col);
        const QPoint p = centre(row, col);
        QWidget* w = partAt(p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, w->mapFrom(&grid(), p));
        QApplication::processEvents();
        auto* editor = openEditor<QLineEdit>();
        ASSERT_NE(editor, nullptr) << "no editor on " << row << "," << col;
        // Selecting all makes the typed text replace the cell's value rather than be inserted into
        // it.
        editor->selectAll();
        // The whole string goes in as one key press with key code 0, so full-width and Japanese
        // text arrive as typed, without an input method.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &key);
    }
    QString shown(int row) { return grid().text(row, kColShown); }
    QString stored(int row) { return grid().text(row, kColStored); }
    void expectBox(size_t index, std::initializer_list<QString> lines, int style)
    {
        ASSERT_GT(boxes->shown().size(), index);
        // The box text is compared with the lines joined by ComposeMessage, so both the wording
        // and the line order must match.
        EXPECT_EQ(boxes->shown()[index].text, ComposeMessage(lines));
        EXPECT_EQ(boxes->shown()[index].style, style);
    }
};

TEST_F(SettingsWindowTest, TypedValuesAreStoredAndShownByKind)
{
    struct Case { int row; QString typed; QString value; };
    const Case cases[] = {
        {1, QStringLiteral("１２"), QStringLiteral("12")},
        {2, QStringLiteral("abc"), QStringLiteral("0")},
        {16, QStringLiteral("10.5pt"), QStringLiteral("10.5")},
        {17, QStringLiteral("１９９０/７/７"), QStringLiteral("1990/07/07")},
        {17, QStringLiteral("1985年12月3日"), QStringLiteral("1985/12/03")},
        {17, QStringLiteral("いつか"), QStringLiteral("いつか")},
    };
    int edits = 0;
    for (const Case& c : cases) {
        typeInto(c.row, kColShown, c.typed);
        ++edits;
        EXPECT_EQ(stored(c.row), c.value) << c.typed.toStdString();
        EXPECT_EQ(shown(c.row), c.value) << c.typed.toStdString();
    }
    // Each committed edit adds exactly one to the counter, even when a row is typed into twice.
    EXPECT_EQ(gSettingsChangeCount, edits);
}

// The window goes while a cell is typed into: its editor closes only as the
// window's base part is destroyed, and nothing of the window may run then.
TEST_F(SettingsWindowTest, WindowDestroyedWhileACellIsTypedIntoRunsNoneOfItsHandlers)
{
    startTyping(1, kColShown, QStringLiteral("12"));
    auto* editor = openEditor<QLineEdit>();
    ASSERT_NE(editor, nullptr);
    // Focus is given to the editor so that its focus loss during destruction is what would try to
    // commit the edit.
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus()) << "the editor must lose its focus with the window";
    DestroyAllWindows();
    // No commit and no message box means that no settings handler ran while the window was torn
    // down.
    EXPECT_EQ(gSettingsChangeCount, 0);
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(SettingsWindowTest, TypingOverAColourOnlyChangesItsShownText)
{
    dialogs->colours.push_back(std::nullopt);  // the click that starts the edit opens the dialog
    dialogs->colours.push_back(std::nullopt);
    // Typing "123" over row 3 replaces only its text; the stored colour number stays at 255.
    typeInto(3, kColShown, QStringLiteral("123"));
    EXPECT_EQ(shown(3), QStringLiteral("123"));
    EXPECT_EQ(stored(3), QStringLiteral("255"));
    EXPECT_EQ(gSettingsChangeCount, 1);
}

TEST_F(SettingsWindowTest, PeriodStartSetsTheFirstOfItsYearAndTheEndTenYearsLater)
{
    struct Case { QString typed; bool accepted; QString start; QString end; };
    const Case cases[] = {
        {QStringLiteral("2031/5/20"), true, QStringLiteral("2031/01/01"), QStringLiteral("2041/12/31")},
        {QStringLiteral("２０２０/２/２９"), true, QStringLiteral("2020/01/01"), QStringLiteral("2030/12/31")},
        {QStringLiteral("abc"), false, QStringLiteral("2020/01/01"), QStringLiteral("2030/12/31")},
        {QStringLiteral("2023/2/29"), false, QStringLiteral("2020/01/01"), QStringLiteral("2030/12/31")},
        // The calendar tables reach a year past the end: it must stay a four-digit year.
        {QStringLiteral("9988/6/1"), true, QStringLiteral("9988/01/01"), QStringLiteral("9998/12/31")},
        {QStringLiteral("9995/6/1"), false, QStringLiteral("9988/01/01"), QStringLiteral("9998/12/31")},
        {QStringLiteral("0001/1/1"), false, QStringLiteral("9988/01/01"), QStringLiteral("9998/12/31")},
        // A two-digit year is one of 1930..2029.
        {QStringLiteral("25/4/1"), true, QStringLiteral("2025/01/01"), QStringLiteral("2035/12/31")},
        // The row asks for a year and month: that is enough.
        {QStringLiteral("2031/5"), true, QStringLiteral("2031/01/01"), QStringLiteral("2041/12/31")},
        {QStringLiteral("２０２７年４月"), true, QStringLiteral("2027/01/01"), QStringLiteral("2037/12/31")},
        {QStringLiteral("2028-12"), true, QStringLiteral("2028/01/01"), QStringLiteral("2038/12/31")},
        {QStringLiteral("2029/13"), false, QStringLiteral("2028/01/01"), QStringLiteral("2038/12/31")},
        {QStringLiteral("2029"), false, QStringLiteral("2028/01/01"), QStringLiteral("2038/12/31")},
    };
    for (const Case& c : cases) {
        const std::string what = c.typed.toStdString();
        typeInto(9, kColShown, c.typed);
        EXPECT_EQ(stored(9), c.start) << what;
        EXPECT_EQ(stored(10), c.end) << what;
        EXPECT_EQ(shown(10), c.end) << what;
        if (c.accepted) {
            // An accepted start is shown in its normalised form on the light-yellow background.
            EXPECT_EQ(shown(9), c.start) << what;
            EXPECT_EQ(grid().cellBackColor(9, kColShown), kLightYellow) << what;
        } else {
            // A rejected entry keeps the typed text on screen, with a background from palette
            // entry 12, while the stored values do not change.
            EXPECT_EQ(shown(9), c.typed) << what;
            EXPECT_EQ(grid().cellBackColor(9, kColShown), NumberFromColor(PaletteColor(12))) << what;
        }
    }
}

TEST_F(SettingsWindowTest, CellEditorShowsTheCellsColours)
{
    click(1, kColShown);
    const QPoint p = centre(1, kColShown);
    QWidget* w = partAt(p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, w->mapFrom(&grid(), p));
    QApplication::processEvents();
    auto* editor = openEditor<QLineEdit>();
    ASSERT_NE(editor, nullptr);
    // The pixel is sampled near the right edge, away from the text, so it shows the editor's
    // background rather than the glyphs.
    const QColor back = ColourOnScreen(editor, QPoint(editor->width() - 4, editor->height() / 2));
    EXPECT_EQ(back, QColor(255, 255, 255)) << back.name().toStdString();
    EXPECT_EQ(editor->palette().color(QPalette::Text), QColor(0, 0, 0));
}

TEST_F(SettingsWindowTest, OnlyValueCellsOtherThanTheEndDateCanBeEdited)
{
    struct Case { int row; int col; bool editable; };
    const Case cases[] = {{1, 4, true}, {9, 4, true}, {17, 4, true}, {13, 4, true},
                          {10, 4, false}, {1, 3, false}, {9, 5, false}, {17, 1, false}};
    for (const Case& c : cases) {
        click(c.row, c.col);
        // Editability is read from the grid after each click, so it follows the current cell.
        EXPECT_EQ(grid().isEditable(), c.editable) << c.row << "," << c.col;
    }
    // Arrow keys reach the end date without an editor either.
    click(9, kColShown);
    // Reaching row 10 by keyboard instead of by click must also leave it read-only.
    QTest::keyClick(partAt(centre(9, kColShown)), Qt::Key_Down);
    ASSERT_EQ(grid().currentRow(), 10);
    EXPECT_FALSE(grid().isEditable());
    // The header row is fixed: a double-click there opens nothing.
    const QPoint header = centre(0, kColShown);
    QTest::mouseDClick(partAt(header), Qt::LeftButton, {}, partAt(header)->mapFrom(&grid(), header));
    EXPECT_EQ(openEditor<QLineEdit>(), nullptr);
    // The header text stays unchanged, so a header double-click neither edits the cell nor
    // replaces its text.
    EXPECT_EQ(grid().text(0, kColShown), QStringLiteral("設定値"));
}

TEST_F(SettingsWindowTest, ColourDialogSetsTheValueCellsTextOrBackground)
{
    // Each dialog opening takes the next queued answer: the first click gets 0x123456, the second
    // 0x654321.
    dialogs->colours = {0x123456, 0x654321};
    click(4, kColShown);
    // Row 4 takes its colour as text colour and shows the word 文字色, while row 14 takes its colour
    // as background, and each stores the colour's number.
    EXPECT_EQ(grid().cellForeColor(4, kColShown), 0x123456);
    EXPECT_EQ(stored(4), QString::number(0x123456));
    EXPECT_EQ(shown(4), QStringLiteral("文字色"));
    click(14, kColShown);
    EXPECT_EQ(grid().cellBackColor(14, kColShown), 0x654321);
    EXPECT_EQ(stored(14), QString::number(0x654321));
    // A chosen colour counts as an edit, so that leaving offers to save it.
    EXPECT_EQ(gSettingsChangeCount, 2);
    // An empty notice shows that neither dialog was cancelled.
    EXPECT_TRUE(window().コメント表示->text().isEmpty());
    // Only a plain click on the value cell opens the dialog (a dialog without
    // an answer queued would cancel and blink the notice).
    click(4, kColItem);
    EXPECT_TRUE(window().コメント表示->text().isEmpty());
}

TEST_F(SettingsWindowTest, CancelledColourDialogBlinksTheNoticeAndChangesNothing)
{
    dialogs->colours = {std::nullopt};
    click(6, kColShown);
    // A cancelled dialog writes this notice, blinks it and leaves it hidden.
    EXPECT_EQ(window().コメント表示->text(), QStringLiteral("[キャンセル] ボタンが選択されました。"));
    EXPECT_FALSE(window().コメント表示->isVisibleTo(&window()));
    // Six waits of 200 ms each: three showings and three hidings.
    EXPECT_EQ(waits->waitedMs(), 6 * 200);  // three times shown and hidden
    // The stored value and the background keep their earlier value, and nothing is counted.
    EXPECT_EQ(stored(6), QStringLiteral("13093375"));
    EXPECT_EQ(grid().cellBackColor(6, kColShown), 13093375);
    EXPECT_EQ(gSettingsChangeCount, 0);
}

TEST_F(SettingsWindowTest, LanguageIsChosenFromItsDropDown)
{
    // Only row 11's value cell opens a drop-down; it offers exactly two languages.
    click(11, kColShown);
    auto* combo = openEditor<QComboBox>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("英語"));
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // choice would emit it.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(shown(11), QStringLiteral("英語"));
    // Picking the second item (index 1) stores "2"; the default "1" is shown as 日本語 in the reset
    // test.
    EXPECT_EQ(stored(11), QStringLiteral("2"));

    // Other typed text leaves the stored language alone.
    click(1, kColShown);
    click(11, kColShown);
    combo = openEditor<QComboBox>();
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->selectAll();
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ドイツ語"));
    QApplication::sendEvent(combo->lineEdit(), &key);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(stored(11), QStringLiteral("2"));
    // Typed text that names no listed language is still counted as an edit, although the stored
    // "2" remains.
    EXPECT_EQ(gSettingsChangeCount, 2);
    // No other row has a list.
    click(1, kColShown);
    // Once row 1 is current, the value column has no list at all.
    EXPECT_TRUE(grid().colComboList(kColShown).isEmpty());
}

TEST_F(SettingsWindowTest, ShiftClickResetsOneRowToItsDefault)
{
    struct Case { int row; int col; QString storedBefore; QString value; QString shownAfter; };
    const Case cases[] = {
        {1, 4, QStringLiteral("30"), QStringLiteral("15"), QStringLiteral("15")},
        {11, 2, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("日本語")},
        {17, 1, QStringLiteral("1990/07/07"), QString(), QString()},
        {3, 5, QStringLiteral("65280"), QStringLiteral("255"), QStringLiteral("文字色")},
        {6, 4, QStringLiteral("0"), QStringLiteral("13093375"), QString()},
    };
    int resets = 0;
    for (const Case& c : cases) {
        // Each case first seeds a non-default stored value and redraws the row so that the reset
        // makes a visible change.
        grid().setText(c.row, kColStored, c.storedBefore);
        RenderSettingValue(c.row);
        // Each reset asks first, so a Yes is queued before every Shift+click.
        boxes->answer(Msg::Yes);
        click(c.row, c.col, Qt::ShiftModifier);
        ++resets;
        EXPECT_EQ(stored(c.row), c.value) << c.row;
        EXPECT_EQ(shown(c.row), c.shownAfter) << c.row;
    }
    // Only the first question is checked; every reset asks with the same text.
    expectBox(0, {QStringLiteral("現在選択されている項目をデフォルトに戻します。"),
                  QStringLiteral("終了後は保存ボタンをクリックして下さい。"), QStringLiteral("実行しますか?")},
              Msg::YesNo | Msg::Question);
    EXPECT_EQ(grid().cellForeColor(3, kColShown), 255);
    EXPECT_EQ(grid().cellBackColor(6, kColShown), 13093375);
    EXPECT_EQ(gSettingsChangeCount, resets);
    EXPECT_TRUE(window().コメント表示->text().isEmpty()) << "a Shift+click opens no colour dialog";

    // No leaves the row as it is.
    grid().setText(1, kColStored, QStringLiteral("30"));
    // With No, neither the stored value nor the counter may change.
    boxes->answer(Msg::No);
    click(1, 1, Qt::ShiftModifier);
    EXPECT_EQ(stored(1), QStringLiteral("30"));
    EXPECT_EQ(gSettingsChangeCount, resets);
}

TEST_F(SettingsWindowTest, ResettingThePeriodKeepsTheEndTenYearsAfterTheStart)
{
    // Typing the start moves the end to 2041/12/31, and the end-only reset below must keep it
    // there.
    typeInto(9, kColShown, QStringLiteral("2031/1/1"));
    // Resetting the end alone follows the stored start.
    boxes->answer(Msg::Yes);
    // The end's reset ignores the end's own default and uses the stored start's year plus ten.
    click(10, 2, Qt::ShiftModifier);
    EXPECT_EQ(stored(10), QStringLiteral("2041/12/31"));
    EXPECT_EQ(shown(10), QStringLiteral("2041/12/31"));
    // Resetting the start brings back both.
    boxes->answer(Msg::Yes);
    // Resetting the start restores 2024/01/01 and brings the end back to 2034/12/31 with it.
    click(9, 3, Qt::ShiftModifier);
    EXPECT_EQ(stored(9), QStringLiteral("2024/01/01"));
    EXPECT_EQ(shown(9), QStringLiteral("2024/01/01"));
    EXPECT_EQ(stored(10), QStringLiteral("2034/12/31"));
    EXPECT_EQ(shown(10), QStringLiteral("2034/12/31"));
    // A reset start is shown on the white background, not on the light yellow of a typed one.
    EXPECT_EQ(grid().cellBackColor(9, kColShown), kWhite);
}

TEST_F(SettingsWindowTest, ResetOfAllRowsShowsAndSavesTheDefaults)
{
    typeInto(1, kColShown, QStringLiteral("30"));
    typeInto(9, kColShown, QStringLiteral("2031/1/1"));
    // Two answers are queued: Yes for the question and OK for the notice that follows.
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    window().Command1_Click();
    expectBox(0, {QStringLiteral("全項目を初期設定に戻します。"), QStringLiteral("設定後　保存ボタンをクリックしてください。"),
                  QStringLiteral("実行しますか?")},
              Msg::YesNo | Msg::Question);
    expectBox(1, {QStringLiteral("全項目を初期設定に戻しました。"), QStringLiteral("保存ボタンをクリックすると確定します。")},
              Msg::OKOnly | Msg::Information);
    // Every one of the 17 rows takes its default column's value as its stored value.
    for (int r = 1; r <= 17; ++r) EXPECT_EQ(stored(r), grid().text(r, kColDefault)) << r;
    // What the window shows is what the save writes.
    EXPECT_EQ(shown(1), QStringLiteral("15"));
    EXPECT_EQ(shown(9), QStringLiteral("2024/01/01"));
    EXPECT_EQ(shown(10), QStringLiteral("2034/12/31"));
    EXPECT_GT(gSettingsChangeCount, 0);

    // The save asks its own question; Yes writes the file and clears the counter.
    boxes->answer(Msg::Yes);
    window().Command4_Click();
    EXPECT_EQ(storedValue(1), field(QStringLiteral("15")));
    EXPECT_EQ(storedValue(9), field(QStringLiteral("2024/01/01")));
    EXPECT_EQ(gSettingsChangeCount, 0);
}

TEST_F(SettingsWindowTest, SaveButtonKeepsTheCountWhenTheUserDeclines)
{
    typeInto(13, kColShown, QStringLiteral("20"));
    // With No the counter keeps its value, since the edit is still unsaved, and the file keeps its
    // earlier record.
    boxes->answer(Msg::No);
    window().Command4_Click();
    EXPECT_EQ(gSettingsChangeCount, 1);
    EXPECT_EQ(storedValue(13), field(QStringLiteral("14")));

    boxes->answer(Msg::Yes);
    window().Command4_Click();
    EXPECT_EQ(gSettingsChangeCount, 0);
    EXPECT_EQ(storedValue(13), field(QStringLiteral("20")));
    // A saved value also reaches the shared settings array that the rest of the program reads.
    EXPECT_EQ(gSettingValues[13], QStringLiteral("20"));
}

TEST_F(SettingsWindowTest, SaveWritesEveryRowAndTheTypedBirthdayIntoRecord17)
{
    typeInto(17, kColShown, QStringLiteral("1990/7/7"));
    // Every other row gets a value of its own, so that a row left out shows.
    const char* values[17] = {"16", "10", "1", "2", "3", "4", "5", "6", "2025/01/01", "2035/12/31",
                              "2", "7", "15", "8", "9", "12", nullptr};
    for (int r = 1; r <= 16; ++r) grid().setText(r, kColStored, QString::fromUtf8(values[r - 1]));
    QByteArray expected;
    // The expected file is 17 records of stored and default values, 40 bytes each, 680 bytes in
    // all.
    for (int r = 1; r <= 17; ++r) expected += field(stored(r)) + field(grid().text(r, kColDefault));
    boxes->answer(Msg::Yes);
    window().Command4_Click();
    // The typed 1990/7/7 is saved in its normalised form.
    EXPECT_EQ(storedValue(17), field(QStringLiteral("1990/07/07")));
    EXPECT_EQ(ReadFileBytes(settingsFile()), expected);
}

TEST_F(SettingsWindowTest, ReloadDropsUnsavedEditsAndHidesTheColumnsShownForAll)
{
    typeInto(1, kColShown, QStringLiteral("30"));
    // This button unhides every column, so the reload below must hide the two working columns
    // again.
    window().Command5_Click();
    for (int c = 0; c < grid().cols(); ++c) EXPECT_FALSE(grid().isColHidden(c)) << c;
    // The reload reads the file again, so the unsaved 30 goes back to 15 and the counter returns
    // to zero.
    window().Command2_Click();
    EXPECT_EQ(stored(1), QStringLiteral("15"));
    EXPECT_EQ(shown(1), QStringLiteral("15"));
    EXPECT_EQ(gSettingsChangeCount, 0);
    EXPECT_TRUE(grid().isColHidden(kColStored));
    EXPECT_TRUE(grid().isColHidden(kColDefault));
}

TEST_F(SettingsWindowTest, BackButtonAsksOnlyAboutUnsavedEdits)
{
    // Nothing changed: no question.
    window().Command3_Click();
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_FALSE(IsWindowShown(window()));
    EXPECT_FALSE(IsWindowShown(form2()));
    EXPECT_TRUE(IsWindowShown(form3()));

    // A changed colour is asked about; No leaves the file alone.
    ShowUserSettingsWindow();
    dialogs->colours = {0x00ff00};
    // A colour chosen in the dialog counts as a change, so going back then asks whether to save.
    click(5, kColShown);
    boxes->answer(Msg::No);
    window().Command3_Click();
    expectBox(0, {QStringLiteral("データは修正されています。"), QStringLiteral("保存を実行しますか?")},
              Msg::YesNo | Msg::Question);
    // The counter is cleared even on No, yet the file still has 0 for row 5.
    EXPECT_EQ(gSettingsChangeCount, 0);
    EXPECT_EQ(storedValue(5), field(QStringLiteral("0")));

    // Yes saves (with the save's own question) and tells so.
    ShowUserSettingsWindow();
    typeInto(2, kColShown, QStringLiteral("8"));
    // The queued answers are consumed in order: the back button's question, the save's question,
    // then the OK for the confirmation.
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    window().Command3_Click();
    // Four boxes in all; the last one confirms the save.
    ASSERT_EQ(boxes->shown().size(), 4u);
    expectBox(3, {QStringLiteral("ユーザー設定のデータを保存しました。")}, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(storedValue(2), field(QStringLiteral("8")));
    // The colour chosen earlier but declined is written now as well, since the grid still holds
    // it.
    EXPECT_EQ(storedValue(5), field(QString::number(0x00ff00)));
    EXPECT_TRUE(IsWindowShown(form3()));
    EXPECT_FALSE(IsWindowShown(window()));
}

TEST_F(SettingsWindowTest, ButtonsExplainThemselvesUnderThePointer)
{
    struct Case { QPushButton* button; QString help; };
    const Case cases[] = {
        {window().Command1, QStringLiteral("全項目を初期値に戻します。　保存ボタンで確定します。　"
                                           "個別行を初期化するにはShiftを押しながら設定値セルをクリックして下さい。")},
        {window().Command2, QStringLiteral("ユーザー設定を読み込みます。　")},
        {window().Command3, QStringLiteral("日記画面に戻ります。")},
        {window().Command4, QStringLiteral("入力したデータを保存したあと再読込してデータを反映させます。")},
    };
    for (const Case& c : cases) {
        const QPoint p = c.button->rect().center();
        // The move event is sent straight to the button, without moving the real pointer.
        QMouseEvent move(QEvent::MouseMove, p, c.button->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(c.button, &move);
        // Each button's help text appears in the main form's status label.
        EXPECT_EQ(mdiForm1().Label1->text(), c.help);
    }
}

TEST_F(SettingsWindowTest, ResizeFitsTheGridAndIgnoresATooSmallWindow)
{
    Form70& w = window();
    w.resize(1000, 700);
    QApplication::processEvents();
    // Expected sizes are in twips: 15000 - 600 - 1300 = 13100 wide and 10500 - 900 - 700 = 8900
    // high.
    EXPECT_NEAR(grid().width(), TwipsToPx(15000 - 2 * 300 - 1300), 1);
    EXPECT_NEAR(grid().height(), TwipsToPx(10500 - 900 - 700), 1);
    // A window too small for the layout is ignored, so the grid keeps the size it had.
    w.resize(60, 50);
    QApplication::processEvents();
    EXPECT_NEAR(grid().width(), TwipsToPx(15000 - 2 * 300 - 1300), 1);
    EXPECT_NEAR(grid().height(), TwipsToPx(10500 - 900 - 700), 1);
}

}  // namespace
