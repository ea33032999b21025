/*
 * Tests the diary page's four photo slots and the photo viewer window opened from them. Covered
 * are the viewer layout computed from a picture's pixel size, stepping through filled slots, slot
 * widths taken from picture proportions, decoding at slot height, the loading notice, empty slots
 * for bad stored files, which clicks open the picture dialog, and each slot's pointer help. The
 * fixture's storeDay writes photo record 1, copies the named test pictures into Photo/PT2024,
 * selects that record and reloads the shown day. Most tests start from it. Lengths are in twips
 * unless converted with TwipsToPx.
 */
#include <QTest>
#include <QTimer>

#include "app/MDIForm1.h"
#include "core/Messages.h"
#include "diary/DayPhotos.h"
#include "diary/Form1.h"
#include "diary/Form5.h"
#include "diary/PhotoStore.h"
#include "platform/Twips.h"
#include "tests/diary/PhotoMemoFixture.h"
#include "tests/support/PointerInput.h"

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    // Raised once per paint event on any watched widget and never reset, so a test compares it
    // against zero after the work it watches.
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++count;
        // Returning false passes the paint on to the widget, so counting leaves what is drawn
        // unchanged.
        return false;
    }
};

class PhotoViewerTest : public PhotoDayTest {
protected:
    // Photo record 1 naming the given stored files by slot, copied into the store.
    void storeDay(const QMap<int, QString>& pictures)
    {
        // QFile::copy does not create folders, so the store folder has to exist before the
        // pictures are copied in.
        QDir().mkpath(path(QStringLiteral("Photo/PT2024")));
        PhotoRecord r;
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            QFile::copy(TestDataPath(QStringLiteral("pictures/") + it.value()),
                        path(QStringLiteral("Photo/PT2024/")) + it.value());
            // Each slot keeps a path relative to the photo store with a backslash separator, the
            // form the day's load reads back; slots absent from the map keep the record's
            // defaults.
            r.FilePath[it.key()] = QStringLiteral("PT2024\\") + it.value();
        }
        r.SelfRecNo = 1;
        WriteFileBytes(path(QStringLiteral("DataCabinet/添付画像.dat")), EncodeRecord(r));
        // Pointing gPhotoRecNo at record 1 before the load makes LoadShownDayPhotos read the
        // record just written.
        gPhotoRecNo = 1;
        LoadShownDayPhotos();
    }
};

TEST(PhotoViewerLayout, SizesFollowThePictureProportions)
{
    // The open rows fit image = 4935 × w / h, window = image + 940 with a floor of 3000, and back
    // = window − 1500 with a ceiling of 7500. For 4000x3000 that gives 6580, 7520 and 6020; for
    // 100x1000 the window rises from 1433.5 to 3000, so back is 1500.
    const struct {
        int w, h;
        double image, window, back;
    } open[] = {
        {4000, 3000, 6580, 7520, 6020},
        {3000, 4000, 3701.25, 4641.25, 3141.25},
        {3000, 1000, 14805, 15745, 7500},  // the button stops at 7500
        {100, 1000, 493.5, 3000, 1500},    // the window is at least 3000 wide
    };
    for (const auto& c : open) {
        const ViewerLayout l = ViewerLayoutOnOpen(c.w, c.h);
        EXPECT_DOUBLE_EQ(l.imageWidth, c.image) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(l.windowWidth, c.window) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(l.backLeft, c.back) << c.w << "x" << c.h;
    }
    // After Next, the rows fit back = window − 1800 with neither the 3000 floor nor the 7500
    // ceiling: 3000x1000 keeps 15745 and 13945, and 100x1000 gives a 1433.5 window with back at
    // −366.5.
    const struct {
        int w, h;
        double window, back;
    } next[] = {
        {4000, 3000, 7520, 5720},
        {3000, 1000, 15745, 13945},
        {100, 1000, 1433.5, -366.5},
    };
    for (const auto& c : next) {
        const ViewerLayout l = ViewerLayoutOnNext(c.w, c.h);
        EXPECT_DOUBLE_EQ(l.windowWidth, c.window) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(l.backLeft, c.back) << c.w << "x" << c.h;
    }
}

