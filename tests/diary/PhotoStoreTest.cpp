/*
 * Checks storing a dropped or chosen photo for the open diary day. The photo file holds
 * fixed-length records with four 128-byte path slots; bytes 512 and 516 hold the record's number
 * and its day's diary record number. Bytes 6 and 10 of a diary record hold its own number and its
 * photo record link. Around the record writes, the tests cover drag answers, new and rewritten
 * records, cut or damaged files, name fitting, refused pictures and failed copies. PhotoDayTest
 * supplies the 2024..2034 index, the photo folder and 2024-05-15 as the open day.
 */
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QImageReader>
#include <cerrno>
#include <QTest>
#include <QTimer>

#include "app/MDIForm1.h"
#include "core/RecordFileCheck.h"
#include "diary/DayPhotos.h"
#include "diary/Form1.h"
#include "diary/PhotoStore.h"
#include "platform/WidgetEvents.h"
#include "platform/Cp932.h"
#include "platform/Twips.h"
#include "tests/diary/PhotoMemoFixture.h"
#include "tests/support/PointerInput.h"

namespace {

QByteArray field(const QString& stored)
{
    // Encodes a stored path the way a 128-byte path slot holds it, for byte comparison with
    // pathField.
    return EncodeTextField(stored, 128);
}

QString markCellText(const QDate& d)
{
    // Cell 0 means the date is not in the shown month, so there is no text to read.
    const int k = CalendarCellOfDate(DateText(d));
    if (k == 0) return {};
    // The cell's text is read one row below its stored position, where the photo mark "■" appears.
    return form1().VSFlexGrid1->text(gCalendarCellPos[k].Row + 1, gCalendarCellPos[k].Col);
}

struct DragAnswer {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// A drag of `file` (none: of text only) that enters the middle of a slot and
// ends there with an event of `type`, Shift held, so that a source offering
// a move proposes it.
DragAnswer dragOverSlot(QEvent::Type type, int slot, const QString& file, Qt::DropActions offered)
{
    QMimeData data;
    if (file.isEmpty()) data.setText(QStringLiteral("写真"));
    else data.setUrls({QUrl::fromLocalFile(file)});
    // Each slot is its own widget, Image1[slot], and the drag goes to its centre.
    QWidget* target = form1().Image1[slot];
    const QPoint at(target->width() / 2, target->height() / 2);
    // Every drag starts with an enter, so a move or drop always follows the enter's answer, as in
    // a real drag.
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (type == QEvent::DragEnter) return {enter.isAccepted(), enter.dropAction()};
    if (type == QEvent::DragMove) {
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(target, &move);
        return {move.isAccepted(), move.dropAction()};
    }
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

}  // namespace

class PhotoStoreTest : public PhotoDayTest {};

// The store keeps a copy: a source that offers a move is answered with a
// copy, or it would delete its file, also when the photo is then refused.
TEST_F(PhotoStoreTest, DropsAreTakenAsCopiesAndRefusedWhileAPhotoIsBeingStored)
{
    const QDate day(2024, 5, 15);
    const QString source = sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("IMG.JPG"));
    // A source offering only a move is refused, because the store can only take a copy. Text
    // without a file is refused whatever is offered.
    const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
    const struct {
        QEvent::Type type;
        QString file;
        Qt::DropActions offered;
        bool accepted;
    } cases[] = {
        {QEvent::DragEnter, source, copyOrMove, true},
        {QEvent::DragMove, source, copyOrMove, true},
        {QEvent::DragEnter, source, Qt::MoveAction, false},
        {QEvent::Drop, source, Qt::MoveAction, false},
        {QEvent::DragEnter, QString(), copyOrMove, false},
        {QEvent::Drop, QString(), copyOrMove, false},
    };
    for (const auto& c : cases) {
        const DragAnswer answer = dragOverSlot(c.type, 1, c.file, c.offered);
        EXPECT_EQ(answer.accepted, c.accepted) << int(c.type) << " " << c.file.toStdString();
        if (c.accepted) {
            // Accepted drags must answer with a copy even when Shift would propose a move.
            EXPECT_EQ(answer.action, Qt::CopyAction) << int(c.type);
        }
    }
    EXPECT_EQ(photoRecNo(day), 0) << "no refused drop stores a photo";

