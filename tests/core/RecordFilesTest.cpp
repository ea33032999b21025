/*
 * Checks the fixed-length binary record files: first the byte layout of each record type, with
 * little-endian integers and space-padded CP932 text fields, then the file routines that open a
 * file into a numbered slot, count its whole records, and read or write a record by its 1-based
 * number. The layout tests call EncodeRecord, DecodeRecord and the text-field coders directly. The
 * file tests must call an Open*Db opener, which sets a global count such as gDiaryRecCount, before
 * ReadRecord or WriteRecord on that slot. Failures reach the test as FileRoutineError, and the
 * fixture closes every slot after each file test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/RecordFiles.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

namespace {

QByteArray spaces(int n)
{
    return QByteArray(n, ' ');
}

// Expected bytes of a text field whose CP932 form fits the width: the encoded text followed by
// ASCII spaces up to exactly `width` bytes.
QByteArray field(const QString& text, int width)
{
    const QByteArray b = Cp932Encode(text);
    return b + spaces(width - int(b.size()));
}

}  // namespace

TEST(RecordLayout, DiaryRecordIsFourteenLittleEndianBytes)
{
    // Year, Month and Day take two bytes each and the two record numbers four each, so 2+2+2+4+4 =
    // 14; for example 2024 = 0x07E8 is stored e8 07, 437 = 0x1B5 as b5 01 00 00, and -2 as the
    // two's-complement fe ff ff ff.
    const QByteArray bytes = EncodeRecord(DiaryRecord{2024, 3, 15, 437, -2});
    EXPECT_EQ(bytes.toHex(), QByteArray("e80703000f00b5010000feffffff"));
    DiaryRecord back;
    DecodeRecord(bytes, back);
    EXPECT_EQ(back.Year, 2024);
    EXPECT_EQ(back.Day, 15);
    EXPECT_EQ(back.SelfRecNo, 437);
    EXPECT_EQ(back.PhotoRecNo, -2);
}

TEST(RecordLayout, PhotoRecordHoldsFourPathsThenTwoNumbers)
{
    PhotoRecord r;
    // FilePath is indexed from 1 to 4, and each path takes a 128-byte slot in that order, so index
    // 1 starts at offset 0 and index 3 at offset 256.
    r.FilePath[1] = QStringLiteral("PT2024\\IMG_001.JPG");
    r.FilePath[3] = QStringLiteral("PT2024\\花.jpg");
    r.SelfRecNo = 7;
    r.DiaryRecNo = 70000;
    const QByteArray bytes = EncodeRecord(r);
    // Four 128-byte paths plus two 4-byte numbers gives 512 + 8 = 520.
    ASSERT_EQ(bytes.size(), 520);
    EXPECT_EQ(bytes.mid(0, 128), field(r.FilePath[1], 128));
    EXPECT_EQ(bytes.mid(128, 128), spaces(128));
    EXPECT_EQ(bytes.mid(256, 128), field(r.FilePath[3], 128));
    EXPECT_EQ(bytes.mid(384, 128), spaces(128));
    // SelfRecNo 7 comes first, then 70000 = 0x11170 stored as 70 11 01 00; the value exceeds 16
    // bits, which shows these numbers are 32-bit.
    EXPECT_EQ(bytes.mid(512, 8).toHex(), QByteArray("0700000070110100"));
    PhotoRecord back;
    DecodeRecord(bytes, back);
    EXPECT_EQ(back.FilePath[1], r.FilePath[1]);
    // An all-space path slot reads back as an empty string, not as spaces.
    EXPECT_EQ(back.FilePath[2], QString());
    EXPECT_EQ(back.FilePath[3], r.FilePath[3]);
    EXPECT_EQ(back.DiaryRecNo, 70000);
}

TEST(RecordLayout, MemoAnniversaryAndSettingRecords)
{
    // Memo: 6 bytes of date followed by a 102-byte text field; the CR LF pair is stored inside the
    // field like any other bytes.
    const QByteArray memo = EncodeRecord(MemoRecord{2025, 12, 31, QStringLiteral("買い物\r\nAB")});
    ASSERT_EQ(memo.size(), 108);
    EXPECT_EQ(memo.left(6).toHex(), QByteArray("e9070c001f00"));
    EXPECT_EQ(memo.mid(6), field(QStringLiteral("買い物\r\nAB"), 102));

    // Anniversary: name 20, kind 20 and note 100 bytes, then year, month and day at offset 140, so
    // 140 + 6 = 146.
    const QByteArray anniversary = EncodeRecord(AnniversaryRecord{
        QStringLiteral("太郎"), QStringLiteral("誕生日"), QStringLiteral("備考"), 1990, 4, 1});
    ASSERT_EQ(anniversary.size(), 146);
    EXPECT_EQ(anniversary.mid(0, 20), field(QStringLiteral("太郎"), 20));
    EXPECT_EQ(anniversary.mid(20, 20), field(QStringLiteral("誕生日"), 20));
    EXPECT_EQ(anniversary.mid(40, 100), field(QStringLiteral("備考"), 100));
    EXPECT_EQ(anniversary.mid(140).toHex(), QByteArray("c60704000100"));

    // A setting record is just two 20-byte text fields, the value and then the default.
    const QByteArray setting = EncodeRecord(UserSettingRecord{QStringLiteral("2024/01/01"), QStringLiteral("12")});
    ASSERT_EQ(setting.size(), 40);
    EXPECT_EQ(setting, field(QStringLiteral("2024/01/01"), 20) + field(QStringLiteral("12"), 20));

    AnniversaryRecord a;
    DecodeRecord(anniversary, a);
    EXPECT_EQ(a.Kind, QStringLiteral("誕生日"));
    EXPECT_EQ(a.Year, 1990);
    UserSettingRecord s;
    DecodeRecord(setting, s);
    EXPECT_EQ(s.Value, QStringLiteral("2024/01/01"));
    EXPECT_EQ(s.DefaultValue, QStringLiteral("12"));
}

TEST(RecordLayout, TextFieldsAreCutPaddedAndTrimmed)
{
    struct Case {
        QString text;
        int width;
        QByteArray bytes;
        QString readBack;
    };
    const QString twelveKanji = QStringLiteral("一二三四五六七八九十百千");
    const Case cases[] = {
        {QStringLiteral("AB"), 6, QByteArray("AB    "), QStringLiteral("AB")},
        {twelveKanji, 20, Cp932Encode(twelveKanji.left(10)), twelveKanji.left(10)},
        // A double-byte character that does not fit whole is left out.
        {QStringLiteral("あいう"), 5, Cp932Encode(QStringLiteral("あい")) + " ", QStringLiteral("あい")},
        {QStringLiteral("  x  "), 6, QByteArray("  x   "), QStringLiteral("x")},
        {QString(), 3, QByteArray("   "), QString()},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = EncodeTextField(c.text, c.width);
        EXPECT_EQ(bytes, c.bytes) << c.text.toStdString();
        EXPECT_EQ(DecodeTextField(bytes.constData(), c.width), c.readBack) << c.text.toStdString();
    }
}

TEST(RecordLayout, ReaderCutsAtNulAndKeepsIdeographicSpaces)
{
    // A field that is all NUL bytes reads as empty, so zero-filled records read beyond the end
    // decode to empty text.
    const QByteArray nul(10, '\0');
    EXPECT_EQ(DecodeTextField(nul.constData(), 10), QString());
    // Bytes after the first NUL are ignored, even though they are printable.
    const QByteArray junk = QByteArray("ABC") + '\0' + QByteArray("xyz   ");
    EXPECT_EQ(DecodeTextField(junk.constData(), 10), QStringLiteral("ABC"));
    // Only ASCII spaces are trimmed; the ideographic spaces at both ends of this text survive the
    // round trip.
    const QByteArray ideographic = field(QStringLiteral("　メモ　"), 12);
    EXPECT_EQ(DecodeTextField(ideographic.constData(), 12), QStringLiteral("　メモ　"));
}

TEST(RecordLayout, SixteenBitFieldsRefuseValuesThatDoNotFit)
{
    // Year is a 16-bit field, so any value outside -32768..32767 is refused with FileRoutineError
    // instead of being wrapped.
    for (const int refused : {32768, -32769, 40000})
        EXPECT_THROW(EncodeRecord(DiaryRecord{refused, 1, 1, 1, 0}), FileRoutineError) << refused;
    for (const int kept : {32767, -32768}) {
        DiaryRecord back;
        DecodeRecord(EncodeRecord(DiaryRecord{kept, 1, 1, 1, 0}), back);
        EXPECT_EQ(back.Year, kept);
    }
}

// Each file test starts with an existing DataCabinet folder and closes every slot in TearDown, so
// a failed test leaves no slot open for the next one.
class RecordFileTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
    }
    void TearDown() override
    {
        CloseAllSlots();
        DiaryTest::TearDown();
    }
    QString diaryFile() const { return path(QStringLiteral("DataCabinet/日記.dat")); }
};

TEST_F(RecordFileTest, OpeningAMissingFileCreatesItEmpty)
{
    // Each opener creates its file empty when it is missing and sets its global count to 0.
    OpenDiaryDb();
    OpenPhotoDb();
    OpenMemoDb();
    OpenUserSettingsFile();
    EXPECT_EQ(gDiaryRecCount, 0);
    EXPECT_EQ(gPhotoRecCount, 0);
    EXPECT_EQ(gMemoRecCount, 0);
    EXPECT_EQ(gUserSettingRecCount, 0);
    for (const char* name : {"日記.dat", "添付画像.dat", "付箋メモ.dat", "ユーザー設定.dat"}) {
        const QFileInfo f(path(QStringLiteral("DataCabinet/") + QString::fromUtf8(name)));
        EXPECT_TRUE(f.isFile()) << name;
        EXPECT_EQ(f.size(), 0) << name;
    }
}

TEST_F(RecordFileTest, PartialRecordIsNotCountedAndTheAppendOverwritesIt)
{
    QByteArray bytes;
    // 30 bytes of distinct values: two whole 14-byte diary records plus 2 stray bytes.
    for (int i = 0; i < 30; ++i) bytes.append(char(0x40 + i));
    WriteFileBytes(diaryFile(), bytes);
    OpenDiaryDb();
    // The count is the file size divided by the record length, rounded down: 30 / 14 = 2.
    EXPECT_EQ(gDiaryRecCount, 2);
    EXPECT_EQ(ReadFileBytes(diaryFile()), bytes) << "opening keeps every byte";

    // Record 3 starts at offset (3-1)*14 = 28, so it covers the 2 stray bytes and the file grows
    // to 42 bytes rather than 44.
    WriteRecord(gDiaryRecCount + 1, DiaryRecord{2024, 1, 3, 3, 0});
    const QByteArray after = ReadFileBytes(diaryFile());
    ASSERT_EQ(after.size(), 42);
    EXPECT_EQ(after.left(28), bytes.left(28));
    EXPECT_EQ(after.mid(28), EncodeRecord(DiaryRecord{2024, 1, 3, 3, 0}));
    EXPECT_EQ(gDiaryRecCount, 2) << "a write leaves the count to the next open";
    OpenDiaryDb();
    EXPECT_EQ(gDiaryRecCount, 3);
}

TEST_F(RecordFileTest, WritesAreInPlaceAndNeverBeyondTheEnd)
{
    OpenMemoDb();
    // Writing the next number after the last record appends; writing an existing number overwrites
    // in place, so after these three writes the file holds two 108-byte records (216 bytes).
    WriteRecord(1, MemoRecord{2024, 5, 1, QStringLiteral("一")});
    WriteRecord(2, MemoRecord{2024, 5, 2, QStringLiteral("二")});
    WriteRecord(1, MemoRecord{2024, 5, 3, QStringLiteral("三")});
    const QByteArray before = ReadFileBytes(path(QStringLiteral("DataCabinet/付箋メモ.dat")));
    // Record 4 would leave a gap after the two stored records, and 0 is not a valid 1-based
    // number; both are refused and the file is left byte for byte as it was.
    EXPECT_THROW(WriteRecord(4, MemoRecord{2024, 5, 4, QStringLiteral("四")}), FileRoutineError);
    EXPECT_THROW(WriteRecord(0, MemoRecord{}), FileRoutineError);
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/付箋メモ.dat"))), before);
    ASSERT_EQ(before.size(), 216);

    MemoRecord m;
    ReadRecord(1, m);
    EXPECT_EQ(m.Day, 3);
    EXPECT_EQ(m.Text, QStringLiteral("三"));
    ReadRecord(2, m);
    EXPECT_EQ(m.Text, QStringLiteral("二"));
    ReadRecord(3, m);  // beyond the count: an all-zero record
    EXPECT_EQ(m.Year, 0);
    EXPECT_EQ(m.Text, QString());
}

TEST_F(RecordFileTest, OpenerClosesWhatItsSlotHeldAndListFilesCloseTheRecordFile)
{
    // The folder is empty here, so rmdir succeeds and the opener below has to create it.
    QDir().rmdir(path(QStringLiteral("DataCabinet")));
    OpenAnniversaryDb();  // makes the folder it needs
    WriteRecord(1, AnniversaryRecord{QStringLiteral("花子"), QStringLiteral("結婚記念日"), {}, 2000, 6, 1});
    OpenAnniversaryDb();
    // Reopening the same slot recounts the file and so sees the record just written.
    EXPECT_EQ(gAnniversaryRecCount, 1);

    CloseSlot(AnniversarySlot);  // the web-page button file takes slot 4
    // After CloseSlot the slot reports closed and reads through it fail until an opener runs
    // again.
    EXPECT_FALSE(IsSlotOpen(AnniversarySlot));
    AnniversaryRecord a;
    EXPECT_THROW(ReadRecord(1, a), FileRoutineError);
    OpenAnniversaryDb();
    EXPECT_EQ(gAnniversaryRecCount, 1);
    ReadRecord(1, a);
    EXPECT_EQ(a.Name, QStringLiteral("花子"));
}

TEST_F(RecordFileTest, ReadsSeeTheRecordsWrittenThroughTheSameSlot)
{
    OpenDiaryDb();
    // 5000 writes of 14 bytes each give a 70000-byte file to read from.
    for (int n = 1; n <= 5000; ++n) WriteRecord(n, DiaryRecord{2024, 1, 1, n, 0});
    DiaryRecord r;
    ReadRecord(4000, r);  // fills the read block
    // This write lands in the range the earlier read cached; the next read must return the new
    // value, so a write has to update or drop the cached block.
    WriteRecord(4001, DiaryRecord{2024, 2, 2, 4001, 9});
    ReadRecord(4001, r);
    EXPECT_EQ(r.PhotoRecNo, 9);
    // An append raises the slot's own count at once, even though the global count waits for the
    // next open.
    WriteRecord(5001, DiaryRecord{2024, 3, 3, 5001, 0});
    EXPECT_EQ(CurrentRecordCount(DiarySlot), 5001);
    ReadRecord(5001, r);
    EXPECT_EQ(r.Month, 3);
}

TEST_F(RecordFileTest, FailedOpenAndFailedWriteReachTheCaller)
{
    QDir(path(QStringLiteral("DataCabinet"))).removeRecursively();
    // Unlike the anniversary opener, the diary opener does not create DataCabinet, so the open
    // fails.
    EXPECT_THROW(OpenDiaryDb(), FileRoutineError);  // no folder: the opener does not make it

    QDir().mkpath(path(QStringLiteral("DataCabinet")));
    // A write cut short by a disk that filled up is not taken as written.
    WriteFileBytes(diaryFile(), EncodeRecord(DiaryRecord{2024, 1, 1, 1, 0}));
    OpenDiaryDb();
    {
        // While this object is in scope the file may grow only to 19 bytes, so the second record
        // (bytes 14 to 27) can be written only in part.
        FileSizeLimit limit(kDiaryRecordLength + 5);
        EXPECT_THROW(WriteRecord(2, DiaryRecord{2024, 1, 2, 2, 0}), FileRoutineError);
    }
    // The partly written record is not counted: the slot still holds one record.
    EXPECT_EQ(CurrentRecordCount(DiarySlot), 1);
    CloseSlot(DiarySlot);
    QFile::remove(diaryFile());

    // Writes to /dev/full fail with a no-space error on Linux, so this exercises a failure that
    // happens during the write rather than during the open.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), diaryFile()));
    OpenDiaryDb();
    try {
        WriteRecord(1, DiaryRecord{2024, 1, 1, 1, 0});
        ADD_FAILURE() << "a write to a full device was reported as done";
    } catch (const FileRoutineError& e) {
        // The caught error carries a nonzero error number and a non-empty description.
        EXPECT_NE(e.error.number, 0);
        EXPECT_FALSE(e.error.description.isEmpty());
    }
}