TEST_F(PhotoViewerTest, NextStepsThroughTheFilledSlotsOnly)
{
    storeDay({{1, QStringLiteral("landscape.jpg")}, {3, QStringLiteral("portrait.jpg")}});
    EXPECT_EQ(gDayPhotoCount, 2);
    // A plain left click on a filled slot opens the viewer on that slot.
    form1().Image1_MouseDown(1, MouseArgs{MouseButton::Left, 0, 0, 0});
    Form5& viewer = form5();
    ASSERT_TRUE(IsWindowShown(viewer));
    EXPECT_TRUE(viewer.Command3->isEnabled());
    EXPECT_DOUBLE_EQ(viewer.layout().imageWidth, 6580);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("写真表示"));
    // Slots 2 and 4 are empty, so from slot 1 Next goes to 3 and wraps back to 1, twice over; the
    // width alternates between the landscape 6580 and the portrait 3701.25.
    const int expected[] = {3, 1, 3, 1};
    for (int slot : expected) {
        viewer.Command3->click();
        EXPECT_EQ(gViewerSlot, slot);
        EXPECT_DOUBLE_EQ(viewer.layout().imageWidth, slot == 3 ? 3701.25 : 6580);
        EXPECT_FALSE(viewer.Label1->isVisible());
    }
    // Command1 hides the viewer again.
    viewer.Command1->click();
    EXPECT_FALSE(IsWindowShown(viewer));
}

TEST_F(PhotoViewerTest, OnePhotoDisablesNext)
{
    storeDay({{2, QStringLiteral("panorama.bmp")}});
    OpenPhotoViewer(2);
    ASSERT_TRUE(IsWindowShown(form5()));
    // With a single photo there is nothing to step to, so Command3 is disabled.
    EXPECT_FALSE(form5().Command3->isEnabled());
    EXPECT_DOUBLE_EQ(form5().layout().backLeft, 7500);
}

TEST_F(PhotoViewerTest, SlotsTakeTheirWidthFromThePictureAndStandInARow)
{
    storeDay({{1, QStringLiteral("landscape.jpg")}, {3, QStringLiteral("panorama.bmp")}});
    // Slot width is 1005 × w / h of its picture and 1785 when empty: the landscape slot gets 1340
    // and the panorama 3015. Each left is the previous left plus its width plus 75, e.g. slot 2 at
    // 420 + 1340 + 75 = 1835 and slot 3 at 1835 + 1785 + 75 = 3695.
    const double widths[] = {1005.0 * 40 / 30, 1785, 3015, 1785};
    double left = 420;
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_DOUBLE_EQ(PhotoSlotWidth(slot), widths[slot - 1]) << slot;
        EXPECT_DOUBLE_EQ(PhotoSlotLeft(slot), left) << slot;
        left += widths[slot - 1] + 75;
    }
    // After a reset every slot is 1785 wide again, so the lefts step by 1785 + 75 = 1860 from 420.
    ResetPhotoFrames();
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_DOUBLE_EQ(PhotoSlotWidth(slot), 1785);
        EXPECT_DOUBLE_EQ(PhotoSlotLeft(slot), 420 + (slot - 1) * 1860);
    }
}