    // A second drop while the first photo is being stored is refused, not
    // taken and then left unstored.
    const QString second = sourcePicture(QStringLiteral("portrait.jpg"), QStringLiteral("second.jpg"));
    std::optional<DragAnswer> duringStore;
    // The single shot runs inside the first drop while its store lets events run. The nested drop
    // on slot 2 must be refused.
    QTimer::singleShot(0, [&] { duringStore = dragOverSlot(QEvent::Drop, 2, second, copyOrMove); });
    const DragAnswer first = dragOverSlot(QEvent::Drop, 1, source, copyOrMove);
    EXPECT_TRUE(first.accepted);
    EXPECT_EQ(first.action, Qt::CopyAction);
    ASSERT_TRUE(duringStore.has_value()) << "the store lets events run";
    EXPECT_FALSE(duringStore->accepted);
    EXPECT_EQ(photoRecNo(day), 1);
    EXPECT_EQ(pathField(photoFile(), 1, 1), field(QStringLiteral("PT2024\\IMG.JPG")));
    // Slot 2 stays blank, so the refused drop stored nothing later either.
    EXPECT_EQ(pathField(photoFile(), 1, 2), QByteArray(128, ' '));
    EXPECT_TRUE(QFile::exists(source)) << "the dropped file stays where it was";
}

TEST_F(PhotoStoreTest, FirstPhotoOfADayAppendsARecordAndLinksTheDay)
{
    const QDate day(2024, 5, 15);
    FillCalendarMonth(2024, 5);
    const QString source = sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("IMG.JPG"));
    // Loading with 0 shows the day as having no photos, which shows the drop hint.
    LoadShownDayPhotos(0);
    ASSERT_FALSE(form1().Label20->isHidden()) << "a day without photos shows the drop hint";
    form1().Image1_OLEDragDrop(2, source);

    const int d = diaryRecNo(day);
    const QByteArray photos = photoFile();
    ASSERT_EQ(photos.size(), kPhotoRecordLength);
    EXPECT_EQ(pathField(photos, 1, 1), QByteArray(128, ' '));
    EXPECT_EQ(pathField(photos, 1, 2), field(QStringLiteral("PT2024\\IMG.JPG")));
    EXPECT_EQ(pathField(photos, 1, 3), QByteArray(128, ' '));
    EXPECT_EQ(pathField(photos, 1, 4), QByteArray(128, ' '));
    // The new record's own number, 1, followed by the diary record number of its day.
    EXPECT_EQ(int32At(photos, 512), 1);
    EXPECT_EQ(int32At(photos, 516), d);
    const QByteArray diary = diaryFile();
    // The diary record keeps its own number at byte 6 and now links photo record 1 at byte 10.
    EXPECT_EQ(int32At(diary, (d - 1) * kDiaryRecordLength + 6), d);
    EXPECT_EQ(int32At(diary, (d - 1) * kDiaryRecordLength + 10), 1);
    EXPECT_EQ(photoRecNo(day), 1);
    EXPECT_EQ(gPhotoRecNo, 1);
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("Photo/PT2024/IMG.JPG"))), ReadFileBytes(source));
    // The slot's path is the dropped source, while the store holds a copy under PT2024.
    EXPECT_EQ(gDayPhotoPaths[2], source);
    EXPECT_EQ(markCellText(day).count(QStringLiteral("■")), 1);
    EXPECT_EQ(form1().コメント表示->text(), QStringLiteral("指定の写真を保存しました。"));
    EXPECT_FALSE(form1().Label6->isVisible());
    EXPECT_TRUE(form1().Label20->isHidden()) << "the day has a photo record now";
}

// The saved-photo notice blinks over the photo frame, then the box goes back
// to its place.
TEST_F(PhotoStoreTest, TheSavedNoticeBlinksOverThePhotoFrame)
{
    Form1& f = form1();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QLabel* notice = f.コメント表示;
    const QRect frame(f.Frame13->mapTo(&f, QPoint(0, 0)), f.Frame13->size());
    std::vector<QRect> shownAt;
    QTimer timer;
    // Samples the notice at every turn of the event loop during the store, recording it only when
    // it is visible and on top at its own centre.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (notice->isVisible() && f.childAt(notice->geometry().center()) == notice) shownAt.push_back(notice->geometry());
    });
    timer.start(0);
    f.Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("IMG.JPG")));
    timer.stop();
    ASSERT_FALSE(shownAt.empty());
    for (const QRect& r : shownAt) {
        EXPECT_EQ(r.left(), frame.left());
        EXPECT_EQ(r.width(), frame.width());
        // The notice is centred on the photo frame within 1 pixel.
        EXPECT_LE(std::abs(r.center().y() - frame.center().y()), 1);
    }
    EXPECT_LE(notice->fontMetrics().horizontalAdvance(QStringLiteral("指定の写真を保存しました。")), frame.width());
    // Once the store ends, the notice box is back at its design place in twips.
    EXPECT_EQ(notice->geometry(), QRect(TwipsToPx(2580), TwipsToPx(4080), TwipsToPx(9315), TwipsToPx(465)));
}

