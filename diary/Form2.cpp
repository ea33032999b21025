/*
 * Runs the all-entries list window: a search frame with a keyword box, search and redisplay
 * buttons, a column-width reset button, a back button, the list grid and a notice box. Clicks that
 * change the list go through WhenEntrySearchIdle. An event filter turns Return and Escape in the
 * keyword box into the key codes 13 and 27. A Shift+left-click on a cell opens that day's entry,
 * with the date built from the column header and the row header. openAtRow and showEvent work
 * together to hold back the scroll to a row until the window is shown.
 */
#include "diary/Form2.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "core/ShellRequests.h"
#include "diary/EntryOverview.h"
#include "diary/EntrySearch.h"
#include "diary/Form1.h"
#include "diary/Form7.h"
#include "platform/Controls.h"
#include "platform/DateText.h"
#include "platform/Twips.h"

namespace {

const QColor kBackground(86, 63, 45);
const QColor kButtonColour(192, 192, 255);
constexpr int kGridLeft = 180;
constexpr int kGridTop = 720;

QPushButton* makeButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    SetBackColor(b, kButtonColour);
    return b;
}

void hoverHelp(QWidget* w, const QString& text)
{
    OnMouseMove(w, [text](const MouseArgs&) { ShowMouseHelp(text); });
}

}  // namespace

QString EntryListHoverText(double yTwips)
{
    const QString resize = QStringLiteral("  入力された日記の全データです。列幅,行高さは変更可能です。");
    const QString shiftClick = QStringLiteral("  入力された日記の全データです。Shift+クリックで大きい表示になります。");
    // Below 300 twips the position within each 500-twip stretch decides. At y 1230 the remainder
    // is 230, at most 250, so the Shift+click text is shown; at y 1400 it is 400, so the resizing
    // text is shown.
    if (yTwips < 300) return resize;
    // Halves go to the even neighbour, as the default rounding mode does.
    const long long remainder = static_cast<long long>(std::nearbyint(yTwips)) % 500;
    return remainder <= 250 ? shiftClick : resize;
}

Form2::Form2()
{
    setWindowTitle(QStringLiteral("全日記一覧"));
    SetBackColor(this, kBackground);
    setFont(QFont(QStringLiteral("Meiryo UI")));
    buildSearchFrame();
    Command1 = makeButton(QStringLiteral("列幅初期化"), this);
    PlaceTwips(Command1, 6840, 180, 1215, 435);
    // The reset button stays off until the user resizes a column.
    Command1->setEnabled(false);
    Command2 = makeButton(QStringLiteral("戻る"), this);
    PlaceTwips(Command2, 13560, 240, 855, 435);
    buildGrid();
    // Made after the grid, so it lies over it.
    コメント表示 = NewNoticeBox(this);
    PlaceTwips(コメント表示, 2580, 4080, 9315, 465);
    // Wired last, because the handlers use every control made above.
    connectHandlers();
}

void Form2::buildSearchFrame()
{
    Frame2 = new QFrame(this);
    PlaceTwips(Frame2, 180, 60, 6465, 615);
    SetBackColor(Frame2, kBackground);
    検索箱 = new QLineEdit(Frame2);
    PlaceTwips(検索箱, 120, 120, 3870, 375);
    SetBackColor(検索箱, QColor(255, 255, 192));
    全検索 = makeButton(QStringLiteral("検索"), Frame2);
    PlaceTwips(全検索, 4080, 120, 1095, 405);
    再表示2 = makeButton(QStringLiteral("再表示"), Frame2);
    PlaceTwips(再表示2, 5280, 120, 915, 405);
}

void Form2::buildGrid()
{
    VSFlexGrid1 = new FlexGrid(this);
    PlaceTwips(VSFlexGrid1, kGridLeft, kGridTop, 14280, 8535);
    FlexGrid& g = *VSFlexGrid1;
    g.setFont(QFont(QStringLiteral("Meiryo UI"), 9));
    // The one fixed row and one fixed column hold the headers that the Shift+click handler joins
    // into a date.
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setBackColor(NumberFromColor(palette().color(QPalette::Base)));
    g.setWordWrap(true);
    g.setGridColor(NumberFromColor(QColor(0, 0, 192)));
    g.setBackColorBkg(NumberFromColor(kBackground));
    g.setHighlightCurrent(false);
}

