/*
 * Keeps the font names in MyFont.csv in the data cabinet and loads them into the font and size
 * boxes of the entry editor and the topic palette. The font frame of Form3 lists every installed
 * family in List1, with a tick for each stored name, and shows the ticked names in List2. Clicking
 * a name in List1 previews it in Label1. Saving writes the ticked names, refills the boxes through
 * LoadFontLists and rebuilds List2. gFontListReady is 0 while List1 is being filled, so
 * List1_Click ignores clicks during the fill.
 */
#include "maintenance/FontLists.h"

#include <QComboBox>
#include <QFont>
#include <algorithm>

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "diary/Form1.h"
#include "diary/Form6.h"
#include "maintenance/Form3.h"
#include "maintenance/HubSupport.h"
#include "platform/Controls.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

// The one name FillFontBoxes selects, and the first of the default names.
const QString kPreferredFont = QStringLiteral("Meiryo UI");

QString fontListFile()
{
    return DataCabinetFile(QStringLiteral("MyFont.csv"));
}

// Written, in this order, only when MyFont.csv is missing.
QStringList defaultFontNames()
{
    return {kPreferredFont, QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ Ｐ明朝")};
}

// Each name becomes a row with one cell; the result of SaveListFileOrReport is passed back
// unchanged.
bool writeFontNames(const QStringList& names)
{
    ListRows rows;
    for (const QString& name : names) rows << QStringList{name};
    return SaveListFileOrReport(fontListFile(), rows);
}

// The text of every checked item, in the list's order.
QStringList tickedNames(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) names << list->item(i)->text();
    return names;
}

// Stored names that are not installed but that the program shows through an
// installed substitute (the Windows fonts of the defaults and of old entries).
// Qt gives the substitutes in lower case.
QStringList substitutedNames(const QStringList& stored, const QStringList& installed)
{
    QStringList names;
    // A name seen twice in the stored list gives one item, and a name installed under its own
    // spelling is left to the installed pass in Command2_Click.
    for (const QString& name : stored) {
        if (installed.contains(name) || names.contains(name)) continue;
        // A stored name is kept when any of its substitutes matches an installed family in any
        // case.
        const QStringList substitutes = QFont::substitutes(name);
        if (std::any_of(substitutes.begin(), substitutes.end(),
                        [&installed](const QString& s) { return installed.contains(s, Qt::CaseInsensitive); }))
            names << name;
    }
    return names;
}

// A ticked item is also appended to List2, so List2 follows the order in which List1 was filled.
void addFontItem(Form3& f, const QString& name, bool ticked)
{
    auto* item = new QListWidgetItem(name, f.List1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    if (ticked) f.List2->addItem(name);
}

// Captions sit at a fixed top of 300 twips, as wide as the lists below them.
QLabel* captionAbove(QWidget* frame, const QString& text, int left)
{
    auto* label = new QLabel(text, frame);
    PlaceTwips(label, left, 300, 3600, 300);
    return label;
}

}  // namespace

// Every cell of every row is taken as a name, so a row with two cells gives two names; when
// ReadListFile gives nothing, the result is empty.
QStringList StoredFontNames()
{
    QStringList names;
    if (const auto rows = ReadListFile(fontListFile()))
        for (const QStringList& row : *rows) names << row;
    return names;
}