TEST_F(PhotoStoreTest, LaterPhotosOfTheDayRewriteItsRecordAndKeepReplacedCopies)
{
    const QDate day(2024, 5, 15);
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("a.jpg")));
    form1().Image1_OLEDragDrop(3, sourcePicture(QStringLiteral("portrait.jpg"), QStringLiteral("b.jpg")));
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("small.gif"), QStringLiteral("c.gif")));

    const QByteArray photos = photoFile();
    ASSERT_EQ(photos.size(), kPhotoRecordLength);
    // The third drop replaces slot 1 in the same record; slot 3 keeps b.jpg and slot 2 stays
    // blank.
    EXPECT_EQ(pathField(photos, 1, 1), field(QStringLiteral("PT2024\\c.gif")));
    EXPECT_EQ(pathField(photos, 1, 2), QByteArray(128, ' '));
    EXPECT_EQ(pathField(photos, 1, 3), field(QStringLiteral("PT2024\\b.jpg")));
    EXPECT_EQ(photoRecNo(day), 1);
    // The replaced copy a.jpg stays in the store.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Photo/PT2024/a.jpg"))));
    // Slot widths follow the picture's shape: 1005 for landscape, 1005 × 30 / 40 = 753.75 for
    // portrait.
    EXPECT_DOUBLE_EQ(PhotoSlotWidth(1), 1005.0);
    EXPECT_DOUBLE_EQ(PhotoSlotWidth(3), 1005.0 * 30 / 40);
}

TEST_F(PhotoStoreTest, LinkPastTheEndOfThePhotoFileGetsTheDayANewRecord)
{
    // Photo record 1 belongs to another day; this day's link names record 7,
    // which the file does not hold.
    const QDate other(2024, 5, 2), day(2024, 5, 15);
    openDay(other);
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("a.jpg")));
    ASSERT_EQ(photoFile().size(), kPhotoRecordLength);
    // Points the day at record 7 while the file holds only record 1, so the new photo must be
    // appended as record 2.
    gDayIndex.set({2024, 5, 15, DayKindPhotoRecord}, 7);
    openDay(day);
    form1().Image1_OLEDragDrop(2, sourcePicture(QStringLiteral("portrait.jpg"), QStringLiteral("b.jpg")));

    const QByteArray photos = photoFile();
    ASSERT_EQ(photos.size(), 2 * kPhotoRecordLength);
    EXPECT_EQ(pathField(photos, 2, 1), QByteArray(128, ' '));
    EXPECT_EQ(pathField(photos, 2, 2), field(QStringLiteral("PT2024\\b.jpg")));
    EXPECT_EQ(int32At(photos, kPhotoRecordLength + 512), 2);
    EXPECT_EQ(photoRecNo(day), 2);
    EXPECT_EQ(int32At(diaryFile(), (diaryRecNo(day) - 1) * kDiaryRecordLength + 10), 2);
    EXPECT_EQ(pathField(photos, 1, 1), field(QStringLiteral("PT2024\\a.jpg"))) << "the other day keeps its record";
}

// A day that links another day's photo record (its back link names that
// day) gets a record of its own for a new photo; the other day's record and
// photos stay as they were.
TEST_F(PhotoStoreTest, DayLinkingAnotherDaysRecordGetsANewRecordOfItsOwn)
{
    const QDate owner(2026, 12, 16), sharer(2026, 10, 21);
    openDay(owner);
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("a.jpg")));
    const QByteArray ownersRecord = photoFile();
    ASSERT_EQ(ownersRecord.size(), kPhotoRecordLength);
    // The sharing as a damaged diary file holds it, and the index built from it.
    CloseAllSlots();
    QByteArray diary = diaryFile();
    // Sets the sharer's photo link, at byte 10 of its diary record, to little-endian 1, the
    // owner's record.
    diary.replace((diaryRecNo(sharer) - 1) * kDiaryRecordLength + 10, 4, QByteArray("\x01\0\0\0", 4));
    WriteFileBytes(path(QStringLiteral("DataCabinet/日記.dat")), diary);
    gDayIndex.set({sharer.year(), sharer.month(), sharer.day(), DayKindPhotoRecord}, 1);

    openDay(sharer);
    form1().Image1_OLEDragDrop(2, sourcePicture(QStringLiteral("portrait.jpg"), QStringLiteral("b.jpg")));

    const QByteArray photos = photoFile();
    ASSERT_EQ(photos.size(), 2 * kPhotoRecordLength);
    EXPECT_EQ(photos.left(kPhotoRecordLength), ownersRecord) << "the owner's record is untouched";
    EXPECT_EQ(pathField(photos, 2, 1), QByteArray(128, ' '));
    EXPECT_EQ(pathField(photos, 2, 2), field(QStringLiteral("PT2026\\b.jpg")));
    // The new record's back link names the sharer, so the record is the sharer's own.
    EXPECT_EQ(int32At(photos, kPhotoRecordLength + 516), diaryRecNo(sharer));
    EXPECT_EQ(photoRecNo(sharer), 2);
    EXPECT_EQ(int32At(diaryFile(), (diaryRecNo(sharer) - 1) * kDiaryRecordLength + 10), 2);
    EXPECT_EQ(int32At(diaryFile(), (diaryRecNo(owner) - 1) * kDiaryRecordLength + 10), 1);
    LoadDayPhotos(photoRecNo(owner));
    EXPECT_EQ(gDayPhotoCount, 1);
    EXPECT_EQ(gDayPhotoPaths[1], path(QStringLiteral("Photo/PT2026/a.jpg")));
}

