/*
 * Tests the keyword search of the entry list, driving Form2's search box and 全検索 button and
 * undoing each search with 再表示2. SetUp puts five known cells into the fixture's grid. The helpers
 * read the results back from the grid alone: a hit is a cell with the list's hit colour, and the
 * shown rows and columns are the ones not hidden. The cases cover how terms are split, which text
 * counts as a match, the progress notices, blank keywords, repeated searches, column widths, keys,
 * and clicks that arrive while a search runs.
 */
#include "diary/EntrySearch.h"

#include "diary/Form2.h"
#include "tests/diary/EntryListFixture.h"

namespace {

class EntrySearchTest : public EntryListTest {
protected:
    void SetUp() override
    {
        // The base fixture and the grid come first, because the cells are written into that grid.
        // Rows 10 and 20 share 散歩 in columns 1 and 3. Rows 30 and 40 mix half-width and full-width
        // ABC in both cases. Row 100 holds the only 雨 and 夜.
        EntryListTest::SetUp();
        SetupEntryListGrid();
        FlexGrid& g = grid();
        g.setText(10, 1, QStringLiteral("朝の散歩"));
        g.setText(20, 3, QStringLiteral("散歩した"));
        g.setText(30, 1, QStringLiteral("ABC と abc"));
        g.setText(40, 2, QStringLiteral("abc ＡＢＣ"));
        g.setText(100, 4, QStringLiteral("夜の雨"));
    }

