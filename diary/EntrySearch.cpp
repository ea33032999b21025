#include "diary/EntrySearch.h"

#include <QLabel>
#include <QPointer>
#include <vector>

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "diary/EntryList.h"
#include "diary/Form2.h"
#include "platform/Cp932.h"

namespace {

constexpr int kProgressStep = 32;

bool gSearchRunning = false;
std::vector<std::function<void()>> gHeldActions;

// Marks the search as running; at its end runs what was held back, unless
// the window went away meanwhile.
class SearchRun {
public:
    explicit SearchRun(Form2& window) : window_(&window) { gSearchRunning = true; }
    ~SearchRun()
    {
        gSearchRunning = false;
        std::vector<std::function<void()>> held;
        held.swap(gHeldActions);
        if (!window_) return;
        for (const auto& action : held) WhenEntrySearchIdle(action);
    }
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;
    bool windowAlive() const { return !window_.isNull(); }

private:
    QPointer<Form2> window_;
};

void showNotice(QLabel* notice, const QString& text)
{
    notice->setText(text);
    notice->show();
    notice->raise();
}

bool cellHasTerm(const QString& text, const QStringList& terms)
{
    for (const QString& term : terms)
        if (text.contains(term, Qt::CaseSensitive)) return true;
    return false;
}

void searchRow(FlexGrid& grid, int row, const QStringList& terms)
{
    bool rowHit = false;
    for (int c = 1; c <= kEntryListYearCols; ++c) {
        if (!cellHasTerm(grid.text(row, c), terms)) continue;
        grid.setCellBackColor(CellRange(row, c), EntryListHitColour());
        rowHit = true;
    }
    grid.setRowHidden(row, !rowHit);
}

// Highlights of earlier searches count too; a hidden column is never shown.
// A column left with a hit is made wide enough to read it: the last year's
// column starts a few pixels wide.
void hideColumnsWithoutHits(FlexGrid& grid)
{
    const int hit = EntryListHitColour();
    for (int c = 1; c <= kEntryListYearCols; ++c) {
        bool found = false;
        for (int r = 1; r <= kEntryListLastRow && !found; ++r) found = grid.cellBackColor(r, c) == hit;
        if (!found)
            grid.setColHidden(c, true);
        else if (!grid.isColHidden(c) && grid.colWidth(c) < kEntryListColWidth)
            grid.setColWidth(c, kEntryListColWidth);
    }
}

}  // namespace

QStringList EntrySearchTerms(const QString& text)
{
    // The cells hold the entries as their CP932 copies give them back: a
    // term typed with a wave dash must meet the full-width tilde stored.
    QString spaced = Cp932StoredForm(text);
    spaced.replace(QChar(0x3000), QLatin1Char(' '));
    return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool EntrySearchRunning() { return gSearchRunning; }

void WhenEntrySearchIdle(std::function<void()> action)
{
    if (gSearchRunning)
        gHeldActions.push_back(std::move(action));
    else
        action();
}

void SearchEntryList()
{
    if (gSearchRunning) return;
    Form2& window = form2();
    const SearchRun run(window);
    QLabel* notice = window.コメント表示;
    const QStringList terms = EntrySearchTerms(window.検索箱->text());
    if (terms.isEmpty()) {
        showNotice(notice, QStringLiteral("空白は検索出来ません。"));
        WaitSeconds(2);
        if (run.windowAlive()) notice->hide();
        return;
    }
    showNotice(notice, QStringLiteral("検索中です。"));
    DoEvents();
    if (!run.windowAlive()) return;
    FlexGrid& grid = *window.VSFlexGrid1;
    grid.hide();
    for (int r = 1; r <= kEntryListLastRow; ++r) {
        if (r % kProgressStep == 0) {
            notice->setText(QStringLiteral("検索中です。%1/%2").arg(r).arg(kEntryListLastRow));
            DoEvents();
            if (!run.windowAlive()) return;
        }
        searchRow(grid, r, terms);
    }
    hideColumnsWithoutHits(grid);
    notice->hide();
    grid.show();
}
