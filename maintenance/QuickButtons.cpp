/*
 * Keeps the diary page's two quick buttons, each a caption and a URL, in gQuickButton and in a CSV
 * file in DataCabinet. LoadQuickButtons writes the defaults when the file is absent, then reads
 * the file over the defaults and shows the captions on the diary page and the settings hub.
 * CreateQuickButtonFrame builds the hub's Frame2, where Command7_Click stores and saves one pair
 * at a time.
 */
#include "maintenance/QuickButtons.h"

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "diary/Form1.h"
#include "maintenance/Form3.h"
#include "maintenance/HubSupport.h"

namespace {

// The pairs used until the user stores their own: a weather forecast and a
// page on what to wear for the day's weather.
const QuickButton kDefaultQuickButtons[3] = {
    {},
    {QStringLiteral("天気予報"), QStringLiteral("https://www.jma.go.jp/bosai/forecast/")},
    {QStringLiteral("ファッションチェック"), QStringLiteral("https://tenki.jp/indexes/dress/")},
};

QString quickButtonFile()
{
    return DataCabinetFile(QStringLiteral("クイックボタン.csv"));
}

void setPair(int k, const QuickButton& pair)
{
    // Column 1 holds the caption, column 2 the URL.
    gQuickButton.set({k, 1}, pair.Caption);
    gQuickButton.set({k, 2}, pair.Url);
}

// The four fields in order, however they are spread over lines. A damaged
// file with fewer fields keeps the defaults for the missing ones, so that
// the start-up can go on.
void readPairs()
{
    QStringList fields;
    // Rows are flattened into one field list, so one row of four fields and four rows of one field
    // read alike.
    if (const auto rows = ReadListFile(quickButtonFile()))
        for (const QStringList& row : *rows) fields << row;
    for (int k = 1; k <= 2; ++k) {
        setPair(k, QuickButtonDefault(k));
        for (int field = 1; field <= 2; ++field) {
            // Pair k's field f sits at 2(k - 1) + f - 1, e.g. pair 2's URL at 3; fields beyond the
            // fourth are ignored.
            const int at = 2 * (k - 1) + field - 1;
            if (at < fields.size()) gQuickButton.set({k, field}, fields[at]);
        }
    }
}

void showCaptions()
{
    Form1& page = form1();
    Form3& hub = form3();
    for (int k = 1; k <= 2; ++k) {
        // Pairs 1 and 2 appear on the diary page's labels 4 and 5.
        page.Label1[k + 3]->setText(gQuickButton(k, 1));
        hub.Command5[k]->setText(gQuickButton(k, 1));
        hub.Text1[k]->setText(gQuickButton(k, 1));
        hub.Text2[k]->setText(gQuickButton(k, 2));
    }
}

}  // namespace

QuickButton QuickButtonDefault(int k)
{
    // Entry 0 of the table is empty so that k indexes it directly; any k other than 1 or 2 gives
    // an empty pair.
    return k == 1 || k == 2 ? kDefaultQuickButtons[k] : QuickButton{};
}

void LoadQuickButtons()
{
    // A missing file is first written with the defaults; if that write fails, readPairs still
    // leaves the defaults in place.
    if (!FileIsPresent(quickButtonFile())) {
        for (int k = 1; k <= 2; ++k) setPair(k, QuickButtonDefault(k));
        SaveQuickButtons();
    }
    readPairs();
    showCaptions();
}

bool SaveQuickButtons()
{
    ListRows rows;
    for (int k = 1; k <= 2; ++k) rows << QStringList{gQuickButton(k, 1), gQuickButton(k, 2)};
    return SaveListFileOrReport(quickButtonFile(), rows);
}

void CreateQuickButtonFrame(Form3& f)
{
    f.Frame2 = new QGroupBox(&f);
    PlaceTwips(f.Frame2, 3100, 1000, 8700, 3300);
    for (int k = 1; k <= 2; ++k) {
        // The two pairs stand 1250 twips apart, each URL box 500 twips below its caption box.
        const int top = 300 + 1250 * (k - 1);
        f.Command5[k] = new QPushButton(f.Frame2);
        PlaceTwips(f.Command5[k], 200, top, 2300, 600);
        f.Text1[k] = new QLineEdit(f.Frame2);
        PlaceTwips(f.Text1[k], 2700, top, 2700, 420);
        f.Command7[k] = new QPushButton(QStringLiteral("保存"), f.Frame2);
        PlaceTwips(f.Command7[k], 5600, top, 1100, 420);
        f.Text2[k] = new QLineEdit(f.Frame2);
        PlaceTwips(f.Text2[k], 2700, top + 500, 5800, 420);
        QObject::connect(f.Command7[k], &QPushButton::clicked, &f, [&f, k] { f.Command7_Click(k); });
        SetHoverHelp(f.Text1[k], QStringLiteral("クイックボタンに表示する名前を入力してください。"));
        SetHoverHelp(f.Text2[k], QStringLiteral(
            "クイックボタンをクリックしたとき接続するURLを入力またはコピーしてください。"));
        SetHoverHelp(f.Command7[k], QStringLiteral("保存ボタンをクリックすると確定します。"));
        SetHoverHelp(f.Command5[k], QStringLiteral(
            "日記画面にあるクイックボタンです。　ボタン名とURLを登録してください。"));
    }
    f.Command15 = new QPushButton(QStringLiteral("戻る"), f.Frame2);
    PlaceTwips(f.Command15, 7300, 2700, 1200, 450);
    QObject::connect(f.Command15, &QPushButton::clicked, &f, [&f] { f.Command15_Click(); });
    // Command4 is the hub's own button, created before this frame; it opens the frame.
    QObject::connect(f.Command4, &QPushButton::clicked, &f, [&f] { f.Command4_Click(); });
    SetHoverHelp(f.Command4, QStringLiteral("クイックボタン名を登録します。接続したいURLを定義します。"));
    SetHoverClear(f.Frame2);
    f.Frame2->hide();
}

void Form3::Command4_Click()
{
    // Frame1 is hidden so only one frame shows at a time.
    Frame1->hide();
    Frame2->show();
    Frame2->raise();
}

void Form3::Command15_Click()
{
    Frame2->hide();
}

void Form3::Command7_Click(int k)
{
    if (k != 1 && k != 2) return;
    // Both boxes are highlighted for 0.2 seconds as the pair is stored and saved, then both are
    // set back to the first box's remembered base colour.
    const QColor remembered = Text1[k]->palette().color(QPalette::Base);
    SetBackColor(Text1[k], PaletteColor(11));
    SetBackColor(Text2[k], PaletteColor(11));
    setPair(k, {Text1[k]->text(), Text2[k]->text()});
    form1().Label1[k + 3]->setText(gQuickButton(k, 1));
    Command5[k]->setText(gQuickButton(k, 1));
    SaveQuickButtons();
    WaitSeconds(0.2);
    SetBackColor(Text1[k], remembered);
    SetBackColor(Text2[k], remembered);
}