// A slot shows a small picture: each photo is decoded at the slot's height
// (never above its own), while the slot keeps the stored ratio and the
// viewer shows the photo whole.
TEST_F(PhotoViewerTest, SlotsDecodeEachPhotoAtTheirHeightAndTheViewerShowsItWhole)
{
    const struct {
        int slot;
        const char* name;
        QSize size;
    } photos[] = {
        {1, "大きい.jpg", {1024, 768}},
        {2, "縦長.bmp", {300, 900}},
        {3, "小さい.jpg", {40, 30}},  // lower than the slot: as it is
    };
    const QString store = path(QStringLiteral("Photo/PT2024/"));
    QDir().mkpath(store);
    PhotoRecord r;
    for (const auto& p : photos) {
        QImage picture(p.size, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        ASSERT_TRUE(picture.save(store + QString::fromUtf8(p.name)));
        r.FilePath[p.slot] = QStringLiteral("PT2024\\") + QString::fromUtf8(p.name);
    }
    r.SelfRecNo = 1;
    WriteFileBytes(path(QStringLiteral("DataCabinet/添付画像.dat")), EncodeRecord(r));
    gPhotoRecNo = 1;
    LoadShownDayPhotos();
    // The slot's 1005-twip height in pixels is the decode limit for every photo.
    const int height = TwipsToPx(1005);  // the slot's height on the page
    for (const auto& p : photos) {
        SCOPED_TRACE(p.name);
        // Only photos taller than the limit are scaled down with their ratio kept; the 40x30 photo
        // keeps its size.
        const QSize shown = p.size.height() > height ? p.size.scaled(p.size.width(), height, Qt::KeepAspectRatio) : p.size;
        EXPECT_EQ(form1().Image1[p.slot]->picture().size(), shown);
        // The slot width follows the photo's own pixel ratio, not the decoded one: 300x900 gives
        // 1005 × 300 / 900 = 335.
        EXPECT_DOUBLE_EQ(PhotoSlotWidth(p.slot), 1005.0 * p.size.width() / p.size.height());
        OpenPhotoViewer(p.slot);
        // The viewer decodes the file again at full size instead of reusing the slot's small copy.
        EXPECT_EQ(form5().Image1->picture().size(), p.size);
    }

    // A photo being added is shown as the day's load shows it.
    QImage wide(QSize(2000, 1000), QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    QDir().mkpath(sourceRoot());
    ASSERT_TRUE(wide.save(sourceRoot() + QStringLiteral("横長.jpg")));
    // A photo dropped on slot 4 goes through the same decode, and its 2:1 ratio gives 1005 × 2 =
    // 2010.
    form1().Image1_OLEDragDrop(4, sourceRoot() + QStringLiteral("横長.jpg"));
    EXPECT_EQ(form1().Image1[4]->picture().size(), QSize(2000, 1000).scaled(2000, height, Qt::KeepAspectRatio));
    EXPECT_DOUBLE_EQ(PhotoSlotWidth(4), 1005.0 * 2);
}

// What the page shows while a day's photos load, as a day selection loads them.
TEST_F(PhotoViewerTest, TheLoadingNoticeStandsAtItsPlaceAndIsPaintedWhileThePhotosLoad)
{
    Form1& page = form1();
    // The page has to be shown and exposed, or the notice could never receive a paint event.
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    storeDay({{1, QStringLiteral("landscape.jpg")}});
    QLabel* notice = page.Label6;
    notice->move(0, notice->y());  // where a click on a slot leaves it
    struct Seen {
        bool shown = false;
        QString text;
        int left = -1;
    } seen;
    PaintCounter paints;
    notice->installEventFilter(&paints);
    // The zero-delay timer fires inside the event processing done during the load, so it records
    // the notice as it stands mid-load.
    QTimer::singleShot(0, &page, [&] { seen = {notice->isVisible(), notice->text(), notice->x()}; });
    const qint64 before = waits->waitedMs();
    // The argument is in seconds: 0.1 shows up as exactly 100 ms on the fake wait service, with
    // input held for at least one wait.
    LoadShownDayPhotos(0.1);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("写真を読み込んでいます。"));
    EXPECT_EQ(seen.left, TwipsToPx(2020));
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(waits->waitedMs() - before, 100);
    EXPECT_GT(waits->inputHeldWaits(), 0);
    // The notice is hidden again once the load finishes.
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(gDayPhotoCount, 1);
}

TEST_F(PhotoViewerTest, MissingBadOrEscapingStoredPhotoShowsAnEmptySlot)
{
    storeDay({{1, QStringLiteral("landscape.jpg")}, {2, QStringLiteral("portrait.jpg")},
              {3, QStringLiteral("small.gif")}});
    // Slot 4 names a good picture, but outside the photo store.
    QFile::copy(TestDataPath(QStringLiteral("pictures/landscape.jpg")), path(QStringLiteral("outside.jpg")));
    PhotoRecord r;
    DecodeRecord(ReadFileBytes(path(QStringLiteral("DataCabinet/添付画像.dat"))), r);
    r.FilePath[4] = QStringLiteral("PT2024\\..\\..\\outside.jpg");
    WriteFileBytes(path(QStringLiteral("DataCabinet/添付画像.dat")), EncodeRecord(r));
    // The record's bytes are kept to show that the load does not rewrite a record that names bad
    // files.
    const QByteArray record = ReadFileBytes(path(QStringLiteral("DataCabinet/添付画像.dat")));
    // Slot 2's file goes missing, and slot 3's is overwritten with bytes that are not a valid GIF.
    QFile::remove(path(QStringLiteral("Photo/PT2024/portrait.jpg")));
    WriteFileBytes(path(QStringLiteral("Photo/PT2024/small.gif")), "GIF89a broken");
    LoadShownDayPhotos();
    // Only slot 1 loads; slots 2 to 4 end with no path and the empty-slot width.
    EXPECT_EQ(gDayPhotoCount, 1);
    for (int slot : {2, 3, 4}) {
        EXPECT_TRUE(gDayPhotoPaths[slot].isEmpty()) << slot;
        EXPECT_DOUBLE_EQ(PhotoSlotWidth(slot), 1785) << slot;
    }
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/添付画像.dat"))), record);

    const qint64 waitedBefore = waits->waitedMs();
    // A click on an empty slot sets Label6 to "No Photo", waits 200 ms, hides it again and opens
    // no viewer.
    form1().Image1_MouseDown(2, MouseArgs{MouseButton::Left, 0, 0, 0});
    EXPECT_EQ(form1().Label6->text(), QStringLiteral("No Photo"));
    EXPECT_FALSE(form1().Label6->isVisible());
    EXPECT_EQ(waits->waitedMs() - waitedBefore, 200);
    EXPECT_FALSE(IsWindowShown(form5()));
}

TEST_F(PhotoViewerTest, OnlyShiftAloneOpensThePictureDialog)
{
    const struct {
        int button, shift;
        bool dialog, viewer;
    } cases[] = {
        {MouseButton::Left, ShiftState::Shift, true, false},
        {MouseButton::Right, ShiftState::Shift, true, false},
        {MouseButton::Left, ShiftState::Shift | ShiftState::Ctrl, false, false},
        {MouseButton::Left, ShiftState::Ctrl, false, false},
        {MouseButton::Right, 0, false, true},
    };
    storeDay({{1, QStringLiteral("landscape.jpg")}});
    for (const auto& c : cases) {
        // The viewer is hidden before each case, so each check sees only what that case opened.
        HideWindow(form5());
        // Counting the filters before the click measures exactly one dialog per case.
        const qsizetype asked = dialogs->lastFilters.size();
        if (c.dialog) boxes->answer(Msg::OK);  // the dialog is cancelled: its message
        form1().Image1_MouseDown(1, MouseArgs{c.button, c.shift, 0, 0});
        EXPECT_EQ(dialogs->lastFilters.size() - asked, c.dialog ? 1 : 0) << c.button << "/" << c.shift;
        EXPECT_EQ(IsWindowShown(form5()), c.viewer) << c.button << "/" << c.shift;
        // No answer may be left over: the queued OK is used up whenever the dialog ran, and no
        // unexpected box appears in any other case.
        EXPECT_EQ(boxes->pendingAnswers(), 0u);
    }
}

TEST_F(PhotoViewerTest, DialogChoiceIsStoredForTheSlot)
{
    // The queued file is what the faked dialog returns as the user's choice.
    dialogs->files.push_back(sourcePicture(QStringLiteral("small.gif"), QStringLiteral("選んだ.gif")));
    form1().Image1_MouseDown(2, MouseArgs{MouseButton::Left, ShiftState::Shift, 0, 0});
    // The choice is copied into the store and written to record 1, slot 2, as a 128-wide encoded
    // text field.
    EXPECT_EQ(pathField(photoFile(), 1, 2), EncodeTextField(QStringLiteral("PT2024\\選んだ.gif"), 128));
    // A width of 1005 means the chosen picture is as wide as it is tall.
    EXPECT_DOUBLE_EQ(PhotoSlotWidth(2), 1005);
}

TEST_F(PhotoViewerTest, EachSlotExplainsItselfAndTheFrameAroundThemEmptiesTheLine)
{
    mdiForm1().setGeometryTwips(90, 75, 15000, 10100);
    ShowWindowMaximised(form1());
    Form1& f = form1();
    const char* const help[] = {
        "ここにドラッグアンドドロップすると画像を読み込みます。",
        "Shift+クリックでファイル選択メニューから画像を読み込みます。",
        "読込可能なファイルの拡張子は bmp , gif, jpg, jpeg, wmf, ico　です。",
        "フォーマットが一致していない場合、読込が出来ない場合があります。",
    };
    // Below the slots, on the frame itself.
    const QPoint onFrame(3, f.Frame13->height() - 3);
    // The point must land on the frame and not on a slot, or the clearing step would test a slot
    // instead.
    ASSERT_EQ(ControlUnderPointer(f.Frame13, onFrame), f.Frame13);
    for (int i = 1; i <= 4; ++i) {
        MovePointerTo(f.Image1[i]);
        EXPECT_EQ(mdiForm1().Label1->text(), QString::fromUtf8(help[i - 1])) << i;
        // Moving back onto the frame empties the help line, so each slot's text is checked
        // starting from empty.
        MovePointerTo(f.Frame13, onFrame);
        EXPECT_EQ(mdiForm1().Label1->text(), QString()) << i;
    }
}
