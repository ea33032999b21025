#include "core/RecordFileCheck.h"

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
    while (end < width && data[end] != '\0') ++end;
    const QString text = Cp932Decode(data, end);
    for (const QChar c : text)
        if (c == QChar::ReplacementCharacter || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

DiaryRecord diaryRecord(const RecordFileSnapshot& diary, int n)
{
    DiaryRecord r;
    DecodeRecord(diary.record(n, kDiaryRecordLength), r);
    return r;
}

int mismatchesWithLayout(const RecordFileSnapshot& diary, int firstYear)
{
    int bad = 0;
    for (int n = 1; n <= diary.count(kDiaryRecordLength); ++n) {
        const DiaryRecord r = diaryRecord(diary, n);
        const LayoutDay d = DiaryLayoutDay(firstYear, n);
        if (r.Year != d.year || r.Month != d.month || r.Day != d.day) ++bad;
    }
    return bad;
}

void checkDiaryDates(RecordFilesCheck& c, int periodStartYear, FaultLines& faults)
{
    c.layoutFirstYear = periodStartYear;
    if (mismatchesWithLayout(c.diary, periodStartYear) == 0) return;
    // A file laid out whole for another period is sound in itself.
    const int ownYear = diaryRecord(c.diary, 1).Year;
    if (ownYear != periodStartYear && mismatchesWithLayout(c.diary, ownYear) == 0) {
        c.layoutFirstYear = ownYear;
        return;
    }
    for (int n = 1; n <= c.diary.count(kDiaryRecordLength); ++n) {
        const DiaryRecord r = diaryRecord(c.diary, n);
        const LayoutDay d = DiaryLayoutDay(periodStartYear, n);
        if (r.Year != d.year || r.Month != d.month || r.Day != d.day)
            faults.add(QStringLiteral("記録 %1 の日付 %2 が、その位置の日付 %3 ではありません。")
                           .arg(n)
                           .arg(dateOf(r.Year, r.Month, r.Day), dateOf(d.year, d.month, d.day)));
    }
}

void checkDiary(RecordFilesCheck& c, int periodStartYear)
{
    if (c.diary.state != RecordFileSnapshot::Read || c.diary.bytes.isEmpty()) return;
    FaultLines faults(c.diaryFaults);
    if (c.diary.bytes.size() % kDiaryRecordLength != 0) faults.add(lengthFault(c.diary.bytes.size(), kDiaryRecordLength));
    const int count = c.diary.count(kDiaryRecordLength);
    if (count < kDiaryLayoutRecords)
        faults.add(QStringLiteral("記録が %1 件しかありません（%2 件あるはずです）。").arg(count).arg(kDiaryLayoutRecords));
    checkDiaryDates(c, periodStartYear, faults);
    // A link to the partial record at the end of the photo file is that
    // file's damage, told with it.
    const int photoRecords = c.photoRecordCount() + (c.photos.bytes.size() % kPhotoRecordLength ? 1 : 0);
    for (int n = 1; n <= count; ++n) {
        const DiaryRecord r = diaryRecord(c.diary, n);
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

void checkLinks(RecordFilesCheck& c)
{
    if (c.diary.state != RecordFileSnapshot::Read) return;
    FaultLines faults(c.linkFaults);
    for (int n = 1; n <= c.diary.count(kDiaryRecordLength); ++n) {
        const DiaryRecord r = diaryRecord(c.diary, n);
        if (r.PhotoRecNo == 0) continue;
        PhotoRecord p;
        DecodeRecord(c.photos.record(r.PhotoRecNo, kPhotoRecordLength), p);
        if (r.PhotoRecNo < 1 || r.PhotoRecNo > c.photoRecordCount() || p.DiaryRecNo != n)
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
    checkDiary(c, periodStartYear);
    checkLinks(c);
    return c;
}