void FillFontBoxes(QComboBox* fontBox, QComboBox* sizeBox, const QStringList& names)
{
    fontBox->clear();
    sizeBox->clear();
    fontBox->addItems(names);
    // Adding items chooses the first; only the preferred font is chosen.
    fontBox->setCurrentIndex(fontBox->findText(kPreferredFont, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // When the preferred font is not among the names, the index is -1 and the edit text is
    // cleared, so no name shows.
    if (fontBox->currentIndex() < 0) fontBox->setEditText(QString());
    // 25 sizes, 8 to 32, and 11 is selected.
    for (int size = 8; size <= 32; ++size) sizeBox->addItem(QString::number(size));
    sizeBox->setCurrentIndex(sizeBox->findText(QStringLiteral("11")));
}

void LoadFontLists()
{
    // When writing the defaults fails, StoredFontNames finds nothing and both font boxes end up
    // empty.
    if (!FileIsPresent(fontListFile())) writeFontNames(defaultFontNames());
    const QStringList names = StoredFontNames();
    Form1& page = form1();
    FillFontBoxes(page.Combo1, page.Combo2, names);
    Form6& palette = form6();
    FillFontBoxes(palette.Combo1, palette.Combo2, names);
}

void CreateFontFrame(Form3& f)
{
    f.Frame1 = new QGroupBox(QStringLiteral("フォントの選択"), &f);
    PlaceTwips(f.Frame1, 3100, 1000, 7800, 5400);
    captionAbove(f.Frame1, QStringLiteral("全フォント一覧"), 200);
    captionAbove(f.Frame1, QStringLiteral("選択されているフォント"), 4000);
    f.List1 = new QListWidget(f.Frame1);
    PlaceTwips(f.List1, 200, 650, 3600, 4500);
    f.List2 = new QListWidget(f.Frame1);
    PlaceTwips(f.List2, 4000, 650, 3600, 2700);
    f.Label1 = new PhraseWrapLabel(QStringLiteral("NEWS 今日の天気　朝から晴れます。"), f.Frame1);
    f.Label1->setWordWrap(true);
    PlaceTwips(f.Label1, 4000, 3450, 3600, 900);
    f.Command3 = new QPushButton(QStringLiteral("保存"), f.Frame1);
    PlaceTwips(f.Command3, 4000, 4600, 1600, 500);
    f.Command16 = new QPushButton(QStringLiteral("戻る"), f.Frame1);
    PlaceTwips(f.Command16, 6000, 4600, 1600, 500);

    // Command2 belongs to Form3 itself, so it must be created before this runs.
    QObject::connect(f.Command2, &QPushButton::clicked, &f, [&f] { f.Command2_Click(); });
    QObject::connect(f.Command3, &QPushButton::clicked, &f, [&f] { f.Command3_Click(); });
    QObject::connect(f.Command16, &QPushButton::clicked, &f, [&f] { f.Command16_Click(); });
    QObject::connect(f.List1, &QListWidget::itemClicked, &f, [&f](QListWidgetItem* item) { f.List1_Click(item); });
    SetHoverHelp(f.Command2, QStringLiteral("日記と日記のネタで使用するフォント名を一覧から選択します。"));
    SetHoverHelp(f.Command3, QStringLiteral("右側に表示されたフォントが日記のフォントリストに転送されます。"));
    SetHoverHelp(f.List1->viewport(), QStringLiteral(
        "日記のフォント欄に転送するフォントにチェックを入れてください。保存ボタンで確定します。"));
    SetHoverHelp(f.List2->viewport(), QStringLiteral(
        "現在選択されているフォント名を表示しています。保存ボタンで選択確定します。"));
    SetHoverHelp(f.Label1, QStringLiteral("左のフォント名クリックでこの文字が装飾されます。"));
    SetHoverClear(f.Frame1);
    f.Frame1->hide();
}

void Form3::Command2_Click()
{
    Frame2->hide();
    // Blocks previews until the fill below is done; it is set back to 1 at the end.
    gFontListReady = 0;
    Frame1->move(TwipsToPx(3100), TwipsToPx(1000));
    Frame1->show();
    Frame1->raise();
    // Pending events run here, so the frame that was just shown can draw before the long fill.
    DoEvents();
    const QStringList stored = StoredFontNames();
    List1->clear();
    List2->clear();
    // List1 stays hidden while it is filled and is shown again once every item is in.
    List1->hide();
    const QStringList installed = services().system->fontFamilies();
    // Shown through a substitute counts as installed; these lead the list.
    for (const QString& name : substitutedNames(stored, installed)) addFontItem(*this, name, true);
    for (const QString& name : installed) {
        if (name.startsWith(QLatin1Char('@'))) continue;  // vertically set variants
        addFontItem(*this, name, stored.contains(name));
    }
    // No row is chosen after the fill.
    List1->setCurrentRow(-1);
    List1->show();
    gFontListReady = 1;
}

// Ticking a box changes nothing until this runs: List2 is rebuilt only here and during the fill.
// With nothing ticked, an empty file is written and both font boxes end up empty.
void Form3::Command3_Click()
{
    writeFontNames(tickedNames(List1));
    LoadFontLists();
    List2->clear();
    List2->addItems(tickedNames(List1));
}

void Form3::Command16_Click()
{
    Frame1->hide();
}

void Form3::List1_Click(QListWidgetItem* item)
{
    // Only the family changes; Label1 keeps its size and the rest of its font.
    if (gFontListReady == 0 || !item) return;
    QFont font = Label1->font();
    font.setFamily(item->text());
    Label1->setFont(font);
}
