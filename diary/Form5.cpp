/*
 * Runs the photo viewer window and opens it from the diary page's four photo slots.
 * OpenPhotoViewer checks the slot, puts up a notice on the diary page at the slot, reads the photo
 * and shows the viewer sized by ViewerLayoutOnOpen. The "次の画像" button steps gViewerSlot to the
 * next slot that has a path and lays the viewer out with ViewerLayoutOnNext. Layout values are
 * twips, kept as doubles until showPhoto rounds them. gViewerSlot, gDayPhotoPaths and
 * gDayPhotoCount are shared with the diary page.
 */
#include "diary/Form5.h"

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "diary/DayPhotos.h"
#include "diary/Form1.h"
#include "diary/PhotoStore.h"
#include "platform/Twips.h"

namespace {

constexpr int kImageLeft = 240;
constexpr int kImageTop = 660;
constexpr int kImageHeight = 4935;
constexpr int kClientHeight = 5940;
const QColor kButtonColour(192, 192, 255);

int roundTwips(double twips) { return static_cast<int>(std::lround(twips)); }

ViewerLayout baseLayout(int width, int height)
{
    ViewerLayout l;
    // The picture's height is fixed at 4935 twips and its width follows the aspect ratio. An
    // 800×600 photo gives 4935 × 800 / 600 = 6580, and the window becomes 240 + 6580 + 700 = 7520.
    // A zero height gives width 0.
    l.imageWidth = height > 0 ? kImageHeight * double(width) / height : 0;
    l.windowWidth = kImageLeft + l.imageWidth + 700;
    return l;
}

void showNotice(int slot, const QString& text)
{
    QLabel* l = form1().Label6;
    l->setText(text);
    l->show();
    // Only x changes: the notice moves under the slot and keeps its height on the page.
    l->move(TwipsToPx(roundTwips(PhotoSlotLeft(slot))), l->y());
}

int countDayPhotos()
{
    int n = 0;
    for (const QString& p : gDayPhotoPaths)
        if (!p.isEmpty()) ++n;
    return n;
}

void bringToFront(Form5& viewer)
{
    ShowWindow(viewer);
    viewer.raise();
    viewer.activateWindow();
}

}  // namespace

ViewerLayout ViewerLayoutOnOpen(int width, int height)
{
    ViewerLayout l = baseLayout(width, height);
    // The window is at least 3000 twips wide. The back button sits 1500 twips left of the right
    // edge, but never past 7500: 7520 gives 6020, and a 1600×600 photo (window 14100) gives 7500.
    if (l.windowWidth < 3000) l.windowWidth = 3000;
    l.backLeft = l.windowWidth - 1500;
    if (l.backLeft > 7500) l.backLeft = 7500;
    return l;
}

ViewerLayout ViewerLayoutOnNext(int width, int height)
{
    ViewerLayout l = baseLayout(width, height);
    // On "next" there is neither a minimum nor a cap: 800×600 puts the back button at 7520 − 1800
    // = 5720.
    l.backLeft = l.windowWidth - 1800;
    return l;
}

Form5::Form5()
{
    setWindowTitle(QStringLiteral("写真表示"));
    SetBackColor(this, QColor(86, 63, 45));
    resize(TwipsToPx(7335), TwipsToPx(kClientHeight));
    Image1 = new PictureBox(this);
    PlaceTwips(Image1, kImageLeft, kImageTop, 6855, kImageHeight);
    Command3 = new QPushButton(QStringLiteral("次の画像"), this);
    PlaceTwips(Command3, 300, 120, 1095, 435);
    Command1 = new QPushButton(QStringLiteral("戻る"), this);
    PlaceTwips(Command1, 5835, 120, 1155, 435);
    for (QPushButton* b : {Command3, Command1}) SetBackColor(b, kButtonColour);
    Label1 = new QLabel(QStringLiteral("次の画像を表示します。"), this);
    PlaceTwips(Label1, 360, 780, 3000, 300);
    SetForeColor(Label1, QColor(0, 0, 255));
    SetBackColor(Label1, QColor(230, 220, 255));
    Label1->hide();
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void Form5::showPhoto(const QImage& picture, const ViewerLayout& layout)
{
    layout_ = layout;
    Image1->setPicture(QPixmap::fromImage(picture));
    PlaceTwips(Image1, kImageLeft, kImageTop, roundTwips(layout.imageWidth), kImageHeight);
    resize(TwipsToPx(roundTwips(layout.windowWidth)), TwipsToPx(kClientHeight));
    Command1->move(TwipsToPx(roundTwips(layout.backLeft)), Command1->y());
}

void Form5::Command3_Click()
{
    for (int i = 0; i < 4; ++i) {
        // The slot steps 1→2→3→4→1; from 4, 4 % 4 + 1 = 1. After four steps without any path, the
        // loop ends back at the starting slot.
        gViewerSlot = gViewerSlot % 4 + 1;
        if (!gDayPhotoPaths[gViewerSlot].isEmpty()) break;
    }
    Label1->show();
    // Lets the label paint before the read.
    DoEvents();
    // A photo that went missing or bad since the day was loaded leaves the
    // last one on show.
    const QImage picture = ReadPhotoPicture(gDayPhotoPaths[gViewerSlot]);
    if (!picture.isNull()) showPhoto(picture, ViewerLayoutOnNext(picture.width(), picture.height()));
    form1().Label6->hide();
    bringToFront(*this);
    // The label stays up 0.2 s after the viewer is raised.
    WaitSeconds(0.2);
    Label1->hide();
}

void Form5::Command1_Click()
{
    HideWindow(*this);
}

void OpenPhotoViewer(int slot)
{
    // Slot numbers outside 1..4 are ignored.
    if (slot < 1 || slot > 4) return;
    gViewerSlot = slot;
    QLabel* notice = form1().Label6;
    // An empty slot shows "No Photo" for 0.2 s and leaves the viewer untouched.
    if (gDayPhotoPaths[slot].isEmpty()) {
        showNotice(slot, QStringLiteral("No Photo"));
        WaitSeconds(0.2);
        notice->hide();
        return;
    }
    showNotice(slot, QStringLiteral("クリックした写真を表示します。"));
    DoEvents();
    Form5& viewer = form5();
    // The viewer is hidden and cleared before the read, so a failed read leaves it hidden with no
    // picture.
    HideWindow(viewer);
    viewer.Image1->setPicture(QPixmap());
    const QImage picture = ReadPhotoPicture(gDayPhotoPaths[slot]);
    if (picture.isNull()) {
        notice->hide();
        return;
    }
    viewer.showPhoto(picture, ViewerLayoutOnOpen(picture.width(), picture.height()));
    notice->hide();
    gDayPhotoCount = countDayPhotos();
    // The count is taken again from the paths, and "次の画像" is enabled only when more than one photo
    // exists.
    viewer.Command3->setEnabled(gDayPhotoCount > 1);
    bringToFront(viewer);
}

Form5& form5() { return LoadedWindow<Form5>(WindowKind::Free); }