// A cut-short photo file loses the records of days that still link them. A
// photo added to another day must not take one of those numbers: the new
// record goes after them, the lost numbers become blank records, and each
// day keeps photos of its own.
TEST_F(PhotoStoreTest, NewRecordPassesOverNumbersThatDaysOfACutFileStillLink)
{
    struct Case {
        const char* name;
        int keptBytes;
    };
    // Whole records kept: 2, 2 and 1, so the first lost number is 3, 3 and 2.
    const Case cases[] = {
        {"last record cut short", 3 * kPhotoRecordLength - 100},
        {"last record gone whole", 2 * kPhotoRecordLength},
        {"two records lost", kPhotoRecordLength + 100},
    };
    const QDate first(2024, 5, 2), cut[] = {QDate(2024, 5, 3), QDate(2024, 5, 4)}, other(2024, 5, 15);
    const QString stored = path(QStringLiteral("Photo/PT2024/"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(QStringLiteral("DataCabinet/添付画像.dat")));
        QDir(path(QStringLiteral("Photo"))).removeRecursively();
        QFile::remove(path(QStringLiteral("DataCabinet/日記.dat")));
        // The diary file is removed before the index is rebuilt, so each case starts with no
        // links.
        BuildDiaryDayIndex();  // every link back to 0
        openDay(first);
        form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("a.jpg")));
        openDay(cut[0]);
        form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("b.jpg")));
        openDay(cut[1]);
        form1().Image1_OLEDragDrop(2, sourcePicture(QStringLiteral("portrait.jpg"), QStringLiteral("b2.jpg")));
        ASSERT_EQ(photoFile().size(), 3 * kPhotoRecordLength);
        CloseAllSlots();
        QFile photos(path(QStringLiteral("DataCabinet/添付画像.dat")));
        ASSERT_TRUE(photos.resize(c.keptBytes));
        // Keeps only whole records; the cut-short tail is compared as a blank record below.
        const QByteArray kept = photoFile().left(c.keptBytes / kPhotoRecordLength * kPhotoRecordLength);
        const int firstLost = c.keptBytes / kPhotoRecordLength + 1;

        openDay(other);
        form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("small.gif"), QStringLiteral("c.gif")));

        QByteArray file = photoFile();
        // The new record is number 4, after all three numbers that days still link, even when the
        // file held fewer.
        ASSERT_EQ(file.size(), 4 * kPhotoRecordLength);
        EXPECT_EQ(photoRecNo(other), 4);
        EXPECT_EQ(int32At(diaryFile(), (diaryRecNo(other) - 1) * kDiaryRecordLength + 10), 4);
        EXPECT_EQ(pathField(file, 4, 1), field(QStringLiteral("PT2024\\c.gif")));
        EXPECT_EQ(int32At(file, 3 * kPhotoRecordLength + 516), diaryRecNo(other));
        EXPECT_EQ(file.left(kept.size()), kept) << "the records the file kept are untouched";
        for (int n = firstLost; n <= 3; ++n) {
            // A blank record carries its own number n and back link 0.
            const PhotoRecord blank{{}, n, 0};
            EXPECT_EQ(file.mid((n - 1) * kPhotoRecordLength, kPhotoRecordLength), EncodeRecord(blank)) << n;
            // Record 2 belongs to cut[0] and record 3 to cut[1].
            const QDate lostDay = cut[n - 2];
            EXPECT_EQ(int32At(diaryFile(), (diaryRecNo(lostDay) - 1) * kDiaryRecordLength + 10), n)
                << "the day keeps its link";
            LoadDayPhotos(n);
            EXPECT_EQ(gDayPhotoCount, 0) << "the day does not show the other day's photo";
        }

        // The day of the last lost record gets a photo again: its own record,
        // the other day's stays as it was.
        openDay(cut[1]);
        // The day of record 3 stores into its own number again, with a back link to its diary
        // record.
        form1().Image1_OLEDragDrop(3, sourcePicture(QStringLiteral("portrait.jpg"), QStringLiteral("d.jpg")));
        file = photoFile();
        ASSERT_EQ(file.size(), 4 * kPhotoRecordLength);
        EXPECT_EQ(photoRecNo(cut[1]), 3);
        EXPECT_EQ(pathField(file, 3, 3), field(QStringLiteral("PT2024\\d.jpg")));
        EXPECT_EQ(int32At(file, 2 * kPhotoRecordLength + 516), diaryRecNo(cut[1]));
        LoadDayPhotos(photoRecNo(other));
        EXPECT_EQ(gDayPhotoCount, 1);
        EXPECT_EQ(gDayPhotoPaths[1], stored + QStringLiteral("c.gif"));
        LoadDayPhotos(photoRecNo(cut[1]));
        EXPECT_EQ(gDayPhotoCount, 1);
        EXPECT_EQ(gDayPhotoPaths[3], stored + QStringLiteral("d.jpg"));
        CloseAllSlots();
    }
}

