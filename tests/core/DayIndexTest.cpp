/*
 * Tests the day index gDayIndex, which maps a date and a kind to a record number, a photo number,
 * a memo number or an entry-file flag. It also tests RebuildDiaryRecordFile, which lays the diary
 * record file out for a new period and keeps photo links. usePeriod puts the period into settings
 * rows 9 and 10 and gStartYear and resets the index; storePeriod writes the same rows into the
 * user settings file, which the rebuild reads. Each year takes 372 slots, 31 for every month, so
 * 2025/3/3 in a period from 2024 is 372 + 2×31 + 3 = 437. Record files are written and read as raw
 * bytes with EncodeRecord and DecodeRecord.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMap>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/Form72.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "tests/support/TestDoubles.h"

namespace {

// Remembers the texts a label had whenever it was shown.
class ShowRecorder : public QObject {
public:
    QStringList shownTexts;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets the label still handle the event; only its text at each Show is
        // kept.
        if (event->type() == QEvent::Show) shownTexts << static_cast<QLabel*>(watched)->text();
        return false;
    }
};

DiaryRecord diaryRecordAt(const QByteArray& file, int n)
{
    DiaryRecord r;
    // n is 1-based: record n starts at byte (n - 1) × kDiaryRecordLength.
    DecodeRecord(file.mid((n - 1) * kDiaryRecordLength, kDiaryRecordLength), r);
    return r;
}

}  // namespace

class DayIndexTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // The diary and memo files are written into DataCabinet, so it must exist before any case
        // writes them.
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        usePeriod(2024);
    }
    void TearDown() override
    {
        // Closes any file slot a case left open before the base fixture tears down.
        CloseAllSlots();
        DiaryTest::TearDown();
    }
    void usePeriod(int startYear)
    {
        // Rows 9 and 10 hold the first and last day of an eleven-year period, e.g. 2024/01/01 to
        // 2034/12/31.
        gSettingValues[9] = QStringLiteral("%1/01/01").arg(startYear);
        gSettingValues[10] = QStringLiteral("%1/12/31").arg(startYear + 10);
        gStartYear = startYear;
        ResetDayIndex();
    }
    // The settings file as the settings save leaves it, rows 9 and 10 only.
    void storePeriod(int startYear)
    {
        OpenUserSettingsFile();
        // All ten rows are written blank first, so the file has ten records and only rows 9 and 10
        // carry values.
        for (int r = 1; r <= 10; ++r) WriteRecord(r, UserSettingRecord{});
        WriteRecord(9, UserSettingRecord{QStringLiteral("%1/01/01").arg(startYear), {}});
        WriteRecord(10, UserSettingRecord{QStringLiteral("%1/12/31").arg(startYear + 10), {}});
        CloseSlot(UserSettingSlot);
    }
    void writeDiary(const QList<DiaryRecord>& records)
    {
        QByteArray bytes;
        for (const DiaryRecord& r : records) bytes += EncodeRecord(r);
        WriteFileBytes(diaryFile(), bytes);
    }
    void writeMemos(const QList<MemoRecord>& records)
    {
        QByteArray bytes;
        for (const MemoRecord& r : records) bytes += EncodeRecord(r);
        WriteFileBytes(path(QStringLiteral("DataCabinet/付箋メモ.dat")), bytes);
    }
    QString diaryFile() const { return path(QStringLiteral("DataCabinet/日記.dat")); }
    QString photoFile() const { return path(QStringLiteral("DataCabinet/添付画像.dat")); }
};

TEST_F(DayIndexTest, FirstFillWritesEveryDaySlotOfTheElevenYears)
{
    ShowRecorder recorder;
    // The splash is in front while the index builds, its notice hidden.
    mdiForm1().show();
    ShowWindowMaximised(form72());
    form72().コメント表示->hide();
    form72().コメント表示->installEventFilter(&recorder);
    BuildDiaryDayIndex();

    EXPECT_EQ(recorder.shownTexts, QStringList{QStringLiteral("日記.dat の初期設定を開始します。")});
    EXPECT_FALSE(form72().コメント表示->isVisible());
    EXPECT_FALSE(IsSlotOpen(DiarySlot));

    const QByteArray file = ReadFileBytes(diaryFile());
    // 11 years × 372 slots = 4092 records, 14 bytes each.
    ASSERT_EQ(file.size(), 4092 * 14);
    struct Expect {
        int n, year, month, day;
    };
    // 373 is the first slot of 2025 (372 + 1), and 4092 is the last slot of the period.
    for (const Expect& e : {Expect{1, 2024, 1, 1}, Expect{32, 2024, 2, 1}, Expect{373, 2025, 1, 1},
                            Expect{437, 2025, 3, 3}, Expect{4092, 2034, 12, 31}}) {
        const DiaryRecord r = diaryRecordAt(file, e.n);
        EXPECT_EQ(r.Year, e.year) << e.n;
        EXPECT_EQ(r.Month, e.month) << e.n;
        EXPECT_EQ(r.Day, e.day) << e.n;
    }
    for (int n = 1; n <= 4092; ++n) {
        const DiaryRecord r = diaryRecordAt(file, n);
        // Each record's SelfRecNo is its own position, and no record has a photo yet.
        ASSERT_EQ(r.SelfRecNo, n);
        ASSERT_EQ(r.PhotoRecNo, 0);
    }
    EXPECT_EQ(gDayIndex(2025, 3, 3, DayKindDiaryRecord), 437);
    // 2024/2/30 is slot 31 + 30 = 61.
    EXPECT_EQ(gDayIndex(2024, 2, 30, DayKindDiaryRecord), 61) << "impossible dates have their slot";
}

TEST_F(DayIndexTest, KindsComeFromTheRecordsAndTheEntryFiles)
{
    // A file written for an earlier period, partly overlapping this one.
    writeDiary({{2023, 12, 31, 1, 5}, {2024, 1, 1, 99, 0}, {2024, 1, 2, 3, 7}, {2024, 1, 3, 4, 0},
                {2035, 1, 1, 5, 8}, {2024, 1, 31, 6, 0}, {2024, 12, 31, 7, 0}, {2024, 12, 30, 8, 0}});
    WriteFileBytes(DayEntryFilePath(2024, 1, 1), "{\\rtf1}");
    // The last day of a month and of the year come from the same listing.
    WriteFileBytes(DayEntryFilePath(2024, 1, 31), "{\\rtf1}");
    WriteFileBytes(DayEntryFilePath(2024, 12, 31), "{\\rtf1}");
    WriteFileBytes(DayEntryFilePath(2024, 1, 3, QStringLiteral(".txt")), "text only");
    QDir().mkpath(DayEntryFilePath(2024, 1, 2));  // a folder is no entry file
    writeMemos({{2024, 1, 1, QStringLiteral("牛乳")},
                {2024, 1, 2, QStringLiteral(" \r\n \r\n ")},
                {2024, 1, 3, QStringLiteral("古い")},
                {2024, 1, 3, QString()},
                {2035, 1, 1, QStringLiteral("期間外")}});

    BuildDiaryDayIndex();
    BuildMemoDayIndex();

    struct Expect {
        int year, month, day, kind, value;
    };
    // Diary values are positions in the file, not SelfRecNo: 2024/1/1 is the second record, so 2.
    // A memo that is blank or only spaces and line breaks reads as the negative of its position.
    // Where two memos share a day the later one counts, so 2024/1/3 reads -4. Only a file of the
    // default extension counts as an entry file; a .txt file or a folder reads 0. Days outside
    // 2024–2034 read 0.
    const Expect cases[] = {
        {2024, 1, 1, DayKindEntryFile, 1},   {2024, 1, 2, DayKindEntryFile, 0},
        {2024, 1, 3, DayKindEntryFile, 0},   {2024, 1, 1, DayKindDiaryRecord, 2},
        {2024, 1, 2, DayKindDiaryRecord, 3}, {2024, 1, 2, DayKindPhotoRecord, 7},
        {2024, 1, 1, DayKindMemoRecord, 1},  {2024, 1, 2, DayKindMemoRecord, -2},
        {2024, 1, 3, DayKindMemoRecord, -4}, {2023, 12, 31, DayKindDiaryRecord, 0},
        {2023, 12, 31, DayKindPhotoRecord, 0}, {2035, 1, 1, DayKindDiaryRecord, 0},
        {2035, 1, 1, DayKindMemoRecord, 0},  {2024, 1, 4, DayKindDiaryRecord, 0},
        {2024, 1, 31, DayKindEntryFile, 1},  {2024, 12, 31, DayKindEntryFile, 1},
        {2024, 12, 30, DayKindEntryFile, 0}, {2024, 12, 31, DayKindDiaryRecord, 7},
    };
    for (const Expect& e : cases)
        EXPECT_EQ(gDayIndex(e.year, e.month, e.day, e.kind), e.value)
            << e.year << "/" << e.month << "/" << e.day << " kind " << e.kind;
    // Building the diary index closes the diary file, while the memo build leaves its file open.
    EXPECT_FALSE(IsSlotOpen(DiarySlot));
    EXPECT_TRUE(IsSlotOpen(MemoSlot));
}

TEST_F(DayIndexTest, DaysOutsideTheIndexReadZeroAndCannotBeWritten)
{
    BuildDiaryDayIndex();
    // Years before 2024 or after 2034 read 0, and a write to them is refused.
    for (int year : {1999, 2022, 2036, 9999}) {
        EXPECT_EQ(gDayIndex(year, 6, 1, DayKindDiaryRecord), 0) << year;
        EXPECT_FALSE(gDayIndex.set({year, 6, 1, DayKindEntryFile}, 1)) << year;
    }
    // A month past 12 and an unknown kind also read 0.
    EXPECT_EQ(gDayIndex(2024, 13, 1, DayKindDiaryRecord), 0);
    EXPECT_EQ(gDayIndex(2024, 1, 1, 5), 0);
}

TEST_F(DayIndexTest, PeriodChangeKeepsPhotosOfTheDaysInBothPeriods)
{
    usePeriod(2019);
    BuildDiaryDayIndex();
    // In a period from 2019, 2022/5/10 is slot 3×372 + 4×31 + 10 = 1250.
    ASSERT_EQ(gDayIndex(2022, 5, 10, DayKindDiaryRecord), 3 * 372 + 4 * 31 + 10);

    // Days with photos, linked both ways as the photo store links them; the
    // 31st and the 1st after it sit side by side, and the last photo record
    // belongs to a day of both periods.
    const struct {
        QDate day;
        bool inNewPeriod;
    } photoDays[] = {
        {QDate(2022, 5, 10), true},
        {QDate(2019, 6, 1), false},
        {QDate(2022, 1, 31), true},
        {QDate(2022, 2, 1), true},
    };
    OpenDiaryDb();
    OpenPhotoDb();
    int photoRecNo = 0;
    for (const auto& d : photoDays) {
        const int diaryRecNo = gDayIndex(d.day.year(), d.day.month(), d.day.day(), DayKindDiaryRecord);
        PhotoRecord p;
        // Photo record k names "PT<year>\IMG_k.JPG", so each photo can be told apart after the
        // rebuild.
        p.FilePath[1] = QStringLiteral("PT%1\\IMG_%2.JPG").arg(d.day.year()).arg(++photoRecNo);
        p.SelfRecNo = photoRecNo;
        p.DiaryRecNo = diaryRecNo;
        WriteRecord(photoRecNo, p);
        WriteRecord(diaryRecNo, DiaryRecord{d.day.year(), d.day.month(), d.day.day(), diaryRecNo, photoRecNo});
    }
    CloseAllSlots();

    // The rebuild takes the new period, 2021–2031, from the settings file; 2019/6/1 falls outside
    // it.
    storePeriod(2021);
    RebuildDiaryRecordFile();
    EXPECT_FALSE(IsSlotOpen(DiarySlot));
    EXPECT_FALSE(IsSlotOpen(PhotoSlot));

    const QByteArray diary = ReadFileBytes(diaryFile());
    ASSERT_EQ(diary.size(), 4092 * 14);
    EXPECT_EQ(diaryRecordAt(diary, 1).Year, 2021);
    EXPECT_EQ(diaryRecordAt(diary, 4092).Year, 2031);
    const QByteArray photos = ReadFileBytes(photoFile());
    QMap<int, int> linkedRecords;  // new diary record -> photo record
    for (int i = 0; i < 4; ++i) {
        const QDate day = photoDays[i].day;
        // For example, 2022/5/10 moves from record 1250 to (2022 − 2021)×372 + 124 + 10 = 506.
        const int oldRecNo = (day.year() - 2019) * 372 + (day.month() - 1) * 31 + day.day();
        const int newRecNo = (day.year() - 2021) * 372 + (day.month() - 1) * 31 + day.day();
        PhotoRecord p;
        // Photo records are 520 bytes each and are read in the order they were written, so record
        // i + 1 is photo i.
        DecodeRecord(photos.mid(i * 520, 520), p);
        EXPECT_EQ(p.FilePath[1], QStringLiteral("PT%1\\IMG_%2.JPG").arg(day.year()).arg(i + 1));
        if (!photoDays[i].inNewPeriod) {
            EXPECT_EQ(p.DiaryRecNo, oldRecNo) << "a day only in the old period keeps its old back link";
            continue;
        }
        linkedRecords.insert(newRecNo, i + 1);
        EXPECT_EQ(diaryRecordAt(diary, newRecNo).Day, day.day()) << day.toString().toStdString();
        EXPECT_EQ(diaryRecordAt(diary, newRecNo).PhotoRecNo, i + 1) << day.toString().toStdString();
        EXPECT_EQ(p.DiaryRecNo, newRecNo) << day.toString().toStdString();
    }
    // No diary record other than the linked ones may carry a photo number.
    for (int n = 1; n <= 4092; ++n)
        ASSERT_EQ(diaryRecordAt(diary, n).PhotoRecNo, linkedRecords.value(n, 0)) << n;

    // An index built for the new period finds the photos through the rebuilt diary file: photos 1,
    // 3 and 4, while photo 2 belonged to 2019.
    usePeriod(2021);
    BuildDiaryDayIndex();
    EXPECT_EQ(gDayIndex(2022, 5, 10, DayKindPhotoRecord), 1);
    EXPECT_EQ(gDayIndex(2022, 1, 31, DayKindPhotoRecord), 3);
    EXPECT_EQ(gDayIndex(2022, 2, 1, DayKindPhotoRecord), 4);
    EXPECT_GT(gDayIndex(2031, 12, 31, DayKindDiaryRecord), 0);
    EXPECT_EQ(gDayIndex(2020, 12, 31, DayKindDiaryRecord), 0);

    // The rebuild is repeated on its own output, and both files must stay byte for byte the same.
    RebuildDiaryRecordFile();
    EXPECT_EQ(ReadFileBytes(diaryFile()), diary) << "a second rebuild changes nothing";
    EXPECT_EQ(ReadFileBytes(photoFile()), photos);
}

TEST_F(DayIndexTest, PhotoNumberBeyondSixteenBitsStopsTheRebuildBeforeAnyWrite)
{
    // Record 2 carries photo number 40000, which the rebuild must refuse before it writes
    // anything.
    writeDiary({{2024, 1, 1, 1, 0}, {2024, 1, 2, 2, 40000}, {2024, 1, 3, 3, 0}});
    const QByteArray before = ReadFileBytes(diaryFile());
    storePeriod(2025);
    EXPECT_THROW(RebuildDiaryRecordFile(), FileRoutineError);
    EXPECT_EQ(ReadFileBytes(diaryFile()), before);
}

TEST_F(DayIndexTest, LinkPastTheEndOfThePhotoFileIsKeptWithoutABackLink)
{
    // Record 2 links photo 3, but there is no photo file; the link stays and no photo record is
    // made.
    writeDiary({{2024, 1, 1, 1, 0}, {2024, 1, 2, 2, 3}});
    storePeriod(2024);
    RebuildDiaryRecordFile();
    EXPECT_EQ(ReadFileBytes(photoFile()).size(), 0);
    EXPECT_EQ(diaryRecordAt(ReadFileBytes(diaryFile()), 2).PhotoRecNo, 3);
}

TEST_F(DayIndexTest, PeriodThatIsNoDateIndexesTheYearsTheDiaryFileIsLaidOutFor)
{
    usePeriod(2019);
    writeDiary({{2019, 1, 1, 1, 0}, {2029, 12, 31, 2, 7}, {2030, 1, 1, 3, 0}});
    // Neither row is a valid date: "abc" is not a date, and month 13 does not exist.
    gSettingValues[9] = QStringLiteral("abc");
    gSettingValues[10] = QStringLiteral("2029/13/31");
    BuildDiaryDayIndex();
    // The index still covers 2019 through 2029, so the record for 2030/1/1 reads 0.
    EXPECT_EQ(gDayIndex(2019, 1, 1, DayKindDiaryRecord), 1);
    EXPECT_EQ(gDayIndex(2029, 12, 31, DayKindPhotoRecord), 7);
    EXPECT_EQ(gDayIndex(2030, 1, 1, DayKindDiaryRecord), 0);
}
