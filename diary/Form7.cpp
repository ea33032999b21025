/*
 * Shows one day's stored entry in a read-only, resizable window. OpenEntryViewer takes the single
 * Form7 from form7(), brings it to the front, writes the date caption, and loads that day's RTF
 * file into the editor, clearing the editor when the file is absent or cannot be read. resizeEvent
 * keeps the back button at a fixed distance from the right edge and stretches the editor to fill
 * the rest.
 */
#include "diary/Form7.h"

#include <cmath>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/FileRoutines.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "platform/Controls.h"
#include "platform/DateText.h"
#include "platform/Twips.h"

namespace {

// The editor's fixed top left in twips, shared by the constructor and resizeEvent.
constexpr int kViewerLeft = 240;
constexpr int kViewerTop = 660;

}  // namespace

Form7::Form7()
{
    setWindowTitle(QStringLiteral("トワツヅリ"));
    SetBackColor(this, QColor(86, 63, 45));
    resize(TwipsToPx(6090), TwipsToPx(4500));
    Label1 = new QLabel(this);
    PlaceTwips(Label1, 300, 120, 3015, 495);
    SetBackColor(Label1, QColor(255, 255, 255));
    QFont dateFont(QStringLiteral("Meiryo UI"), 18);
    dateFont.setBold(true);
    Label1->setFont(dateFont);
    Command1 = new QPushButton(QStringLiteral("戻る"), this);
    PlaceTwips(Command1, 4620, 120, 1155, 435);
    SetBackColor(Command1, QColor(192, 192, 255));
    RichTextBox1 = new RichTextBox(this);
    PlaceTwips(RichTextBox1, kViewerLeft, kViewerTop, 5535, 3675);
    RichTextBox1->setReadOnly(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void Form7::Command1_Click()
{
    HideWindow(*this);
}

void Form7::resizeEvent(QResizeEvent*)
{
    const int w = PxToTwips(width()), h = PxToTwips(height());
    // The button sits 1600 twips left of the window's right edge; for the starting width of 6090
    // that is 4490.
    Command1->move(TwipsToPx(w - 1600), Command1->y());
    // With the starting 6090 x 4500 twips this gives 6090 - 240 - 400 = 5450 by 4500 - 660 - 700 =
    // 3140; a result of zero or below keeps the editor as it was.
    const int viewerWidth = w - kViewerLeft - 400, viewerHeight = h - kViewerTop - 700;
    if (viewerWidth > 0 && viewerHeight > 0) PlaceTwips(RichTextBox1, kViewerLeft, kViewerTop, viewerWidth, viewerHeight);
}

void OpenEntryViewer(const QDate& date)
{
    Form7& viewer = form7();
    ShowWindow(viewer);
    viewer.raise();
    viewer.activateWindow();
    viewer.Label1->setText(FormatDate(date, "yyyy年MM月dd日"));
    const QString path = DayEntryFilePath(date.year(), date.month(), date.day());
    RichTextBox* text = viewer.RichTextBox1;
    // A file that cannot be read must not leave another day's text under this date.
    if (FileIsPresent(path) && text->loadRtf(path))
        text->setBackColor(SettingColour(SettingRow::EntryBackColour));
    else
        text->clear();
}

Form7& form7() { return LoadedWindow<Form7>(WindowKind::Free); }