TEST_F(PhotoStoreTest, SameNameOnTwoDaysGetsANumberedCopy)
{
    const QString source = sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("IMG.JPG"));
    form1().Image1_OLEDragDrop(1, source);
    openDay(QDate(2024, 8, 1));
    form1().Image1_OLEDragDrop(1, source);

    const QByteArray photos = photoFile();
    ASSERT_EQ(photos.size(), 2 * kPhotoRecordLength);
    EXPECT_EQ(pathField(photos, 1, 1), field(QStringLiteral("PT2024\\IMG.JPG")));
    EXPECT_EQ(pathField(photos, 2, 1), field(QStringLiteral("PT2024\\IMG_001.JPG")));
    EXPECT_EQ(photoRecNo(QDate(2024, 5, 15)), 1);
    EXPECT_EQ(photoRecNo(QDate(2024, 8, 1)), 2);
    EXPECT_EQ(int32At(photos, kPhotoRecordLength + 516), diaryRecNo(QDate(2024, 8, 1)));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Photo/PT2024/IMG_001.JPG"))));

    // Names that differ only in letter case would meet on a USB stick.
    openDay(QDate(2024, 8, 2));
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("img.jpg")));
    // IMG.JPG and IMG_001.JPG are taken regardless of letter case, so the next free name is
    // img_002.
    EXPECT_EQ(pathField(photoFile(), 3, 1), field(QStringLiteral("PT2024\\img_002.jpg")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Photo/PT2024/img_002.jpg"))));
}

TEST_F(PhotoStoreTest, CopyThatCannotBeNamedInTheStoreIsToldAndNothingIsWritten)
{
    const QDate day(2024, 5, 15);
    FillCalendarMonth(2024, 5);
    const QString store = path(QStringLiteral("Photo/PT2024/"));
    QDir().mkpath(store);
    const QString picture = TestDataPath(QStringLiteral("pictures/landscape.jpg"));
    // Every numbered name of IMG.JPG is taken, and so is the dot-less "photo".
    QFile::copy(picture, store + QStringLiteral("IMG.JPG"));
    // Fills IMG_001 to IMG_999, so no numbered name is left.
    for (int n = 1; n <= 999; ++n)
        QFile::copy(picture, store + QStringLiteral("IMG_%1.JPG").arg(n, 3, 10, QLatin1Char('0')));
    QFile::copy(picture, store + QStringLiteral("photo"));
    const int filesBefore = int(QDir(store).entryList(QDir::Files).size());
    const struct {
        QString name;
        QString told;
    } cases[] = {
        {QStringLiteral("IMG.JPG"), QStringLiteral("写真フォルダー PT2024 に、この写真を保存する名前を付けられません。")},
        {QStringLiteral("a.jpg") + QString(120, QLatin1Char('x')),
         QStringLiteral("写真フォルダー PT2024 に、この写真を保存する名前を付けられません。")},
        {QStringLiteral("ICO写真/photo"), QStringLiteral("拡張子がありません。")},
    };
    for (const auto& c : cases) {
        const QString source = sourcePicture(QStringLiteral("landscape.jpg"), c.name);
        const std::size_t shownBefore = boxes->shown().size();
        boxes->answer(Msg::OK);
        form1().Image1_OLEDragDrop(1, source);
        ASSERT_EQ(boxes->shown().size(), shownBefore + 1) << c.name.toStdString();
        EXPECT_TRUE(boxes->shown().back().text.contains(c.told)) << boxes->shown().back().text.toStdString();
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("DataCabinet/添付画像.dat")))) << c.name.toStdString();
        EXPECT_EQ(photoRecNo(day), 0) << c.name.toStdString();
        EXPECT_TRUE(gDayPhotoPaths[1].isEmpty()) << c.name.toStdString();
        EXPECT_FALSE(markCellText(day).contains(QStringLiteral("■"))) << c.name.toStdString();
        EXPECT_FALSE(form1().Label6->isVisible()) << c.name.toStdString();
    }
    // Nothing was added to the store by any refused drop.
    EXPECT_EQ(QDir(store).entryList(QDir::Files).size(), filesBefore);
}