    // Goes through the box and the click handler, as a user would, so every test runs the whole
    // search and not only EntrySearchTerms.
    void search(const QString& keywords)
    {
        form2().検索箱->setText(keywords);
        form2().全検索_Click();
    }
    // A hit is known only by the cell's background, so any other colour, such as the white that
    // 再表示2 restores, reads as no hit.
    bool hit(int r, int c) { return grid().cellBackColor(r, c) == EntryListHitColour(); }
    // Starts at row 1, so the header row 0 is never counted.
    QList<int> shownRows()
    {
        QList<int> rows;
        for (int r = 1; r <= kEntryListLastRow; ++r)
            if (!grid().isRowHidden(r)) rows << r;
        return rows;
    }
    QList<int> shownCols()
    {
        QList<int> cols;
        for (int c = 1; c <= kEntryListYearCols; ++c)
            if (!grid().isColHidden(c)) cols << c;
        return cols;
    }
    // Counts hidden cells too, so highlights left in hidden rows or columns still count.
    int hitCount()
    {
        int n = 0;
        for (int r = 1; r <= kEntryListLastRow; ++r)
            for (int c = 1; c <= kEntryListYearCols; ++c) n += hit(r, c);
        return n;
    }
};

TEST_F(EntrySearchTest, TermsAreSplitAtHalfAndFullWidthSpaces)
{
    // Only the half-width space and the ideographic space U+3000 separate terms. Runs and spaces
    // at either end yield no empty terms, a tab stays inside its term, and blank input yields an
    // empty list.
    struct Case { const char* text; QStringList terms; };
    const Case cases[] = {
        {"朝 散歩", {QStringLiteral("朝"), QStringLiteral("散歩")}},
        {"朝　散歩", {QStringLiteral("朝"), QStringLiteral("散歩")}},
        {"  朝 　 散歩　", {QStringLiteral("朝"), QStringLiteral("散歩")}},
        {"a\tb", {QStringLiteral("a\tb")}},
        {"　　", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(EntrySearchTerms(QString::fromUtf8(c.text)), c.terms) << c.text;
}

TEST_F(EntrySearchTest, AnyTermHighlightsItsCellAndHidesRowsAndColumnsWithoutHits)
{
    for (const char* keywords : {"朝 散歩", "朝　散歩"}) {
        SCOPED_TRACE(keywords);
        // Each pass starts from 再表示2, so the other spelling's highlights and hidden parts are gone
        // first.
        form2().再表示2_Click();
        search(QString::fromUtf8(keywords));
        EXPECT_TRUE(hit(10, 1));
        EXPECT_TRUE(hit(20, 3));
        // Exactly two hits: 朝 matches 朝の散歩 and 散歩 matches both cells, and a cell matched by two
        // terms still counts once.
        EXPECT_EQ(hitCount(), 2);
        EXPECT_EQ(shownRows(), (QList<int>{10, 20}));
        EXPECT_EQ(shownCols(), (QList<int>{1, 3}));
        EXPECT_TRUE(grid().isVisibleTo(&form2()));
        EXPECT_FALSE(form2().コメント表示->isVisibleTo(&form2()));
    }
}

TEST_F(EntrySearchTest, TermsCompareCaseAndWidthExactly)
{
    struct Case { const char* term; int hitRow, hitCol; };
    // Worked: "abc" matches (30,1) and (40,2), because both cells contain lowercase half-width
    // abc, so it gives 2 hits. "ABC" matches only (30,1), and full-width "ＡＢＣ" matches only
    // (40,2).
    const Case cases[] = {{"ABC", 30, 1}, {"abc", 30, 1}, {"ＡＢＣ", 40, 2}};
    for (const Case& c : cases) {
        form2().再表示2_Click();
        search(QString::fromUtf8(c.term));
        EXPECT_TRUE(hit(c.hitRow, c.hitCol)) << c.term;
        EXPECT_EQ(hitCount(), QString::fromUtf8(c.term) == QStringLiteral("abc") ? 2 : 1) << c.term;
    }
    form2().再表示2_Click();
    search(QStringLiteral("ABC"));
    // No case or width folding: ABC must not match the ＡＢＣ of row 40.
    EXPECT_FALSE(hit(40, 2));
    EXPECT_EQ(shownRows(), QList<int>{30});
}

TEST_F(EntrySearchTest, TermsTypedWithCharactersCp932StoresAsOthersFindTheSavedEntries)
{
    // The IME's wave dash, minus sign and em dash come back from the
    // entry's CP932 copy as the full-width tilde, hyphen-minus and bar.
    writeEntryText(2021, 5, 9, QStringLiteral("朝の散歩　10時\u301C12時"));
    writeEntryText(2023, 12, 31, QStringLiteral("気温\u22123度"));
    writeEntryText(2025, 1, 1, QStringLiteral("元日\u2014初詣"));
    // Emptying and refilling the list puts the text read back from these day files into the grid,
    // in place of the SetUp cells.
    EmptyEntryList();
    FillEntryList();
    struct Case { const char16_t* term; int row, col; };
    const Case cases[] = {
        {u"\u301C", EntryListRow(5, 9), colOfYear(2021)},
        {u"10時\u301C12時", EntryListRow(5, 9), colOfYear(2021)},
        {u"\u22123度", EntryListRow(12, 31), colOfYear(2023)},
        {u"元日\u2014", EntryListRow(1, 1), colOfYear(2025)},
    };
    // Each term must find only its own day, at that day's row in its year's column.
    for (const Case& c : cases) {
        const QString term = QString::fromUtf16(c.term);
        form2().再表示2_Click();
        search(term);
        EXPECT_TRUE(hit(c.row, c.col)) << term.toStdString();
        EXPECT_EQ(hitCount(), 1) << term.toStdString();
        EXPECT_EQ(shownRows(), QList<int>{c.row}) << term.toStdString();
        EXPECT_EQ(shownCols(), QList<int>{c.col}) << term.toStdString();
    }
}

TEST_F(EntrySearchTest, ProgressIsReportedEveryThirtyTwoRows)
{
    search(QStringLiteral("雨"));
    QStringList expected{QStringLiteral("検索中です。")};
    // Worked: one plain notice, then one notice every 32 rows: 32, 64, … 352, which makes eleven
    // counted notices. The next one, 384, would exceed 366, so no notice follows at 366.
    for (int r = 32; r <= 366; r += 32) expected << QStringLiteral("検索中です。%1/366").arg(r);
    EXPECT_EQ(recorder->notices, expected);
    EXPECT_EQ(expected.last(), QStringLiteral("検索中です。352/366"));
}

TEST_F(EntrySearchTest, BlankKeywordsGetTheNoticeAndLeaveTheListAlone)
{
    // Full-width spaces, a single half-width space and the empty string all count as blank.
    for (const char* keywords : {"　　", " ", ""}) {
        recorder->notices.clear();
        const qint64 before = waits->waitedMs();
        search(QString::fromUtf8(keywords));
        EXPECT_EQ(recorder->notices, QStringList{QStringLiteral("空白は検索出来ません。")}) << keywords;
        // The notice holds for exactly 2000 ms of the fake wait clock.
        EXPECT_EQ(waits->waitedMs() - before, 2000);
        EXPECT_FALSE(form2().コメント表示->isVisibleTo(&form2()));
        EXPECT_EQ(hitCount(), 0);
        // Nothing is hidden: all 366 rows and 11 columns stay shown.
        EXPECT_EQ(shownRows().size(), 366);
        EXPECT_EQ(shownCols().size(), 11);
    }
}

TEST_F(EntrySearchTest, ASecondSearchKeepsEarlierHighlightsAndHiddenColumns)
{
    search(QStringLiteral("朝"));
    // ASSERT is used because every later check depends on column 1 being the only one shown.
    ASSERT_EQ(shownCols(), QList<int>{1});
    search(QStringLiteral("散歩"));
    EXPECT_TRUE(hit(10, 1));
    EXPECT_TRUE(hit(20, 3));
    // The row follows this search alone, also for a hit in a hidden column.
    EXPECT_EQ(shownRows(), (QList<int>{10, 20}));
    // Column 3 now has a hit, yet it stays hidden, so a later search never shows a column again.
    EXPECT_EQ(shownCols(), QList<int>{1});
    search(QStringLiteral("夜"));
    // The rows are judged anew, so 10 and 20 are hidden again. Column 4, which holds the 夜 hit,
    // stays hidden.
    EXPECT_EQ(shownRows(), QList<int>{100});
    EXPECT_EQ(shownCols(), QList<int>{1});
}

TEST_F(EntrySearchTest, EveryColumnWithAHitIsWideEnoughToReadIt)
{
    FlexGrid& g = grid();
    for (int c = 1; c <= kEntryListYearCols; ++c) g.setText(365, c, QStringLiteral("年末の大掃除"));
    ASSERT_EQ(g.colWidth(kEntryListYearCols), 45);  // as laid out: 50 twips, 3 pixels
    g.setColWidth(3, 4005);                          // widened by the user
    g.setColWidth(5, 300);                           // narrowed by the user
    search(QStringLiteral("大掃除"));
    ASSERT_EQ(shownCols().size(), kEntryListYearCols);
    for (int c = 1; c <= kEntryListYearCols; ++c) {
        EXPECT_TRUE(hit(365, c)) << c;
        // Every hit column ends at kEntryListColWidth, including column 5 (narrowed to 300) and
        // the last one (45). Column 3 keeps the user's 4005.
        EXPECT_EQ(g.colWidth(c), c == 3 ? 4005 : kEntryListColWidth) << c;
    }
    // Columns without a hit are hidden and keep their width for 再表示.
    form2().再表示2_Click();
    // The last column is narrowed again so the next steps show whether it keeps that width while
    // it is hidden.
    g.setColWidth(kEntryListYearCols, 45);
    search(QStringLiteral("朝"));
    EXPECT_EQ(shownCols(), QList<int>{1});
    form2().再表示2_Click();
    // The width returns as 45, not kEntryListColWidth: hiding a column leaves its width as it was.
    EXPECT_EQ(g.colWidth(kEntryListYearCols), 45);
}

TEST_F(EntrySearchTest, ShowAllAgainRestoresTheWholeWhiteListAndKeepsTheKeywords)
{
    search(QStringLiteral("朝"));
    form2().再表示2_Click();
    EXPECT_EQ(hitCount(), 0);
    EXPECT_EQ(shownRows().size(), 366);
    EXPECT_EQ(shownCols().size(), 11);
    const int white = colour(255, 255, 255);
    // White is checked across every column of row 60 and also at (200,5).
    for (int c = 1; c <= 11; ++c) EXPECT_EQ(grid().cellBackColor(60, c), white) << c;
    EXPECT_EQ(grid().cellBackColor(200, 5), white);
    // 再表示2 leaves the keywords in the box.
    EXPECT_EQ(form2().検索箱->text(), QStringLiteral("朝"));
}

TEST_F(EntrySearchTest, EnterSearchesAndEscapeEmptiesTheKeywordBox)
{
    QLineEdit* box = form2().検索箱;
    box->setText(QStringLiteral("夜"));
    // Return runs the search, just as the button does. Escape empties the box, and the box still
    // takes typing afterwards.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(shownRows(), QList<int>{100});
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("abc"));
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
}

TEST_F(EntrySearchTest, ClicksDuringASearchWaitUntilItHasFinished)
{
    Form2& w = form2();
    struct Case { const char* name; std::function<void()> click; std::function<void()> check; };
    const Case cases[] = {
        {"second search",
         [&] {
             w.検索箱->setText(QStringLiteral("夜"));
             w.全検索_Click();
         },
         [&] {
             // The highlight from 朝 survives the queued second search. The rows follow 夜 alone.
             EXPECT_TRUE(hit(10, 1));
             EXPECT_TRUE(hit(100, 4));
             EXPECT_EQ(shownRows(), QList<int>{100});
         }},
        {"show all",
         [&] { w.再表示2_Click(); },
         [&] {
             // The queued 再表示2 takes effect after the running search, so nothing stays
             // highlighted.
             EXPECT_EQ(hitCount(), 0);
             EXPECT_EQ(shownRows().size(), 366);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.再表示2_Click();
        w.検索箱->setText(QStringLiteral("朝"));
        // Delivered at the search's first event pass, as a click would be.
        QMetaObject::invokeMethod(&w, c.click, Qt::QueuedConnection);
        w.全検索_Click();
        // The search must have finished when 全検索 returns, even though the click ran while it was
        // in progress.
        EXPECT_FALSE(EntrySearchRunning());
        c.check();
        EXPECT_TRUE(grid().isVisibleTo(&w));
    }
}

}  // namespace
