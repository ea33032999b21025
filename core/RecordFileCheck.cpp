#include "core/RecordFileCheck.h"

#include <QtEndian>
#include <vector>

#include "core/RecordFiles.h"
#include "platform/Cp932.h"

namespace {

// A message shows the first faults and counts the rest.
constexpr int kShownFaults = 3;

class FaultLines {
public:
    explicit FaultLines(QStringList& lines) : lines_(lines) {}
    ~FaultLines()
    {
        if (more_ > 0) lines_ << QStringLiteral("ほかに %1 か所あります。").arg(more_);
    }
    FaultLines(const FaultLines&) = delete;
    FaultLines& operator=(const FaultLines&) = delete;
    void add(const QString& line)
    {
        if (lines_.size() < kShownFaults) lines_ << line;
        else ++more_;
    }

private:
    QStringList& lines_;
    int more_ = 0;
};

QString dateOf(int year, int month, int day)
{
    return QStringLiteral("%1/%2/%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

QString lengthFault(qsizetype bytes, int recordLength)
{
    return QStringLiteral("長さ %1 バイトが、記録の長さ %2 バイトの倍数ではありません（記録が途中で切れています）。")
        .arg(bytes)
        .arg(recordLength);
}

bool fieldSound(const char* data, int width)
{
    int end = 0;
    bool ascii = true;
    for (; end < width && data[end] != '\0'; ++end) {
        const auto b = static_cast<unsigned char>(data[end]);
        if (b < 0x20 || b == 0x7F) return false;
        ascii = ascii && b < 0x80;
    }
    if (ascii) return true;
    const QString text = Cp932Decode(data, end);
    for (const QChar c : text)
        if (c == QChar::ReplacementCharacter || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

// The whole records of the diary file, decoded once; record n at n - 1.
using DiaryRecords = std::vector<DiaryRecord>;

DiaryRecords diaryRecords(const RecordFileSnapshot& diary)
{
    DiaryRecords records(diary.count(kDiaryRecordLength));
    for (int n = 1; n <= int(records.size()); ++n) DecodeRecord(diary.record(n, kDiaryRecordLength), records[n - 1]);
    return records;
}

bool atItsPlace(const DiaryRecord& r, int firstYear, int n)
{
    const LayoutDay d = DiaryLayoutDay(firstYear, n);
    return r.Year == d.year && r.Month == d.month && r.Day == d.day;
}

bool laidOutFrom(const DiaryRecords& records, int firstYear)
{
    for (int n = 1; n <= int(records.size()); ++n)
        if (!atItsPlace(records[n - 1], firstYear, n)) return false;
    return true;
}

void checkDiaryDates(RecordFilesCheck& c, const DiaryRecords& records, int periodStartYear, FaultLines& faults)
{
    c.layoutFirstYear = periodStartYear;
    if (laidOutFrom(records, periodStartYear)) return;
    // A file laid out whole for another period is sound in itself.
    const int ownYear = records.front().Year;
    if (ownYear != periodStartYear && laidOutFrom(records, ownYear)) {
        c.layoutFirstYear = ownYear;
        return;
    }
    for (int n = 1; n <= int(records.size()); ++n) {
        const DiaryRecord& r = records[n - 1];
        if (atItsPlace(r, periodStartYear, n)) continue;
        const LayoutDay d = DiaryLayoutDay(periodStartYear, n);
        faults.add(QStringLiteral("記録 %1 の日付 %2 が、その位置の日付 %3 ではありません。")
                       .arg(n)
                       .arg(dateOf(r.Year, r.Month, r.Day), dateOf(d.year, d.month, d.day)));
    }
}

void checkDiary(RecordFilesCheck& c, const DiaryRecords& records, int periodStartYear)
{
    if (c.diary.state != RecordFileSnapshot::Read || c.diary.bytes.isEmpty()) return;
    FaultLines faults(c.diaryFaults);
    if (c.diary.bytes.size() % kDiaryRecordLength != 0) faults.add(lengthFault(c.diary.bytes.size(), kDiaryRecordLength));
    const int count = int(records.size());
    if (count < kDiaryLayoutRecords)
        faults.add(QStringLiteral("記録が %1 件しかありません（%2 件あるはずです）。").arg(count).arg(kDiaryLayoutRecords));
    if (count > 0) checkDiaryDates(c, records, periodStartYear, faults);
    // A link to the partial record at the end of the photo file is that
    // file's damage, told with it.
    const int photoRecords = c.photoRecordCount() + (c.photos.bytes.size() % kPhotoRecordLength ? 1 : 0);
    for (int n = 1; n <= count; ++n) {
        const DiaryRecord& r = records[n - 1];
        if (r.PhotoRecNo < 0 || r.PhotoRecNo > photoRecords)
            faults.add(QStringLiteral("記録 %1（%2）の写真の記録番号 %3 が、添付画像.dat の中にありません。")
                           .arg(n)
                           .arg(dateOf(r.Year, r.Month, r.Day))
                           .arg(r.PhotoRecNo));
    }
}

void checkPhotos(RecordFilesCheck& c)
{
    if (c.photos.state != RecordFileSnapshot::Read) return;
    FaultLines faults(c.photoFaults);
    if (c.photos.bytes.size() % kPhotoRecordLength != 0)
        faults.add(lengthFault(c.photos.bytes.size(), kPhotoRecordLength));
    for (int n = 1; n <= c.photoRecordCount(); ++n)
        if (!PhotoRecordPathsSound(c.photos.record(n, kPhotoRecordLength)))
            faults.add(QStringLiteral("記録 %1 の写真のパスに、文字として読めないバイトか制御文字があります。").arg(n));
}

// The back link of photo record p, read without decoding its paths.
int backLinkOf(const RecordFileSnapshot& photos, int p)
{
    return qFromLittleEndian<qint32>(photos.bytes.constData() + qsizetype(p - 1) * kPhotoRecordLength +
                                     kPhotoDiaryRecNoOffset);
}

void checkLinks(RecordFilesCheck& c, const DiaryRecords& records)
{
    FaultLines faults(c.linkFaults);
    for (int n = 1; n <= int(records.size()); ++n) {
        const DiaryRecord& r = records[n - 1];
        if (r.PhotoRecNo == 0) continue;
        if (r.PhotoRecNo < 1 || r.PhotoRecNo > c.photoRecordCount() || backLinkOf(c.photos, r.PhotoRecNo) != n)
            faults.add(QStringLiteral("日記.dat の記録 %1（%2）が指す写真の記録 %3 は、その日の写真の記録ではありません。")
                           .arg(n)
                           .arg(dateOf(r.Year, r.Month, r.Day))
                           .arg(r.PhotoRecNo));
    }
}

}  // namespace

int RecordFilesCheck::photoRecordCount() const
{
    return photos.count(kPhotoRecordLength);
}

LayoutDay DiaryLayoutDay(int firstYear, int n)
{
    const int i = n - 1;
    return {firstYear + i / 372, i % 372 / 31 + 1, i % 31 + 1};
}

bool PhotoRecordPathsSound(const QByteArray& record)
{
    if (record.size() < kPhotoRecordLength) return false;
    for (int slot = 0; slot < 4; ++slot)
        if (!fieldSound(record.constData() + slot * 128, 128)) return false;
    return true;
}

RecordFilesCheck CheckRecordFiles(int periodStartYear)
{
    RecordFilesCheck c;
    c.diary = ReadRecordFileSnapshot(QStringLiteral("日記.dat"));
    c.photos = ReadRecordFileSnapshot(QStringLiteral("添付画像.dat"));
    checkPhotos(c);
    const DiaryRecords records = c.diary.state == RecordFileSnapshot::Read ? diaryRecords(c.diary) : DiaryRecords{};
    checkDiary(c, records, periodStartYear);
    checkLinks(c, records);
    return c;
}