TEST_F(PhotoStoreTest, NameTestLooksForAPictureKindAnywhereInThePath)
{
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {
        {"/home/u/写真/海.png", false},      {"/home/u/写真/海.jpeg", true},
        {"/home/u/写真/海．ＪＰＧ", true},   {"/home/u/写真/海.Bmp", true},
        {"/home/u/写真/海.wmf", true},       {"/home/u/写真/favicon.ico", true},
        {"/home/u/MEXICO/notes.txt", true},  {"/home/u/写真/海.tiff", false},
        {"/home/u/写真/jpg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoFileNameAccepted(QString::fromUtf8(c.path)), c.accepted) << c.path;
}

TEST_F(PhotoStoreTest, RefusedPicturesLeaveTheSlotAndTheRecordsAlone)
{
    // Each file gets the unreadable-picture message and nothing is copied or written.
    const struct {
        const char* data;
        const char* name;
    } cases[] = {
        {"landscape.jpg", "海.png"},          // name test
        {"broken.jpg", "壊れた.jpg"},          // not a picture
        {"broken.jpg", "図.wmf"},              // a kind Qt cannot decode
        {"broken.jpg", "ICO資料/notes.txt"},   // passes the name test through its folder
    };
    // A stored portrait photo first, so each refusal can be shown to leave its slot, records and
    // copy alone.
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("portrait.jpg"), QStringLiteral("first.jpg")));
    const QByteArray photosBefore = photoFile();
    const QByteArray diaryBefore = diaryFile();
    const QString pathBefore = gDayPhotoPaths[1];
    for (const auto& c : cases) {
        boxes->answer(Msg::OK);
        form1().Image1_OLEDragDrop(1, sourcePicture(QString::fromUtf8(c.data), QString::fromUtf8(c.name)));
        ASSERT_FALSE(boxes->shown().empty());
        EXPECT_EQ(boxes->shown().back().text, QStringLiteral("申し訳ありませんが このファイルは読込出来ません。"))
            << c.name;
        EXPECT_EQ(boxes->shown().back().style, Msg::OKOnly);
        EXPECT_EQ(photoFile(), photosBefore) << c.name;
        EXPECT_EQ(diaryFile(), diaryBefore) << c.name;
        EXPECT_EQ(gDayPhotoPaths[1], pathBefore) << c.name;
        // The slot keeps the portrait shape of the first photo.
        EXPECT_DOUBLE_EQ(PhotoSlotWidth(1), 1005.0 * 30 / 40) << c.name;
        EXPECT_FALSE(form1().Label6->isVisible()) << c.name;
    }
    EXPECT_EQ(QDir(path(QStringLiteral("Photo/PT2024"))).entryList(QDir::Files), QStringList{"first.jpg"});
}

TEST_F(PhotoStoreTest, FailedCopyKeepsBothRecordsAndThePreviousPhoto)
{
    const QDate day(2024, 5, 15);
    FillCalendarMonth(2024, 5);
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("portrait.jpg"), QStringLiteral("first.jpg")));
    form1().コメント表示->clear();
    const QByteArray photosBefore = photoFile();
    const QByteArray diaryBefore = diaryFile();
    const QImage pictureBefore = form1().Image1[1]->picture().toImage();
    {
        // The store folder cannot be written inside this block, so the copy of the second photo
        // fails.
        ReadOnlyFolder locked(path(QStringLiteral("Photo/PT2024")));
        ASSERT_TRUE(locked.active());
        boxes->answer(Msg::OK);  // the copy's error box
        form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("second.jpg")));
    }
    ASSERT_EQ(boxes->shown().size(), 1u);
    // A folder that may not be written is said so, not a file in use.
    const QString box = boxes->shown().back().text;
    // Error 70, the permission text and the folder path, not the file-in-use message.
    EXPECT_TRUE(box.contains(QStringLiteral("　エラー番号： 70\r"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("　エラー内容： ファイルやフォルダーの読み書きが許可されていません。\r") + path(QStringLiteral("Photo/PT2024/"))))
        << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("ファイルが使われています"))) << box.toStdString();
    EXPECT_EQ(photoFile(), photosBefore);
    EXPECT_EQ(diaryFile(), diaryBefore);
    EXPECT_EQ(gDayPhotoPaths[1], sourceRoot() + QStringLiteral("first.jpg"));
    EXPECT_DOUBLE_EQ(PhotoSlotWidth(1), 1005.0 * 30 / 40);
    EXPECT_EQ(form1().Image1[1]->picture().toImage(), pictureBefore);
    // The saved notice stays empty because nothing was saved.
    EXPECT_TRUE(form1().コメント表示->text().isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Photo/PT2024/second.jpg"))));
    EXPECT_EQ(photoRecNo(day), 1);
}

