/*
 * Keeps the five fixed-length record files open on numbered slots and turns records into bytes and
 * back. An opener closes the slot, opens the file for reading and writing and takes its size.
 * Reads are served from a cached block of whole records, which is reloaded when a record falls
 * outside it. Writes go straight to the file, grow the size and patch the cached block. The
 * Encode/Decode pairs fix each record's byte layout, and the typed ReadRecord/WriteRecord calls
 * join a slot to its layout.
 */
#include "core/RecordFiles.h"

#include <QFile>
#include <QtEndian>
#include <array>
#include <cerrno>
#include <memory>

#include "core/TextRoutines.h"
#include "platform/Cp932.h"
#include "platform/Services.h"

namespace {

// Reads go through a block of whole records so that a scan of a file costs
// one system call per block, not per record.
constexpr qint64 kReadBlockBytes = 64 * 1024;

// One open record file: size is kept in bytes and grows with appends, and block holds the bytes
// read from blockStart onward. A closed slot has a null file.
struct Slot {
    std::unique_ptr<QFile> file;
    int recordLength = 0;
    qint64 size = 0;
    QByteArray block;
    qint64 blockStart = 0;
};

// The open files are run state too: a reset closes them.
std::array<Slot, 8>& slotTable()
{
    // Made on first use, so its reset is registered then; slot numbers 1..7 index it directly.
    static RunStatePart<std::array<Slot, 8>> s;
    return s.value;
}

[[noreturn]] void throwRoutineError(int number, const QString& text, const QString& path)
{
    throw FileRoutineError(RoutineError{number, text}, path);
}

Slot& openSlot(int slot)
{
    // An out-of-range slot and an unopened one both throw error 52, with no path.
    if (slot < 1 || slot > 7 || !slotTable()[slot].file)
        throwRoutineError(52,
                          QStringLiteral("データのファイルが開かれていないため、読み書きできませんでした。"
                                         "トワツヅリを起動し直してください。\r（ファイル番号 %1 が開かれていません）")
                              .arg(slot),
                          {});
    return slotTable()[slot];
}

int openRecordFile(int slot, const QString& fileName, int recordLength)
{
    const QString path = RecordFilePath(fileName);
    // Closing first means a failed open leaves the slot closed rather than still on the old file.
    CloseSlot(slot);
    auto file = std::make_unique<QFile>(path);
    // Cleared so that a stale errno from earlier calls is not reported; EIO is reported when the
    // open sets none.
    errno = 0;
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) ThrowFileError(errno ? errno : EIO, path);
    Slot& s = slotTable()[slot];
    s.size = file->size();
    s.file = std::move(file);
    s.recordLength = recordLength;
    // A partial trailing record is not counted: a 30-byte diary file gives 30 / 14 = 2.
    return static_cast<int>(s.size / recordLength);
}

void loadBlock(Slot& s, qint64 start)
{
    // The block is cut to whole records and to the file's end: for 14-byte diary records 65536 /
    // 14 * 14 = 65534 bytes, for 520-byte photo records 65520.
    const qint64 wanted = qMin(kReadBlockBytes / s.recordLength * s.recordLength, s.size - start);
    errno = 0;
    if (!s.file->seek(start)) ThrowFileError(errno ? errno : EIO, s.file->fileName());
    QByteArray data = s.file->read(wanted);
    // A short read throws instead of keeping a block that would hand out partial records.
    if (data.size() != wanted) ThrowFileError(errno ? errno : EIO, s.file->fileName());
    s.block = std::move(data);
    s.blockStart = start;
}

