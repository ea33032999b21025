/*
 * Drives the font-list maintenance through LoadFontLists and the hub window's buttons. It checks
 * the CP932 list file, the font and size boxes on the diary page and the topic palette, and the
 * hub's two lists. SetUp creates the data folder, builds the main window and gives the fake system
 * a fixed font set that includes '@' variants. Each test then writes or removes the list file
 * before calling LoadFontLists, because every box is filled from that file. Command2_Click opens
 * the font frame, Command3_Click saves the ticks, Command16_Click goes back without saving, and
 * List1_Click drives the preview.
 */
#include <QComboBox>
#include <QDir>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "diary/Form1.h"
#include "diary/Form6.h"
#include "maintenance/FontLists.h"
#include "maintenance/Form3.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

namespace {

// Collects the combo box's item texts in index order, so a whole list can be compared in one
// assertion.
QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// Same as the combo box helper; item(i) exists for every i below count().
QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// The size box's expected items: the 25 strings "8" through "32", matching the count checked after
// a restart.
QStringList sizes()
{
    QStringList s;
    for (int i = 8; i <= 32; ++i) s << QString::number(i);
    return s;
}

}  // namespace

class FontListsTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // The list file lives under DataCabinet, and the folder must exist before LoadFontLists
        // can write the default list there.
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        // Called only for its effect, so the main window exists before the child forms are
        // reached.
        mdiForm1();
        // The fonts the fake system reports. The '@' entries are the variants that the frame's
        // left list leaves out, so six names become four rows.
        system->fonts = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("@Noto Sans CJK JP"),
                         QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("DejaVu Serif"),
                         QStringLiteral("Meiryo UI"), QStringLiteral("@Meiryo UI")};
    }
    QString listFile() { return path(QStringLiteral("DataCabinet/MyFont.csv")); }
    // The program reads the list as CP932 bytes, so the test writes it through the same encoder.
    void writeList(const QString& text) { WriteFileBytes(listFile(), Cp932Encode(text)); }
    void tick(const QString& name, bool on)
    {
        // Exactly one exact match is required, so a missing or duplicated name fails here instead
        // of ticking the wrong row.
        const auto found = form3().List1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found[0]->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

// With no list file, LoadFontLists writes three default names, each quoted and ended with CRLF. It
// fills the font box with those three, shows the first, and shows "11" in the size box.
TEST_F(FontListsTest, FirstStartWritesTheDefaultListAndChoosesMeiryo)
{
    LoadFontLists();
    EXPECT_EQ(ReadFileBytes(listFile()), QByteArray("\"Meiryo UI\"\r\n"
                                                    "\"\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E\"\r\n"
                                                    "\"\x82\x6C\x82\x72 \x82\x6F\x96\xBE\x92\xA9\"\r\n"));
    const Form1& page = form1();
    EXPECT_EQ(itemsOf(page.Combo1), (QStringList{QStringLiteral("Meiryo UI"), QStringLiteral("ＭＳ Ｐゴシック"),
                                                 QStringLiteral("ＭＳ Ｐ明朝")}));
    EXPECT_EQ(page.Combo1->currentText(), QStringLiteral("Meiryo UI"));
    EXPECT_EQ(itemsOf(page.Combo2), sizes());
    EXPECT_EQ(page.Combo2->currentText(), QStringLiteral("11"));
}

TEST_F(FontListsTest, StoredListFillsTheBoxesOnceEveryReload)
{
    struct Case {
        QString file;
        QStringList names;
        QString shown;
    };
    // Only the exact preferred name is preselected: the lower-case spelling leaves the box blank.
    // Comma-separated fields on one line become separate entries, and an existing empty file gets
    // no defaults.
    const Case cases[] = {
        {QStringLiteral("\"DejaVu Serif\"\r\n\"Meiryo UI\"\r\n"), {"DejaVu Serif", "Meiryo UI"}, "Meiryo UI"},
        {QStringLiteral("\"DejaVu Serif\"\r\n\"meiryo ui\"\r\n"), {"DejaVu Serif", "meiryo ui"}, ""},
        // A name that is not installed is offered as it stands.
        {QStringLiteral("\"游明朝\",\"DejaVu Serif\"\r\n"), {QStringLiteral("游明朝"), "DejaVu Serif"}, ""},
        // An existing empty list stays empty.
        {QString(), {}, ""},
    };
    for (const Case& c : cases) {
        writeList(c.file);
        // Three loads in a row still give each name once, so every load clears the boxes before
        // refilling them. The last check shows that loading never rewrites an existing file.
        for (int reload = 0; reload < 3; ++reload) LoadFontLists();
        const Form1& page = form1();
        EXPECT_EQ(itemsOf(page.Combo1), c.names);
        EXPECT_EQ(page.Combo1->currentText(), c.shown);
        EXPECT_EQ(itemsOf(page.Combo2), sizes());
        EXPECT_EQ(page.Combo2->currentText(), QStringLiteral("11"));
        EXPECT_EQ(ReadFileBytes(listFile()), Cp932Encode(c.file));
    }
}

TEST_F(FontListsTest, FrameListsScreenFontsWithoutVerticalVariantsAndTicksStoredOnes)
{
    // The stored names include one that is not installed; it must not appear in the frame's left
    // list.
    writeList(QStringLiteral("\"Meiryo UI\"\r\n\"ＭＳ Ｐゴシック\"\r\n\"游明朝\"\r\n"));
    LoadFontLists();
    Form3& hub = form3();
    // The other frame is opened first, so Command2_Click is also shown to hide Frame2.
    hub.Command4_Click();
    hub.Command2_Click();
    EXPECT_TRUE(hub.Frame2->isHidden());
    EXPECT_FALSE(hub.Frame1->isHidden());
    EXPECT_FALSE(hub.List1->isHidden());
    // The left list keeps the system's order: four rows from six fonts once the '@' entries are
    // dropped.
    EXPECT_EQ(itemsOf(hub.List1), (QStringList{"Noto Sans CJK JP", QStringLiteral("ＭＳ Ｐゴシック"),
                                               "DejaVu Serif", "Meiryo UI"}));
    const Qt::CheckState expected[] = {Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Checked};
    for (int i = 0; i < hub.List1->count(); ++i) EXPECT_EQ(hub.List1->item(i)->checkState(), expected[i]) << i;
    // The right list shows the ticked fonts in left-list order, not in file order.
    EXPECT_EQ(itemsOf(hub.List2), (QStringList{QStringLiteral("ＭＳ Ｐゴシック"), "Meiryo UI"}));
    EXPECT_EQ(hub.List1->currentRow(), -1);
    // The flag is set once the frame's list is filled; the preview test shows that clicks are
    // ignored while it is 0.
    EXPECT_EQ(gFontListReady, 1);
    // Opening the frame leaves the diary page's font box as it was.
    EXPECT_EQ(form1().Combo1->count(), 3);
    // Reopening lists everything once.
    hub.Command2_Click();
    // Reopening refills rather than appends: still four rows and two ticked.
    EXPECT_EQ(hub.List1->count(), 4);
    EXPECT_EQ(hub.List2->count(), 2);
}

// None of the default fonts is installed here: the program shows them
// through the Noto fonts, so they count as there.
TEST_F(FontListsTest, DefaultsShownThroughASubstituteAreListedTickedAndKept)
{
    // None of the stored defaults is installed here, so their presence rests on substitution
    // alone.
    system->fonts = {QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Sans CJK JP"),
                     QStringLiteral("Noto Serif CJK JP")};
    writeList(QStringLiteral("\"Meiryo UI\"\r\n\"ＭＳ Ｐゴシック\"\r\n\"游明朝\"\r\n\"ＭＳ Ｐ明朝\"\r\n"));
    LoadFontLists();
    Form3& hub = form3();
    hub.Command2_Click();
    const QStringList shown{"Meiryo UI", QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ Ｐ明朝"),
                            "DejaVu Serif", "Noto Sans CJK JP", "Noto Serif CJK JP"};
    // Defaults that have a substitute come first, in stored order and ticked, followed by the
    // installed fonts unticked.
    EXPECT_EQ(itemsOf(hub.List1), shown);  // 游明朝 has no substitute: not there
    for (int i = 0; i < hub.List1->count(); ++i)
        EXPECT_EQ(hub.List1->item(i)->checkState(), i < 3 ? Qt::Checked : Qt::Unchecked) << i;
    EXPECT_EQ(itemsOf(hub.List2), shown.mid(0, 3));

    // Saving keeps only the names the frame offered, dropping the one with no substitute, and
    // refills the diary box to match.
    hub.Command3_Click();
    EXPECT_EQ(ReadFileBytes(listFile()),
              Cp932Encode(QStringLiteral("\"Meiryo UI\"\r\n\"ＭＳ Ｐゴシック\"\r\n\"ＭＳ Ｐ明朝\"\r\n")));
    EXPECT_EQ(itemsOf(form1().Combo1), shown.mid(0, 3));
}

// The topic palette's boxes follow every load, so an open palette shows the saved list.
TEST_F(FontListsTest, ThePalettesBoxesAreFilledWithTheEditorsOnEveryLoad)
{
    writeList(QStringLiteral("\"DejaVu Serif\"\r\n\"Meiryo UI\"\r\n"));
    // Two loads, so the palette's boxes are also shown to be cleared before each refill.
    for (int reload = 0; reload < 2; ++reload) LoadFontLists();
    const Form6& palette = form6();
    EXPECT_EQ(itemsOf(palette.Combo1), (QStringList{"DejaVu Serif", "Meiryo UI"}));
    EXPECT_EQ(palette.Combo1->currentText(), QStringLiteral("Meiryo UI"));
    EXPECT_EQ(itemsOf(palette.Combo2), sizes());
    EXPECT_EQ(palette.Combo2->currentText(), QStringLiteral("11"));

    Form3& hub = form3();
    hub.Command2_Click();
    // Unticking the preferred name and saving refills the palette. With no exact match left, its
    // current text becomes empty.
    tick(QStringLiteral("Meiryo UI"), false);
    hub.Command3_Click();
    EXPECT_EQ(itemsOf(palette.Combo1), QStringList{"DejaVu Serif"});
    EXPECT_EQ(palette.Combo1->currentText(), QString());
}

TEST_F(FontListsTest, SaveWritesTheTickedFontsInListOrderAndRefillsTheBoxes)
{
    writeList(QStringLiteral("\"Meiryo UI\"\r\n\"游明朝\"\r\n"));
    LoadFontLists();
    Form3& hub = form3();
    hub.Command2_Click();
    tick(QStringLiteral("DejaVu Serif"), true);
    tick(QStringLiteral("Noto Sans CJK JP"), true);
    hub.Command3_Click();
    const QStringList saved{"Noto Sans CJK JP", "DejaVu Serif", "Meiryo UI"};
    EXPECT_EQ(ReadFileBytes(listFile()),
              QByteArray("\"Noto Sans CJK JP\"\r\n\"DejaVu Serif\"\r\n\"Meiryo UI\"\r\n"));
    EXPECT_EQ(itemsOf(form1().Combo1), saved);
    EXPECT_EQ(form1().Combo1->currentText(), QStringLiteral("Meiryo UI"));
    EXPECT_EQ(itemsOf(hub.List2), saved);
    // A save shows no message box.
    EXPECT_TRUE(boxes->shown().empty());
}

// A saved empty list is a zero-byte file. Later loads keep it empty instead of writing defaults,
// which happens only when the file is missing. The size box is still filled with its 25 entries.
TEST_F(FontListsTest, SavingNothingTickedLeavesEmptyBoxesAlsoAfterARestart)
{
    LoadFontLists();
    Form3& hub = form3();
    hub.Command2_Click();
    tick(QStringLiteral("Meiryo UI"), false);
    tick(QStringLiteral("ＭＳ Ｐゴシック"), false);
    tick(QStringLiteral("ＭＳ Ｐ明朝"), false);
    hub.Command3_Click();
    EXPECT_EQ(ReadFileBytes(listFile()), QByteArray());
    EXPECT_EQ(form1().Combo1->count(), 0);
    EXPECT_TRUE(hub.List2->count() == 0);
    LoadFontLists();
    EXPECT_EQ(ReadFileBytes(listFile()), QByteArray());
    EXPECT_EQ(form1().Combo1->count(), 0);
    EXPECT_EQ(form1().Combo2->count(), 25);
}

// Going back hides the frame and writes nothing. Reopening rebuilds the ticks from the file, so
// the unsaved tick is gone.
TEST_F(FontListsTest, BackWritesNothingAndUnsavedTicksAreGoneOnReopening)
{
    LoadFontLists();
    const QByteArray before = ReadFileBytes(listFile());
    Form3& hub = form3();
    hub.Command2_Click();
    tick(QStringLiteral("DejaVu Serif"), true);
    hub.Command16_Click();
    EXPECT_TRUE(hub.Frame1->isHidden());
    EXPECT_EQ(ReadFileBytes(listFile()), before);
    hub.Command2_Click();
    EXPECT_EQ(hub.List1->findItems(QStringLiteral("DejaVu Serif"), Qt::MatchExactly)[0]->checkState(),
              Qt::Unchecked);
}

// After the file is deleted, the frame still lists the four fonts but ticks none. Opening it does
// not recreate the file, unlike the first load.
TEST_F(FontListsTest, ListFileDeletedWhileRunningOpensTheFrameWithNothingTicked)
{
    LoadFontLists();
    QFile::remove(listFile());
    form3().Command2_Click();
    EXPECT_EQ(form3().List1->count(), 4);
    EXPECT_EQ(form3().List2->count(), 0);
    EXPECT_FALSE(QFile::exists(listFile()));
}

// A click sets Label1 to the clicked family with the fixed sample text. With gFontListReady
// cleared, a click on another row leaves the preview font unchanged.
TEST_F(FontListsTest, PreviewFollowsTheClickedFontOnlyOnceTheListIsReady)
{
    Form3& hub = form3();
    LoadFontLists();
    hub.Command2_Click();
    QListWidgetItem* serif = hub.List1->findItems(QStringLiteral("DejaVu Serif"), Qt::MatchExactly)[0];
    hub.List1_Click(serif);
    EXPECT_EQ(hub.Label1->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(hub.Label1->text(), QStringLiteral("NEWS 今日の天気　朝から晴れます。"));
    gFontListReady = 0;
    hub.List1_Click(hub.List1->item(0));
    EXPECT_EQ(hub.Label1->font().family(), QStringLiteral("DejaVu Serif"));
}