// Neither the remembered folder nor the copy can be written: one box, the
// copy's, with the disk's reason; the folder stays as it was remembered.
TEST_F(PhotoStoreTest, PhotoAddedOnAFullDiskIsToldOnceWithTheDisksReason)
{
    const QDate day(2024, 5, 15);
    const QString remembered = path(QStringLiteral("DataCabinet/MyFileDir.csv"));
    WriteFileBytes(remembered, "\"/前のフォルダー/\"\r\n");
    const QByteArray photosBefore = photoFile();
    const QByteArray diaryBefore = diaryFile();
    Form1& f = form1();
    mdiForm1().setGeometryTwips(90, 75, 15000, 10100);
    ShowWindowMaximised(f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Every write fails with ENOSPC, so both the remembered-folder file and the copy fail.
    files->failWrites(ENOSPC);
    dialogs->files = {sourcePicture(QStringLiteral("portrait.jpg"), QStringLiteral("first.jpg"))};
    boxes->answer(Msg::OK);
    // Shift-clicking the slot opens the file dialog, which answers with the prepared picture.
    ClickAt(f.Image1[1], Qt::LeftButton, Qt::ShiftModifier);
    files->failWrites(0);
    ASSERT_EQ(boxes->shown().size(), 1u);
    const QString box = boxes->shown().front().text;
    // The one box comes from the copy, with error 61, the disk-full text and the target path.
    EXPECT_TRUE(box.contains(QStringLiteral("Sub CopyFile :  2142   "))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("　エラー番号： 61\r"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("　エラー内容： ディスクの空き容量が足りません。\r") +
                             path(QStringLiteral("Photo/PT2024/first.jpg"))))
        << box.toStdString();
    // The remembered folder stays as it was, even though a new one was chosen.
    EXPECT_EQ(ReadFileBytes(remembered), QByteArray("\"/前のフォルダー/\"\r\n"));
    EXPECT_EQ(photoFile(), photosBefore);
    EXPECT_EQ(diaryFile(), diaryBefore);
    EXPECT_EQ(photoRecNo(day), 0);
    // Hidden files are listed too, so no partial copy is left in the store.
    EXPECT_TRUE(QDir(path(QStringLiteral("Photo/PT2024"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(f.Label6->isVisible());
}

TEST_F(PhotoStoreTest, HundredMegapixelPhotoIsTakenAndOneOverTheBoundIsToldTooLarge)
{
    // Written a row at a time from the one-colour palette: little memory here,
    // 400 MB of pixels when decoded whole.
    QImage huge(10000, 10000, QImage::Format_Indexed8);
    // One palette entry and fill(0) give 10^8 pixels, 400 MB at four bytes a pixel.
    huge.setColorTable({qRgb(200, 120, 40)});
    huge.fill(0);
    const QString big = sourceRoot() + QStringLiteral("百メガ.jpg");
    QDir().mkpath(sourceRoot());
    ASSERT_TRUE(huge.save(big, "JPG", 30));
    huge = QImage();
    form1().Image1_OLEDragDrop(1, big);
    // The huge photo is taken and shown at landscape width, and copied to the store.
    EXPECT_EQ(gDayPhotoPaths[1], big);
    EXPECT_DOUBLE_EQ(PhotoSlotWidth(1), 1005.0);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Photo/PT2024/百メガ.jpg"))));

    // A picture whose pixels the reader will not hold says so (a kind that
    // is decoded whole before it is made smaller for the slot).
    const int limit = QImageReader::allocationLimit();
    // The allocation limit is set to 1 MB for the BMP read, then restored right after the drop,
    // before any assertion can end the test.
    QImageReader::setAllocationLimit(1);
    QImage wide(1200, 800, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const QString tooLarge = sourceRoot() + QStringLiteral("wide.bmp");
    ASSERT_TRUE(wide.save(tooLarge, "BMP"));
    boxes->answer(Msg::OK);
    form1().Image1_OLEDragDrop(2, tooLarge);
    QImageReader::setAllocationLimit(limit);
    ASSERT_FALSE(boxes->shown().empty());
    // The message names the file, its size in pixels and what to use instead.
    EXPECT_EQ(boxes->shown().back().text,
              ComposeMessage({tooLarge, QStringLiteral("この写真は大きすぎて読み込めません（1200 × 800 ピクセル）。"),
                              QStringLiteral("画素数を減らした写真をお使いください。")}));
    EXPECT_TRUE(gDayPhotoPaths[2].isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Photo/PT2024/wide.bmp"))));
}

TEST_F(PhotoStoreTest, StoredNamesComeBackFromTheRecordUnchanged)
{
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"旅行〜海.jpg", "旅行_海.jpg"},  // U+301C reads back as U+FF5E
        {"café.jpg", "caf_.jpg"},
        {"a\\b.jpg", "a_b.jpg"},
        {"¥100.jpg", "_100.jpg"},        // CP932 has it as the byte of "\"
        {"end .jpg", "end .jpg"},
        {"trail.jpg ", "trail.jpg_"},
        {"ＩＭＧ.JPG", "ＩＭＧ.JPG"},
        {"tab\tand\x7f.jpg", "tab_and_.jpg"},
        // Names a USB stick or Windows refuses.
        {"10:11:12.jpg", "10_11_12.jpg"},
        {"a<b>c\"d|e?f*.jpg", "a_b_c_d_e_f_.jpg"},
        {"photo.jpg.", "photo.jpg_"},
        {"\xe3\x82\xab\xe3\x82\x99\xe3\x82\xa4\xe3\x83\x88\xe3\x82\x99.gif", "ガイド.gif"},  // decomposed
    };
    for (const auto& c : cases) {
        const QString stored = StorablePhotoName(QString::fromUtf8(c.given));
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.given;
        const QString field = QStringLiteral("PT2024\\") + stored;
        EXPECT_EQ(DecodeTextField(EncodeTextField(field, 128).constData(), 128), field) << c.given;
        PhotoRecord record;
        record.FilePath[1] = field;
        EXPECT_TRUE(PhotoRecordPathsSound(EncodeRecord(record))) << c.given;
    }
    const QString longName = QString(200, QLatin1Char('x')) + QStringLiteral(".jpg");
    const QString fitted = StorablePhotoName(longName);
    // 200 x's with ".jpg" are cut to 113 x's: "PT2024\" plus 117 characters is 124 bytes, four
    // short of the field.
    EXPECT_EQ(fitted, QString(113, QLatin1Char('x')) + QStringLiteral(".jpg"));
    // When even the extension cannot fit, there is no storable name at all.
    EXPECT_TRUE(StorablePhotoName(QStringLiteral("x.") + QString(200, QLatin1Char('j'))).isEmpty());

    form1().Image1_OLEDragDrop(4, sourcePicture(QStringLiteral("small.gif"), QStringLiteral("café〜.gif")));
    // Both "é" and "〜" become "_", which gives caf__.gif.
    EXPECT_EQ(pathField(photoFile(), 1, 4), field(QStringLiteral("PT2024\\caf__.gif")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Photo/PT2024/caf__.gif"))));
}

TEST_F(PhotoStoreTest, PhotosGoToTheOpenDayWhateverMonthTheCalendarShows)
{
    // The month arrows moved the calendar and gShownDate on; the labels still
    // name the open day, in another year.
    openDay(QDate(2025, 1, 10));
    FillCalendarMonth(2025, 3);
    // The shown date and the calendar say March 2025, while the labels name 2025-01-10.
    gShownDate = DateRecord{QStringLiteral("2025/03/01"), 2025, 3, 1, QStringLiteral("2025/03")};
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("IMG.JPG")));

    EXPECT_EQ(photoRecNo(QDate(2025, 1, 10)), 1);
    EXPECT_EQ(photoRecNo(QDate(2025, 3, 1)), 0);
    EXPECT_EQ(pathField(photoFile(), 1, 1), field(QStringLiteral("PT2025\\IMG.JPG")));
    // The March grid gets no mark, since the photo went to January.
    for (int k = 1; k <= 42; ++k)
        EXPECT_FALSE(form1().VSFlexGrid1->text(gCalendarCellPos[k].Row + 1, gCalendarCellPos[k].Col).contains("■"))
            << k;
    FillCalendarMonth(2025, 1);
    EXPECT_EQ(markCellText(QDate(2025, 1, 10)).count(QStringLiteral("■")), 1);
}

TEST_F(PhotoStoreTest, DayWithoutADiaryRecordIsRefused)
{
    // 2036 is past the 2034 end of the index, so the day has no diary record.
    openDay(QDate(2036, 2, 1));  // beyond the index
    boxes->answer(Msg::OK);
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("landscape.jpg"), QStringLiteral("IMG.JPG")));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(boxes->shown()[0].text.startsWith(QStringLiteral("設定されているデータベースに異常があります。")));
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("この日付には保存できません。")));
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("処理を中止します。")));
    // Neither the photo file nor the photo folder is created for the refused day.
    EXPECT_TRUE(photoFile().isEmpty());
    EXPECT_FALSE(QDir(path(QStringLiteral("Photo"))).exists());
    EXPECT_TRUE(gDayPhotoPaths[1].isEmpty());
}