// Integers that do not fit their field are refused rather than cut.
void putInt(QByteArray& out, int offset, int value, int width)
{
    // Only 16-bit fields are range-checked; a 32-bit field takes any int.
    if (width == 2) {
        if (value < -32768 || value > 32767)
            throwRoutineError(6,
                              QStringLiteral("記録の欄に収まらない値のため、データのファイルに書き込めませんでした。"
                                             "\r（値 %1 が欄の範囲を超えています）")
                                  .arg(value),
                              {});
        qToLittleEndian<qint16>(static_cast<qint16>(value), out.data() + offset);
    } else {
        qToLittleEndian<qint32>(value, out.data() + offset);
    }
}

int getInt16(const QByteArray& in, int offset)
{
    // Read as signed, so the bytes FF FF give -1.
    return qFromLittleEndian<qint16>(in.constData() + offset);
}

int getInt32(const QByteArray& in, int offset)
{
    return qFromLittleEndian<qint32>(in.constData() + offset);
}

void putText(QByteArray& out, int offset, const QString& text, int width)
{
    const QByteArray field = EncodeTextField(text, width);
    // The encoded field is width bytes, padded with spaces, so it fills exactly its place in the
    // record.
    std::copy(field.begin(), field.end(), out.begin() + offset);
}

QString getText(const QByteArray& in, int offset, int width)
{
    return DecodeTextField(in.constData() + offset, width);
}

// The three 16-bit date fields that diary, memo and anniversary records share.
template <class R>
void putDate(QByteArray& out, int offset, const R& r)
{
    putInt(out, offset, r.Year, 2);
    putInt(out, offset + 2, r.Month, 2);
    putInt(out, offset + 4, r.Day, 2);
}

template <class R>
void getDate(const QByteArray& in, int offset, R& r)
{
    r.Year = getInt16(in, offset);
    r.Month = getInt16(in, offset + 2);
    r.Day = getInt16(in, offset + 4);
}

QByteArray sized(const QByteArray& bytes, int length)
{
    // Cuts longer input and fills shorter input with NULs, so a decoder always reads a whole
    // record, and a short or empty one decodes as zeros and empty text.
    QByteArray b = bytes.left(length);
    if (b.size() < length) b.append(QByteArray(length - b.size(), '\0'));
    return b;
}

}  // namespace

QString RecordFilePath(const QString& fileName)
{
    return EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("DataCabinet/") + fileName;
}

void OpenDiaryDb()
{
    gDiaryRecCount = openRecordFile(DiarySlot, QStringLiteral("日記.dat"), kDiaryRecordLength);
}

void OpenPhotoDb()
{
    gPhotoRecCount = openRecordFile(PhotoSlot, QStringLiteral("添付画像.dat"), kPhotoRecordLength);
}

void OpenMemoDb()
{
    gMemoRecCount = openRecordFile(MemoSlot, QStringLiteral("付箋メモ.dat"), kMemoRecordLength);
}

void OpenAnniversaryDb()
{
    CloseSlot(AnniversarySlot);
    // DataCabinet/ is made here before the open; the other openers expect it to exist already.
    MakeFolderTree(EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("DataCabinet"));
    gAnniversaryRecCount =
        openRecordFile(AnniversarySlot, QStringLiteral("記念日データ.dat"), kAnniversaryRecordLength);
}

void OpenUserSettingsFile()
{
    gUserSettingRecCount =
        openRecordFile(UserSettingSlot, QStringLiteral("ユーザー設定.dat"), kUserSettingRecordLength);
}

void CloseSlot(int slot)
{
    // Numbers outside 1..7 are ignored. Resetting the slot destroys its QFile, which closes the
    // file, and drops the cached block.
    if (slot < 1 || slot > 7) return;
    slotTable()[slot] = Slot{};
}

void CloseAllSlots()
{
    for (int slot = 1; slot <= 7; ++slot) CloseSlot(slot);
}

bool IsSlotOpen(int slot)
{
    return slot >= 1 && slot <= 7 && slotTable()[slot].file != nullptr;
}

int CurrentRecordCount(int slot)
{
    const Slot& s = openSlot(slot);
    return static_cast<int>(s.size / s.recordLength);
}

