/*
 * Tests the start-up check of the record files. CheckRecordFiles reports faults per file, and
 * CheckRecordFilesAtStart shows one box per damaged file and keeps a copy named with the run day.
 * It lays a damaged or lost diary file out again, taking photo links back from the photo records'
 * back links. The tests expect the photo, memo and anniversary files to keep their bytes, except
 * photo back links moved after a period change was cut off. Helpers build byte images of records
 * with EncodeRecord, and the files are compared byte for byte afterwards.
 * ForgetToldRecordFileDamage must run before a start in the same run that should tell an already
 * told damage again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <cerrno>
#include <functional>
#include <optional>

#include "core/DayIndex.h"
#include "core/RecordFileCheck.h"
#include "core/RecordFileRepair.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

namespace {

// Places in the layout of 2024..2034.
constexpr int k20240515 = 4 * 31 + 15;
// Each month takes 31 places and each year 372, so the constant above is 4*31+15 = 139 and this
// one is 2*31+5 = 67. These are the record numbers the fault texts quote.
constexpr int k20240305 = 2 * 31 + 5;
// Ten whole years of 372 places, then the first place of the next year: 3721.
constexpr int k20340101 = 10 * 372 + 1;
// The last place of the eleven-year layout, 11*372 = 4092, which is also the record count the
// fault texts expect.
constexpr int k20341231 = 11 * 372;

// Builds a diary file image. Record n gets the date of its place in the layout that starts at
// firstYear, its own number n, and its photo record number from links, or 0 when links has none
// for n.
QByteArray layout(int firstYear, const QMap<int, int>& links, int records = kDiaryLayoutRecords)
{
    QByteArray bytes;
    for (int n = 1; n <= records; ++n) {
        const LayoutDay d = DiaryLayoutDay(firstYear, n);
        bytes += EncodeRecord(DiaryRecord{d.year, d.month, d.day, n, links.value(n, 0)});
    }
    return bytes;
}

// A photo record image with only two paths set, plus its own number and the back link to its diary
// place; every other field stays at its default.
QByteArray photoRecord(int self, int backLink, const QString& path1, const QString& path3 = {})
{
    PhotoRecord r;
    r.FilePath[1] = path1;
    r.FilePath[3] = path3;
    r.SelfRecNo = self;
    r.DiaryRecNo = backLink;
    return EncodeRecord(r);
}

// The first two photo records: 2024/05/15 and 2034/12/31.
QByteArray twoPhotoRecords()
{
    return photoRecord(1, k20240515, QStringLiteral("PT2024\\a.jpg"), QStringLiteral("PT2024\\花見.jpg")) +
           photoRecord(2, k20341231, QStringLiteral("PT2034\\b.jpg"));
}

// Decodes each whole diary record and collects the non-zero photo links by record number. The
// integer division drops a trailing partial record.
QMap<int, int> linksOf(const QByteArray& diary)
{
    QMap<int, int> links;
    for (int n = 1; n <= int(diary.size() / kDiaryRecordLength); ++n) {
        DiaryRecord r;
        DecodeRecord(diary.mid((n - 1) * kDiaryRecordLength, kDiaryRecordLength), r);
        if (r.PhotoRecNo != 0) links.insert(n, r.PhotoRecNo);
    }
    return links;
}

QByteArray withBytes(QByteArray file, int offset, const QByteArray& bytes)
{
    // Overwrites bytes in place, so the length stays the same unless the new bytes run past the
    // end.
    return file.replace(offset, bytes.size(), bytes);
}

QByteArray randomBytes(int n)
{
    // The seed is fixed, so every call gives the same bytes, and a shorter call's bytes are the
    // start of a longer one's.
    QRandomGenerator random(23);
    QByteArray b(n, '\0');
    for (char& c : b) c = char(random.bounded(256));
    return b;
}

}  // namespace

class RecordFileCheckTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // Fixes the run day, which names the kept copies, and the first year of the period.
        gRunToday = QDate(2026, 12, 16);
        gStartYear = 2024;
    }
    void TearDown() override
    {
        // Closes the record files the checks opened before the fixture's own tear-down runs.
        CloseAllSlots();
        DiaryTest::TearDown();
    }
    QString diaryPath() const { return path(QStringLiteral("DataCabinet/日記.dat")); }
    QString photoPath() const { return path(QStringLiteral("DataCabinet/添付画像.dat")); }
    // The kept copy's suffix carries the run day set in SetUp.
    QString keptCopy(const QString& file) const { return file + QStringLiteral(".damaged-20261216"); }
    void writeFiles(const QByteArray& diary, const QByteArray& photos)
    {
        WriteFileBytes(diaryPath(), diary);
        WriteFileBytes(photoPath(), photos);
    }
    // The texts of the boxes the start's check shows, as many as expected,
    // each answered.
    QStringList toldAtStart(int expected)
    {
        // Queues one OK answer per expected box before the check runs. clearShown makes the result
        // hold only this start's boxes.
        boxes->clearShown();
        for (int i = 0; i < expected; ++i) boxes->answer(Msg::OK);
        CheckRecordFilesAtStart(2024);
        QStringList texts;
        for (const auto& box : boxes->shown()) texts << box.text;
        return texts;
    }
    void removeDamagedCopies()
    {
        for (const QString& f : damagedCopies()) QFile::remove(path(QStringLiteral("DataCabinet/")) + f);
    }
    QStringList damagedCopies() const
    {
        // Only kept copies match this pattern, so the tests can count them and remove them between
        // rounds.
        return QDir(path(QStringLiteral("DataCabinet"))).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
    }
};

// Each damaged form is found in the file it belongs to, and a sound pair of
// files (in the period's layout or whole in another one) has no fault.
TEST_F(RecordFileCheckTest, FindsEachDamagedFormInItsFile)
{
    const QByteArray diary = layout(2024, {{k20240515, 1}, {k20341231, 2}});
    const QByteArray photos = twoPhotoRecords();
    // Byte offset of record 139, the first byte of that record.
    const int record139 = (k20240515 - 1) * kDiaryRecordLength;
    struct Case {
        const char* name;
        QByteArray diary, photos;
        bool diaryFault, photoFault, linkFault;
        QString firstFault;  // the start of the first fault line of the damaged file
    };
    // Worked lengths: 2*520-100 = 940 for the photo file, and 4092*14+5 = 57293 for the diary. The
    // 2022 layout puts the day at 2*372+139 = 883 and is sound as a whole. A link to record 7,
    // when the photo file holds two records, counts as the photo file's fault. A negative link and
    // a shared photo record count as the diary's faults and also as link faults.
    const Case cases[] = {
        {"sound", diary, photos, false, false, false, {}},
        {"laid out whole for another period", layout(2022, {{2 * 372 + k20240515, 1}}),
         photoRecord(1, 2 * 372 + k20240515, QStringLiteral("PT2024\\a.jpg")), false, false, false, {}},
        {"photo file cut short by 100 bytes", diary, photos.left(photos.size() - 100), false, true, false,
         QStringLiteral("長さ 940 バイトが、記録の長さ 520 バイトの倍数ではありません")},
        {"520 random bytes over photo record 1", diary, withBytes(photos, 0, randomBytes(520)), false, true, true,
         QStringLiteral("記録 1 の写真のパスに、文字として読めないバイトか制御文字があります。")},
        {"a control character in a path", diary, withBytes(photos, 3 * 128 + 520 + 2, "\t"), false, true, false,
         QStringLiteral("記録 2 の写真のパスに")},
        {"bytes that are no CP932 text", diary, withBytes(photos, 7, "\x81\x7f"), false, true, false,
         QStringLiteral("記録 1 の写真のパスに")},
        {"a lead byte cut off by a NUL", diary, withBytes(photos, 520 + 12, QByteArray("\x82\0", 2)), false, true,
         false, QStringLiteral("記録 2 の写真のパスに")},
        {"a back link to another day", diary, withBytes(photos, 516, QByteArray(4, '\0')),
         false, false, true, {}},
        {"diary of an odd length", diary + "12345", photos, true, false, false,
         QStringLiteral("長さ 57293 バイトが、記録の長さ 14 バイトの倍数ではありません")},
        {"diary cut short at a record's end", diary.left(100 * kDiaryRecordLength), photos, true, false, false,
         QStringLiteral("記録が 100 件しかありません（4092 件あるはずです）。")},
        {"diary shorter than one record", diary.left(5), photos, true, false, false,
         QStringLiteral("長さ 5 バイトが")},
        {"a garbled date", withBytes(diary, record139, EncodeRecord(DiaryRecord{2024, 13, 15, k20240515, 1})), photos,
         true, false, false, QStringLiteral("記録 139 の日付 2024/13/15 が、その位置の日付 2024/05/15 ではありません。")},
        {"a link past the photo file", layout(2024, {{k20240515, 1}, {k20341231, 2}, {k20340101, 7}}), photos, false,
         true, false,
         QStringLiteral("日記.dat の記録 3721（2034/01/01）が指す写真の記録 7 が、このファイルにありません（このファイルの記録は 2 件です）。")},
        {"a negative photo link", layout(2024, {{k20240515, 1}, {k20341231, 2}, {k20340101, -7}}), photos, true,
         false, true, QStringLiteral("記録 3721（2034/01/01）の写真の記録番号 -7 は、記録番号になっていません。")},
        {"two days linking one photo record", layout(2024, {{k20240305, 1}, {k20240515, 1}, {k20341231, 2}}), photos,
         true, false, true,
         QStringLiteral("記録 67（2024/03/05）が、記録 139（2024/05/15）と同じ写真の記録 1 を指しています（写真の記録は 2024/05/15 の日のものです）。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFiles(c.diary, c.photos);
        const RecordFilesCheck check = CheckRecordFiles(2024);
        EXPECT_EQ(check.diaryDamaged(), c.diaryFault) << check.diaryFaults.join('\n').toStdString();
        EXPECT_EQ(check.photosDamaged(), c.photoFault) << check.photoFaults.join('\n').toStdString();
        EXPECT_EQ(!check.linkFaults.isEmpty(), c.linkFault) << check.linkFaults.join('\n').toStdString();
        // The expected first line is looked for in the diary's faults when the diary is damaged,
        // and in the photo faults otherwise.
        const QStringList& damaged = c.diaryFault ? check.diaryFaults : check.photoFaults;
        // Cases with no expected text, or with no faults in that list, skip the text check.
        if (!c.firstFault.isEmpty() && !damaged.isEmpty()) {
            EXPECT_TRUE(damaged.first().startsWith(c.firstFault)) << damaged.first().toStdString();
        }
    }
}

TEST_F(RecordFileCheckTest, ManyFaultsShowTheFirstThreeAndCountTheRest)
{
    QByteArray photos;
    // Five records whose paths each hold a tab, so each one is a fault; back link 0 gives no link
    // fault.
    for (int p = 1; p <= 5; ++p) photos += photoRecord(p, 0, QStringLiteral("PT2024\\x\ty.jpg"));
    writeFiles(layout(2024, {}), photos);
    const RecordFilesCheck check = CheckRecordFiles(2024);
    // Three fault lines are kept, then one line that counts the other 5-3 = 2.
    ASSERT_EQ(check.photoFaults.size(), 4);
    EXPECT_TRUE(check.photoFaults[2].startsWith(QStringLiteral("記録 3 の")));
    EXPECT_EQ(check.photoFaults[3], QStringLiteral("ほかに 2 か所あります。"));
}

// A damaged diary record file is kept beside itself and laid out again; each
// day gets back the photo record whose back link names its place and whose
// photos lie in its year's folder.
TEST_F(RecordFileCheckTest, DamagedDiaryIsKeptAndLaidOutAgainWithThePhotoLinksTakenBack)
{
    QByteArray photos = twoPhotoRecords();
    photos += photoRecord(3, k20240305, QStringLiteral("PT2019\\old.jpg"));  // a day of an older period
    photos += photoRecord(4, 200, QStringLiteral("PT2024\\c.jpg"));
    photos += photoRecord(5, 300, QStringLiteral("PT2024\\d.jpg"));          // named there by the old file
    photos += photoRecord(6, 300, QStringLiteral("PT2024\\e.jpg"));
    photos += photoRecord(7, 301, QStringLiteral("PT2024\\\x01.jpg"));       // paths that cannot be read
    photos += photoRecord(8, 0, QStringLiteral("PT2024\\f.jpg"));
    QByteArray damaged = layout(2024, {{k20240515, 1}, {300, 5}});
    // The first 40 bytes become random and the last 3 are cut off. The length is then no multiple
    // of the record length, so the diary counts as damaged.
    damaged = withBytes(damaged, 0, randomBytes(40)).left(damaged.size() - 3);
    writeFiles(damaged, photos);
    boxes->answer(Msg::OK);
    boxes->answer(Msg::OK);
    // Two boxes are queued: one for the photo file's fault, which is record 7's unreadable path,
    // and one for the diary's repair.
    CheckRecordFilesAtStart(2024);

    // Record 7 is the photo file's own damage, told first.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_TRUE(boxes->shown()[0].text.startsWith(QStringLiteral("写真の登録データ（添付画像.dat）が傷んでいます。")));
    const QString text = boxes->shown()[1].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("日記.dat が傷んでいました。\r  \rファイル： ") + diaryPath()))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("元のファイルは 日記.dat.damaged-20261216 として同じフォルダーに残してあります。")));
    EXPECT_TRUE(text.contains(QStringLiteral("表示期間 2024/01/01 から 2034/12/31 までの形に作り直しました。")));
    EXPECT_TRUE(text.contains(QStringLiteral("写真のある 4 日分は、添付画像.dat の記録から写真のつながりを戻しました。")));
    EXPECT_EQ(boxes->shown()[1].style, Msg::OKOnly | Msg::Exclamation);

    EXPECT_EQ(ReadFileBytes(keptCopy(diaryPath())), damaged);
    EXPECT_EQ(ReadFileBytes(photoPath()), photos) << "the photo records are not touched";
    const QByteArray repaired = ReadFileBytes(diaryPath());
    // Four days get links: 139 and 4092 from records 1 and 2, 200 from record 4, and 300 from
    // record 5, which the old file named there over record 6. Record 3's path lies in another
    // year's folder, record 7's path cannot be read, and record 8 has no back link.
    EXPECT_EQ(repaired, layout(2024, {{k20240515, 1}, {k20341231, 2}, {200, 4}, {300, 5}}));
    EXPECT_EQ(linksOf(repaired), (QMap<int, int>{{k20240515, 1}, {200, 4}, {300, 5}, {k20341231, 2}}));

    // The diary is sound now: the next start tells of the photo file only,
    // and the days show their photos.
    ForgetToldRecordFileDamage();
    boxes->answer(Msg::OK);
    CheckRecordFilesAtStart(2024);
    ASSERT_EQ(boxes->shown().size(), 3u);
    // Only the photo file's box appears, with the same text as at the first start.
    EXPECT_EQ(boxes->shown()[2].text, boxes->shown()[0].text);
    // The period bounds that the day index build reads.
    gSettingValues[9] = QStringLiteral("2024/01/01");
    gSettingValues[10] = QStringLiteral("2034/12/31");
    ResetDayIndex();
    BuildDiaryDayIndex();
    EXPECT_EQ(gDayIndex(2024, 5, 15, DayKindPhotoRecord), 1);
    EXPECT_EQ(gDayIndex(2034, 12, 31, DayKindPhotoRecord), 2);
    // Record 3 pointed back at this day but was not taken back, so the day has no photo.
    EXPECT_EQ(gDayIndex(2024, 3, 5, DayKindPhotoRecord), 0);
}

// Where several photo records point back at one place, the one the old file
// named there wins, else the newest.
TEST_F(RecordFileCheckTest, PlaceThatRecordsClaimTwiceGetsTheOneTheOldFileNamedElseTheNewest)
{
    const QByteArray photos = photoRecord(1, k20240515, QStringLiteral("PT2024\\a.jpg")) +
                              photoRecord(2, k20240515, QStringLiteral("PT2024\\b.jpg")) +
                              photoRecord(3, k20240515, QStringLiteral("PT2024\\c.jpg"));
    struct Case {
        const char* name;
        int named, kept;
    };
    const Case cases[] = {
        {"the first named", 1, 1},
        {"the second named", 2, 2},
        {"the last named", 3, 3},
        {"none named", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copies kept in the previous round are removed, so each round's repair writes its own
        // copy.
        removeDamagedCopies();
        // The old file names c.named at place 139, and two extra bytes make it damaged, so each
        // start repairs it.
        writeFiles(layout(2024, {{k20240515, c.named}}) + "xy", photos);
        ASSERT_EQ(toldAtStart(1).size(), 1);
        // When the old file named none of them, the highest-numbered record, 3, wins.
        EXPECT_EQ(linksOf(ReadFileBytes(diaryPath())), (QMap<int, int>{{k20240515, c.kept}}));
    }
}

// A diary record file that is lost (missing, empty, shorter than one record)
// while photo records still name their days comes back with their links; on
// a first start, with no photo records, the index build fills it as always.
TEST_F(RecordFileCheckTest, LostDiaryComesBackWithItsPhotoLinks)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> diary;  // nothing: no file
        QByteArray photos;
        bool told, copyKept;
    };
    const Case cases[] = {
        {"shorter than one record", QByteArray("\x01\x02\x03", 3), twoPhotoRecords(), true, true},
        {"empty", QByteArray(), twoPhotoRecords(), true, false},
        {"missing", std::nullopt, twoPhotoRecords(), true, false},
        {"missing on a first start", std::nullopt, QByteArray(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : damagedCopies()) QFile::remove(path(QStringLiteral("DataCabinet/")) + f);
        QFile::remove(diaryPath());
        WriteFileBytes(photoPath(), c.photos);
        if (c.diary) WriteFileBytes(diaryPath(), *c.diary);
        boxes->clearShown();
        // Only the cases that are told queue an answer; the silent case shows no box.
        if (c.told) boxes->answer(Msg::OK);
        CheckRecordFilesAtStart(2024);
        ASSERT_EQ(boxes->shown().size(), c.told ? 1u : 0u);
        // A file that has bytes is kept as a copy; an empty or missing file leaves nothing to
        // keep.
        EXPECT_EQ(damagedCopies().size(), c.copyKept ? 1 : 0);
        if (!c.told) {
            // With no photo records the check does not create the diary file.
            EXPECT_FALSE(QFile::exists(diaryPath()));
            continue;
        }
        EXPECT_EQ(linksOf(ReadFileBytes(diaryPath())), (QMap<int, int>{{k20240515, 1}, {k20341231, 2}}));
        EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("写真のある 2 日分")));
    }
}

TEST_F(RecordFileCheckTest, DiaryThatCannotBeWrittenIsLeftAsItWasAndTheFailureTold)
{
    const QByteArray damaged = layout(2024, {{k20240515, 1}}) + "xy";
    writeFiles(damaged, twoPhotoRecords());
    // Every write fails with a full disk, the copy included. The damaged file and the folder
    // therefore stay as they were.
    files->failWrites(ENOSPC);
    boxes->answer(Msg::OK);
    CheckRecordFilesAtStart(2024);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("作り直そうとしましたが、書き込めませんでした。ファイルはそのままです。")));
    // A failed repair shows a critical box rather than the exclamation box of a done repair.
    EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(ReadFileBytes(diaryPath()), damaged);
    EXPECT_TRUE(damagedCopies().isEmpty());
}

// A damaged photo record file is told at every start (a reload of the same
// run, after a settings save, does not tell it again unless the damage is
// another) and kept once (the next day's start too finds its copy), and
// never rewritten; a diary link to its cut-off last record is its damage,
// not the diary's.
TEST_F(RecordFileCheckTest, DamagedPhotoFileIsToldAndKeptButNeverRewritten)
{
    const QByteArray diary = layout(2024, {{k20240515, 1}, {k20341231, 2}});
    // Two photo records cut 100 bytes short leave 940 bytes, so record 2 is partial while the
    // diary still links to it.
    const QByteArray photos = twoPhotoRecords().left(2 * kPhotoRecordLength - 100);
    writeFiles(diary, photos);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ForgetToldRecordFileDamage();
        // The second start runs on the next run day, yet the only copy stays the one named at the
        // first start: a copy is kept once.
        gRunToday = QDate(2026, 12, 15 + start);
        boxes->clearShown();
        boxes->answer(Msg::OK);
        CheckRecordFilesAtStart(2024);
        ASSERT_EQ(boxes->shown().size(), 1u);
        const QString text = boxes->shown()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("写真の登録データ（添付画像.dat）が傷んでいます。\r  \rファイル： ") +
                                    photoPath()))
            << text.toStdString();
        EXPECT_TRUE(text.contains(
            QStringLiteral("このファイルは書き換えていません。同じ内容の写しを 添付画像.dat.damaged-20261216 として残してあります。")));
        EXPECT_EQ(ReadFileBytes(photoPath()), photos);
        EXPECT_EQ(ReadFileBytes(diaryPath()), diary);
        EXPECT_EQ(damagedCopies(), QStringList{QStringLiteral("添付画像.dat.damaged-20261216")});
        EXPECT_EQ(ReadFileBytes(keptCopy(photoPath())), photos);
    }

    boxes->clearShown();
    // A reload in the same run, without forgetting, tells nothing.
    CheckRecordFilesAtStart(2024);
    EXPECT_TRUE(boxes->shown().empty()) << "the reload tells the same damage again";
    // One byte less is another damage, so it is told even though nothing was forgotten.
    WriteFileBytes(photoPath(), photos.left(photos.size() - 1));
    boxes->answer(Msg::OK);
    CheckRecordFilesAtStart(2024);
    ASSERT_EQ(boxes->shown().size(), 1u) << "another damage is told";
    EXPECT_TRUE(boxes->shown()[0].text.startsWith(QStringLiteral("写真の登録データ（添付画像.dat）が傷んでいます。")));
}

// A period change from 2022 to 2024 cut off after 1000 records: the days
// already moved keep their links through the back links, the days still at
// their old places bring theirs along (and their photo records' back links
// follow), and a day only of the old period gets none.
TEST_F(RecordFileCheckTest, PeriodChangeCutOffHalfwayKeepsEveryDayItsPhotos)
{
    // Old places count from 2022 and new ones from 2024, 2*372 = 744 places apart. For this day
    // that gives 1281 and 537.
    const int old20250610 = 3 * 372 + 5 * 31 + 10, new20250610 = 1 * 372 + 5 * 31 + 10;
    const int old20300203 = 8 * 372 + 31 + 3, new20300203 = 6 * 372 + 31 + 3;
    const int old20311231 = 10 * 372, new20311231 = 8 * 372;
    const int old20230404 = 372 + 3 * 31 + 4;
    const QByteArray photos = photoRecord(1, new20250610, QStringLiteral("PT2025\\a.jpg")) +
                              photoRecord(2, old20300203, QStringLiteral("PT2030\\b.jpg")) +
                              photoRecord(3, old20230404, QStringLiteral("PT2023\\c.jpg")) +
                              photoRecord(4, old20311231, QStringLiteral("PT2031\\d.jpg"));
    // The first 1000 records come from the new layout and the rest from the old one. This is how a
    // period change stopped after 1000 records leaves the file.
    const int cut = 1000 * kDiaryRecordLength;
    const QByteArray mixed = layout(2024, {{new20250610, 1}}).left(cut) +
                             layout(2022, {{old20250610, 1}, {old20300203, 2}, {old20230404, 3}, {old20311231, 4}}).mid(cut);
    writeFiles(mixed, photos);
    boxes->answer(Msg::OK);
    CheckRecordFilesAtStart(2024);

    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("写真のある 3 日分")));
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("そのうち 2 日分は、添付画像.dat の記録にも日の新しい位置を書き込みました。")));
    // Record 1 points back at new place 537, inside the moved part. Records 2 and 4 point back at
    // old places 3010 and 3720, past the cut, so their days move to 2266 and 2976 and their back
    // links are rewritten. Record 3's day, at place 469, lies before 2024 and gets no link.
    EXPECT_EQ(ReadFileBytes(diaryPath()), layout(2024, {{new20250610, 1}, {new20300203, 2}, {new20311231, 4}}));
    EXPECT_EQ(ReadFileBytes(photoPath()), photoRecord(1, new20250610, QStringLiteral("PT2025\\a.jpg")) +
                                              photoRecord(2, new20300203, QStringLiteral("PT2030\\b.jpg")) +
                                              photoRecord(3, old20230404, QStringLiteral("PT2023\\c.jpg")) +
                                              photoRecord(4, new20311231, QStringLiteral("PT2031\\d.jpg")));
    EXPECT_EQ(ReadFileBytes(keptCopy(diaryPath())), mixed);
    // A second check finds the repaired pair sound, with no link faults.
    const RecordFilesCheck after = CheckRecordFiles(2024);
    EXPECT_FALSE(after.diaryDamaged());
    EXPECT_TRUE(after.linkFaults.isEmpty()) << after.linkFaults.join('\n').toStdString();
}

// 添付画像.dat emptied, removed or cut short while days link its records:
// the links are sound and the records lost, so it is the photo file that is
// told; 日記.dat stays byte for byte, and the photo file brought back (as
// from a backup) gives every day its photos again.
TEST_F(RecordFileCheckTest, PhotoFileLackingLinkedRecordsIsToldAndTheDiaryLeftAsItIs)
{
    const QByteArray diary = layout(2024, {{k20240515, 1}, {k20341231, 2}});
    const QByteArray photos = twoPhotoRecords();
    const QString damaged = QStringLiteral("写真の登録データ（添付画像.dat）が傷んでいます。");
    const QString firstLost = QStringLiteral(
        "日記.dat の記録 139（2024/05/15）が指す写真の記録 1 が、このファイルにありません（このファイルの記録は 0 件です）。");
    struct Case {
        const char* name;
        std::optional<QByteArray> photos;  // nothing: no file
        QString heading, firstLinkFault;
        bool copyKept, partialRecord;
    };
    const Case cases[] = {
        {"emptied", QByteArray(), QStringLiteral("写真の登録データ（添付画像.dat）が空になっています。"), firstLost, false,
         false},
        {"removed", std::nullopt, QStringLiteral("写真の登録データ（添付画像.dat）が見つかりません。"), firstLost, false,
         false},
        {"cut to 300 bytes", photos.left(300), damaged, firstLost, true, true},
        {"cut to 519 bytes", photos.left(519), damaged, firstLost, true, true},
        {"one record while a day links record 2", photos.left(kPhotoRecordLength), damaged,
         QStringLiteral("日記.dat の記録 4092（2034/12/31）が指す写真の記録 2 が、このファイルにありません（このファイルの記録は 1 件です）。"),
         true, false},
    };
    // Period bounds for the day index built at the end of each round.
    gSettingValues[9] = QStringLiteral("2024/01/01");
    gSettingValues[10] = QStringLiteral("2034/12/31");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeDamagedCopies();
        // Removed first so that the "removed" case really leaves no photo file.
        QFile::remove(photoPath());
        WriteFileBytes(diaryPath(), diary);
        if (c.photos) WriteFileBytes(photoPath(), *c.photos);
        ForgetToldRecordFileDamage();
        const QStringList told = toldAtStart(1);
        ASSERT_EQ(told.size(), 1);
        const QString& text = told[0];
        EXPECT_TRUE(text.startsWith(c.heading + QStringLiteral("\r  \rファイル： ") + photoPath())) << text.toStdString();
        EXPECT_TRUE(text.contains(c.firstLinkFault)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("日記.dat の写真のつながりは消さずに残してあります。添付画像.dat "
                                                 "をバックアップから戻すと、その日の写真がまた表示されます。")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("日記.dat が"))) << text.toStdString();
        // The note on a damaged record's photos appears only when the file ends inside a record.
        // 300 and 519 bytes both fall short of one 520-byte record, so no whole record is left and
        // the quoted count is 0.
        EXPECT_EQ(text.contains(QStringLiteral("傷んだ記録の写真は表示されないことがあります。")), c.partialRecord);
        EXPECT_EQ(ReadFileBytes(diaryPath()), diary);
        EXPECT_EQ(QFile::exists(photoPath()), c.photos.has_value());
        if (c.photos) {
            EXPECT_EQ(ReadFileBytes(photoPath()), *c.photos);
        }
        // A copy is kept only of a file that has bytes.
        EXPECT_EQ(damagedCopies(), c.copyKept ? QStringList{QStringLiteral("添付画像.dat.damaged-20261216")} : QStringList{});

        // Putting the whole photo file back makes the pair sound, without any change to the diary.
        WriteFileBytes(photoPath(), photos);
        EXPECT_TRUE(toldAtStart(0).isEmpty()) << "the photo file brought back is sound with the diary";
        EXPECT_EQ(ReadFileBytes(diaryPath()), diary);
        ResetDayIndex();
        BuildDiaryDayIndex();
        EXPECT_EQ(gDayIndex(2024, 5, 15, DayKindPhotoRecord), 1);
        EXPECT_EQ(gDayIndex(2034, 12, 31, DayKindPhotoRecord), 2);
    }
}

// A diary that is damaged itself is laid out again, and a whole record's
// link to a record the short photo file lost stays; a garbled record's does not.
TEST_F(RecordFileCheckTest, RepairOfADamagedDiaryKeepsTheLinksToRecordsThePhotoFileLost)
{
    constexpr int k20240714 = 6 * 31 + 14;
    QByteArray damaged = layout(2024, {{k20240515, 1}, {k20341231, 2}});
    // Record 200, which is 6*31+14, is replaced by one with its own number 9999 and link 77. Five
    // extra bytes are also added, so the diary is damaged.
    damaged = withBytes(damaged, (k20240714 - 1) * kDiaryRecordLength,
                        EncodeRecord(DiaryRecord{2024, 7, 14, 9999, 77})) + "12345";
    // Only photo record 1 is left, so the diary's link from place 4092 to record 2 points past the
    // file.
    const QByteArray photos = twoPhotoRecords().left(kPhotoRecordLength);
    writeFiles(damaged, photos);
    const QStringList told = toldAtStart(2);
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("写真の登録データ（添付画像.dat）が傷んでいます。")));
    const QString& text = told[1];
    EXPECT_TRUE(text.startsWith(QStringLiteral("日記.dat が傷んでいました。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("写真のある 2 日分は、添付画像.dat の記録から写真のつながりを戻しました。")));
    EXPECT_TRUE(text.contains(QStringLiteral("そのうち 1 日分は、添付画像.dat にない記録を指すつながりをそのまま残しました。")))
        << text.toStdString();
    // The whole record's link to the lost record 2 stays, while the garbled record's link 77 is
    // dropped.
    EXPECT_EQ(ReadFileBytes(diaryPath()), layout(2024, {{k20240515, 1}, {k20341231, 2}}));
    EXPECT_EQ(ReadFileBytes(photoPath()), photos);
    EXPECT_EQ(ReadFileBytes(keptCopy(diaryPath())), damaged);
}

// Two days linking one photo record: told at start as the diary's damage,
// and the day the record's back link names keeps it, before or after the
// other day in the file; the photo file is not touched.
TEST_F(RecordFileCheckTest, TwoDaysLinkingOnePhotoRecordAreToldAndTheDayItNamesKeepsIt)
{
    // 9*31+21 = 300, a place after the owning day at 139.
    constexpr int k20241021 = 9 * 31 + 21;
    struct Case {
        const char* name;
        int sharer;
        QString fault;
    };
    const Case cases[] = {
        {"the other day before the record's own", k20240305,
         QStringLiteral("記録 67（2024/03/05）が、記録 139（2024/05/15）と同じ写真の記録 1 を指しています（写真の記録は 2024/05/15 の日のものです）。")},
        {"the other day after it", k20241021,
         QStringLiteral("記録 300（2024/10/21）が、記録 139（2024/05/15）と同じ写真の記録 1 を指しています（写真の記録は 2024/05/15 の日のものです）。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeDamagedCopies();
        // Both the sharer and place 139 link to photo record 1, whose back link names 139.
        const QByteArray shared = layout(2024, {{c.sharer, 1}, {k20240515, 1}, {k20341231, 2}});
        writeFiles(shared, twoPhotoRecords());
        const QStringList told = toldAtStart(1);
        ASSERT_EQ(told.size(), 1);
        const QString& text = told[0];
        EXPECT_TRUE(text.startsWith(QStringLiteral("日記.dat が傷んでいました。\r  \rファイル： ") + diaryPath()))
            << text.toStdString();
        EXPECT_TRUE(text.contains(c.fault)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("写真のある 2 日分")));
        // Only place 139 keeps the link, whichever side the sharer lies on.
        EXPECT_EQ(ReadFileBytes(diaryPath()), layout(2024, {{k20240515, 1}, {k20341231, 2}}));
        EXPECT_EQ(ReadFileBytes(photoPath()), twoPhotoRecords());
        EXPECT_EQ(ReadFileBytes(keptCopy(diaryPath())), shared);
        const RecordFilesCheck after = CheckRecordFiles(2024);
        EXPECT_FALSE(after.diaryDamaged()) << after.diaryFaults.join('\n').toStdString();
        EXPECT_TRUE(after.linkFaults.isEmpty()) << after.linkFaults.join('\n').toStdString();
    }
}

namespace {

QByteArray memoRecord(int year, int month, int day, const QString& text)
{
    return EncodeRecord(MemoRecord{year, month, day, text});
}

QByteArray anniversaryRecord(const QString& name, const QString& kind, int year, int month, int day)
{
    // The anniversary's third text field stays empty.
    return EncodeRecord(AnniversaryRecord{name, kind, QString(), year, month, day});
}

}  // namespace

// 付箋メモ.dat and 記念日データ.dat cut short or of random bytes are told at
// start with the fault and a kept copy (once a run), and never rewritten.
TEST_F(RecordFileCheckTest, DamagedMemoAndAnniversaryFilesAreToldAndKeptButNeverRewritten)
{
    const QString memoPath = path(QStringLiteral("DataCabinet/付箋メモ.dat"));
    const QString anniversaryPath = path(QStringLiteral("DataCabinet/記念日データ.dat"));
    const QByteArray memos = memoRecord(2024, 5, 15, QStringLiteral("牛乳を買う")) +
                             memoRecord(2024, 5, 16, QStringLiteral("郵便局\r\nへ行く"));
    const QByteArray anniversaries = anniversaryRecord(QStringLiteral("花子"), QStringLiteral("誕生日"), 1950, 5, 15) +
                                     anniversaryRecord(QString(), QString(), 2024, 1, 0);
    const QString memoHeading = QStringLiteral("付箋メモのデータ（付箋メモ.dat）が傷んでいます。");
    const QString anniversaryHeading = QStringLiteral("家族の記念日のデータ（記念日データ.dat）が傷んでいます。");
    const QString randomRecord = QStringLiteral("記録 1 に、日付になっていない日付か、文字として読めないバイトがあります。");
    struct Case {
        const char* name;
        QByteArray memos, anniversaries;
        QString heading, file, fault;
    };
    // Cut lengths quoted by the faults: 108+50 = 158 and 146+20 = 166. Random bytes already fail
    // at record 1.
    const Case cases[] = {
        {"memo file cut in its last record", memos.left(kMemoRecordLength + 50), anniversaries, memoHeading, memoPath,
         QStringLiteral("長さ 158 バイトが、記録の長さ 108 バイトの倍数ではありません")},
        {"memo file of random bytes", randomBytes(3 * kMemoRecordLength), anniversaries, memoHeading, memoPath,
         randomRecord},
        {"anniversary file cut in its last record", memos, anniversaries.left(kAnniversaryRecordLength + 20),
         anniversaryHeading, anniversaryPath, QStringLiteral("長さ 166 バイトが、記録の長さ 146 バイトの倍数ではありません")},
        {"anniversary file of random bytes", memos, randomBytes(2 * kAnniversaryRecordLength), anniversaryHeading,
         anniversaryPath, randomRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeDamagedCopies();
        writeFiles(layout(2024, {{k20240515, 1}, {k20341231, 2}}), twoPhotoRecords());
        WriteFileBytes(memoPath, c.memos);
        WriteFileBytes(anniversaryPath, c.anniversaries);
        // Read before the start, so the check can be shown to leave exactly these bytes.
        const QByteArray damaged = ReadFileBytes(c.file);
        ForgetToldRecordFileDamage();
        const QStringList told = toldAtStart(1);
        ASSERT_EQ(told.size(), 1);
        const QString& text = told[0];
        EXPECT_TRUE(text.startsWith(c.heading + QStringLiteral("\r  \rファイル： ") + c.file + QStringLiteral("\r  \r") +
                                    c.fault))
            << text.toStdString();
        // The copy's name is the file's name plus the run day's suffix.
        const QString copy = QFileInfo(c.file).fileName() + QStringLiteral(".damaged-20261216");
        EXPECT_TRUE(text.contains(QStringLiteral("このファイルは書き換えていません。同じ内容の写しを %1 として残してあります。").arg(copy)))
            << text.toStdString();
        EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_EQ(ReadFileBytes(c.file), damaged);
        EXPECT_EQ(damagedCopies(), QStringList{copy});
        EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/")) + copy), damaged);

        // Without ForgetToldRecordFileDamage, a second start in the same run shows nothing.
        EXPECT_TRUE(toldAtStart(0).isEmpty()) << "a reload of the same run tells it again";
    }
}

// Sound memo and anniversary records are not told: an emptied memo, line
// breaks and a tab in a memo, a text cut at the field's end in the middle of
// a double-byte character (as a writer that cuts at the width leaves it), a
// blanked anniversary record, a birthday long before the period.
TEST_F(RecordFileCheckTest, SoundMemoAndAnniversaryFilesAreNotTold)
{
    QByteArray cutInACharacter = memoRecord(2024, 5, 17, QString());
    // The 102 bytes from offset 6 reach the record's 108-byte end. They finish with a byte that
    // begins a double-byte character but has no second byte.
    cutInACharacter.replace(6, 102, QByteArray(101, 'a') + "\x82");
    const QByteArray memos = memoRecord(2024, 5, 15, QStringLiteral("牛乳を買う")) + memoRecord(2024, 5, 15, QString()) +
                             memoRecord(2034, 12, 31, QStringLiteral("郵便局\r\nへ\t行く")) + cutInACharacter;
    const QByteArray anniversaries = anniversaryRecord(QStringLiteral("花子"), QStringLiteral("誕生日"), 1950, 5, 15) +
                                     anniversaryRecord(QStringLiteral("太郎"), QStringLiteral("結婚記念日"), 2031, 12, 31) +
                                     anniversaryRecord(QString(), QString(), 2024, 1, 0);
    writeFiles(layout(2024, {{k20240515, 1}, {k20341231, 2}}), twoPhotoRecords());
    WriteFileBytes(path(QStringLiteral("DataCabinet/付箋メモ.dat")), memos);
    WriteFileBytes(path(QStringLiteral("DataCabinet/記念日データ.dat")), anniversaries);
    // Each check is called a second time only to print its faults when the expectation fails.
    EXPECT_FALSE(CheckMemoFile().damaged()) << CheckMemoFile().faults.join('\n').toStdString();
    EXPECT_FALSE(CheckAnniversaryFile().damaged()) << CheckAnniversaryFile().faults.join('\n').toStdString();
    // Sound files give no box and no kept copy.
    EXPECT_TRUE(toldAtStart(0).isEmpty());
    EXPECT_TRUE(damagedCopies().isEmpty());
}