void Form2::connectHandlers()
{
    connect(全検索, &QPushButton::clicked, this, [this] { 全検索_Click(); });
    connect(再表示2, &QPushButton::clicked, this, [this] { 再表示2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Lets eventFilter see the keyword box's key presses.
    検索箱->installEventFilter(this);
    VSFlexGrid1->onAfterUserResize = [this](int row, int col) { VSFlexGrid1_AfterUserResize(row, col); };
    VSFlexGrid1->onMouseDown = [this](const MouseArgs& a) { VSFlexGrid1_MouseDown(a); };
    VSFlexGrid1->onMouseMove = [this](const MouseArgs& a) { VSFlexGrid1_MouseMove(a); };
    hoverHelp(Command1, QStringLiteral("列幅を初期値に戻します。"));
    hoverHelp(Command2, QStringLiteral("日記/暦のページに戻ります。"));
    hoverHelp(検索箱, QStringLiteral("検索するキーワードを入力してください。"));
    hoverHelp(再表示2, QStringLiteral("検索結果を破棄して全表示画面に戻ります。"));
    hoverHelp(全検索, QStringLiteral("入力したキーワードで検索を開始します。"));
    // Without tracking, mouseMoveEvent would only come while a button is held.
    setMouseTracking(true);
}

void Form2::mouseMoveEvent(QMouseEvent* event)
{
    // Moves that a control passed on are not over the background.
    if (!childAt(event->position().toPoint())) ShowMouseHelp(QString());
    QWidget::mouseMoveEvent(event);
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the keyword box are handled here; anything else goes to the base filter.
    if (watched != 検索箱 || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return and Enter both become 13, and Escape becomes 27; these are consumed, while every
    // other key reaches the box.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        検索箱_KeyPress(13);
        return true;
    }
    if (key == Qt::Key_Escape) {
        検索箱_KeyPress(27);
        return true;
    }
    return false;
}

void Form2::全検索_Click()
{
    // The search is handed over rather than called, so a click during a running search waits for
    // it.
    WhenEntrySearchIdle(SearchEntryList);
}

void Form2::検索箱_KeyPress(int keyAscii)
{
    // Return starts a search just as the "検索" button does.
    if (keyAscii == 13) WhenEntrySearchIdle(SearchEntryList);
    // The running search took its terms at its start.
    if (keyAscii == 27) 検索箱->clear();
}

void Form2::再表示2_Click()
{
    WhenEntrySearchIdle([this] {
        FlexGrid& g = *VSFlexGrid1;
        // Every row and column is unhidden, and the cells of rows 1..kEntryListLastRow and columns
        // 1..kEntryListYearCols are painted EntryListWhite.
        g.setAllRowsHidden(false);
        g.setAllColsHidden(false);
        g.setCellBackColor(CellRange(1, 1, kEntryListLastRow, kEntryListYearCols), EntryListWhite());
    });
}

void Form2::Command1_Click()
{
    WhenEntrySearchIdle([this] {
        FlexGrid& g = *VSFlexGrid1;
        // The grid is hidden while all widths change and then shown again. The header column gets
        // 900 twips and every other column gets kEntryListColWidth.
        g.hide();
        g.setAllColWidths(kEntryListColWidth);
        g.setColWidth(0, 900);
        g.show();
        Command1->setEnabled(false);
    });
}

void Form2::Command2_Click()
{
    WhenEntrySearchIdle([this] {
        // Hides the list, shows the diary page maximised and selects its diary tab.
        HideWindow(*this);
        ShowWindowMaximised(form1());
        gShell.selectMenuTab(PageTabDiary);
    });
}

void Form2::VSFlexGrid1_AfterUserResize(int row, int)
{
    // Only calls with row -1 turn the reset button on; any other row leaves it as it is.
    if (row == -1) Command1->setEnabled(true);
}

void Form2::VSFlexGrid1_MouseDown(const MouseArgs& args)
{
    // Only a left click with Shift alone goes further.
    if (args.button != MouseButton::Left || args.shift != ShiftState::Shift) return;
    const FlexGrid& g = *VSFlexGrid1;
    const int row = g.mouseRow(), col = g.mouseCol();
    // Clicks on the header row or header column, or outside the cells, open nothing.
    if (row < 1 || col < 1) return;
    const std::optional<QDate> date = ParseDateText(g.text(0, col) + g.text(row, 0));
    // A joined header text that ParseDateText rejects opens nothing.
    if (date) OpenEntryViewer(*date);
}

void Form2::VSFlexGrid1_MouseMove(const MouseArgs& args)
{
    // The pointer's y goes to EntryListHoverText as twips.
    ShowMouseHelp(EntryListHoverText(args.y));
}

void Form2::openAtRow(int row)
{
    openRow_ = row;
    // Scrolls at once as well; the stored row is used again by showEvent.
    VSFlexGrid1->setTopRow(row);
}

void Form2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The row is taken and reset to 0, so it is applied on one show only; 0 or less means no row
    // is waiting.
    const int row = std::exchange(openRow_, 0);
    // The zero-delay timer runs the scroll after the pending layout of the shown window.
    if (row > 0) QTimer::singleShot(0, this, [this, row] { VSFlexGrid1->setTopRow(row); });
}

void Form2::resizeEvent(QResizeEvent*)
{
    // The frame's quit button keeps its place at the frame's right edge.
    KeepFrameQuitButtonInPlace();
    // The grid fills the window less its margins. A window of 15000 by 10000 twips gives w = 15000
    // − 360 − 300 = 14340 and h = 10000 − 720 − 700 = 8580. If either is not positive, the grid
    // keeps its last place.
    const int w = PxToTwips(width()) - 2 * kGridLeft - 300;
    const int h = PxToTwips(height()) - kGridTop - 700;
    if (w > 0 && h > 0) PlaceTwips(VSFlexGrid1, kGridLeft, kGridTop, w, h);
}

Form2& form2() { return LoadedWindow<Form2>(WindowKind::Child); }