QByteArray ReadRecordBytes(int slot, int n)
{
    Slot& s = openSlot(slot);
    const qint64 len = s.recordLength;
    // Out-of-range numbers, including 0 and negatives, give len zero bytes instead of throwing.
    if (n < 1 || n > s.size / len) return QByteArray(len, '\0');
    const qint64 start = (n - 1) * len;
    // The cache is used only when the whole record lies inside it. Otherwise a new block starts at
    // this record: diary record 4682 starts at byte 65534, just past a first block of bytes
    // 0..65533.
    if (start < s.blockStart || start + len > s.blockStart + s.block.size()) loadBlock(s, start);
    return s.block.mid(start - s.blockStart, len);
}

void WriteRecordBytes(int slot, int n, const QByteArray& bytes)
{
    Slot& s = openSlot(slot);
    const qint64 len = s.recordLength;
    // n may be one past the count, which appends. With a 30-byte diary file the count is 2, so n =
    // 3 writes at byte 28, over the partial tail.
    if (n < 1 || n > s.size / len + 1)
        throwRoutineError(63,
                          QStringLiteral("データのファイルの記録のない位置に書き込もうとしたため、書き込みをやめました。"
                                         "トワツヅリを起動し直してください。\r（レコード番号 %1 は範囲の外です）")
                              .arg(n),
                          s.file->fileName());
    // Padded or cut to the record length, so each write is exactly one record.
    const QByteArray record = sized(bytes, len);
    const qint64 start = (n - 1) * len;
    errno = 0;
    if (!s.file->seek(start) || s.file->write(record) != len)
        ThrowFileError(errno ? errno : EIO, s.file->fileName());
    // Size only grows; the openers' count globals are not changed here.
    s.size = qMax(s.size, start + len);
    // An append past the block's end is not cached; the next read of that record reloads the
    // block.
    if (start >= s.blockStart && start + len <= s.blockStart + s.block.size())
        s.block.replace(start - s.blockStart, len, record);
}

// ---- layouts ----

QByteArray EncodeTextField(const QString& text, int width)
{
    QByteArray field = Cp932CutToWidth(Cp932Encode(text), width);
    if (field.size() < width) field.append(QByteArray(width - field.size(), ' '));
    return field;
}

QString DecodeTextField(const char* data, int width)
{
    // Stops at the first NUL within width, so an all-zero field decodes as empty; the trim removes
    // the space padding.
    int end = 0;
    while (end < width && data[end] != '\0') ++end;
    return TrimFixedString(Cp932Decode(data, end));
}

QByteArray EncodeRecord(const DiaryRecord& r)
{
    // Bytes 0-5 hold the date, 6-9 the record's own number and 10-13 the photo record number: 14
    // bytes.
    QByteArray out(kDiaryRecordLength, '\0');
    putDate(out, 0, r);
    putInt(out, 6, r.SelfRecNo, 4);
    putInt(out, 10, r.PhotoRecNo, 4);
    return out;
}

void DecodeRecord(const QByteArray& bytes, DiaryRecord& r)
{
    const QByteArray in = sized(bytes, kDiaryRecordLength);
    getDate(in, 0, r);
    r.SelfRecNo = getInt32(in, 6);
    r.PhotoRecNo = getInt32(in, 10);
}

QByteArray EncodeRecord(const PhotoRecord& r)
{
    QByteArray out(kPhotoRecordLength, '\0');
    // Four 128-byte paths at 0, 128, 256 and 384 come from FilePath[1..4], with the record's own
    // number at 512 and the diary link at 516: 520 bytes.
    for (int i = 1; i <= 4; ++i) putText(out, (i - 1) * 128, r.FilePath[i], 128);
    putInt(out, 512, r.SelfRecNo, 4);
    putInt(out, kPhotoDiaryRecNoOffset, r.DiaryRecNo, 4);
    return out;
}