// A stored file whose name came back from another system in the other
// Unicode normalisation is still the day's photo.
TEST_F(PhotoStoreTest, PhotoWhoseFileNameDiffersOnlyInNormalisationIsShown)
{
    const QString nfc = QStringLiteral("ガイドブック.gif");
    const QString nfd = nfc.normalized(QString::NormalizationForm_D);
    ASSERT_NE(nfc, nfd);
    form1().Image1_OLEDragDrop(1, sourcePicture(QStringLiteral("small.gif"), nfc));
    form1().Image1_OLEDragDrop(2, sourcePicture(QStringLiteral("small.gif"), QStringLiteral("別.gif")));
    const double shownWidth = PhotoSlotWidth(1);
    // 1785 is the empty slot's width, so the loaded picture must differ from it.
    ASSERT_NE(shownWidth, 1785) << "the picture must not have the empty slot's shape";
    const QString store = path(QStringLiteral("Photo/PT2024/"));
    ASSERT_TRUE(QFile::rename(store + nfc, store + nfd));
    // A photo really removed stays empty, unlike the renamed one.
    ASSERT_TRUE(QFile::remove(store + QStringLiteral("別.gif")));  // a photo really gone stays empty
    LoadShownDayPhotos(0);
    // The renamed NFD file is found for the stored NFC name, and its real path is used.
    EXPECT_EQ(gDayPhotoPaths[1], store + nfd);
    EXPECT_TRUE(gDayPhotoPaths[2].isEmpty());
    EXPECT_EQ(gDayPhotoCount, 1);
    EXPECT_EQ(PhotoSlotWidth(1), shownWidth);
    // The removed photo's slot has the empty width.
    EXPECT_EQ(PhotoSlotWidth(2), 1785);
}