void DecodeRecord(const QByteArray& bytes, PhotoRecord& r)
{
    const QByteArray in = sized(bytes, kPhotoRecordLength);
    for (int i = 1; i <= 4; ++i) r.FilePath[i] = getText(in, (i - 1) * 128, 128);
    r.SelfRecNo = getInt32(in, 512);
    r.DiaryRecNo = getInt32(in, kPhotoDiaryRecNoOffset);
}

QByteArray EncodeRecord(const MemoRecord& r)
{
    QByteArray out(kMemoRecordLength, '\0');
    putDate(out, 0, r);
    // The date is at 0-5 and the text at 6-107: 108 bytes.
    putText(out, 6, r.Text, 102);
    return out;
}

void DecodeRecord(const QByteArray& bytes, MemoRecord& r)
{
    const QByteArray in = sized(bytes, kMemoRecordLength);
    getDate(in, 0, r);
    r.Text = getText(in, 6, 102);
}

QByteArray EncodeRecord(const AnniversaryRecord& r)
{
    QByteArray out(kAnniversaryRecordLength, '\0');
    // Name is at 0-19, kind at 20-39, note at 40-139 and the date at 140-145: 146 bytes.
    putText(out, 0, r.Name, 20);
    putText(out, 20, r.Kind, 20);
    putText(out, 40, r.Note, 100);
    putDate(out, 140, r);
    return out;
}

void DecodeRecord(const QByteArray& bytes, AnniversaryRecord& r)
{
    const QByteArray in = sized(bytes, kAnniversaryRecordLength);
    r.Name = getText(in, 0, 20);
    r.Kind = getText(in, 20, 20);
    r.Note = getText(in, 40, 100);
    getDate(in, 140, r);
}

QByteArray EncodeRecord(const UserSettingRecord& r)
{
    QByteArray out(kUserSettingRecordLength, '\0');
    // The value is at 0-19 and the default at 20-39: 40 bytes.
    putText(out, 0, r.Value, 20);
    putText(out, 20, r.DefaultValue, 20);
    return out;
}

void DecodeRecord(const QByteArray& bytes, UserSettingRecord& r)
{
    const QByteArray in = sized(bytes, kUserSettingRecordLength);
    r.Value = getText(in, 0, 20);
    r.DefaultValue = getText(in, 20, 20);
}

// ---- typed access ----

void ReadRecord(int n, DiaryRecord& record) { DecodeRecord(ReadRecordBytes(DiarySlot, n), record); }
// For each of these reads, a number outside the file decodes from the all-zero record, giving zero
// numbers and empty texts.
void ReadRecord(int n, PhotoRecord& record) { DecodeRecord(ReadRecordBytes(PhotoSlot, n), record); }
void ReadRecord(int n, MemoRecord& record) { DecodeRecord(ReadRecordBytes(MemoSlot, n), record); }
void ReadRecord(int n, AnniversaryRecord& record) { DecodeRecord(ReadRecordBytes(AnniversarySlot, n), record); }
void ReadRecord(int n, UserSettingRecord& record) { DecodeRecord(ReadRecordBytes(UserSettingSlot, n), record); }

// An out-of-range 16-bit value throws while encoding, before anything reaches the file.
void WriteRecord(int n, const DiaryRecord& record) { WriteRecordBytes(DiarySlot, n, EncodeRecord(record)); }
void WriteRecord(int n, const PhotoRecord& record) { WriteRecordBytes(PhotoSlot, n, EncodeRecord(record)); }
void WriteRecord(int n, const MemoRecord& record) { WriteRecordBytes(MemoSlot, n, EncodeRecord(record)); }
void WriteRecord(int n, const AnniversaryRecord& record)
{
    WriteRecordBytes(AnniversarySlot, n, EncodeRecord(record));
}
void WriteRecord(int n, const UserSettingRecord& record)
{
    WriteRecordBytes(UserSettingSlot, n, EncodeRecord(record));
}
