/*
 * Looks over the diary and photo record files, and the memo and anniversary files, collecting
 * fault lines in Japanese for each. CheckRecordFiles decodes the diary records once and passes
 * them to checkDiary, checkPhotos and checkLinks in that order. The memo and anniversary files go
 * through one routine driven by a DatedRecordLayout. Each fault list shows at most three faults,
 * then one line counting the rest, which its FaultLines adds when it is destroyed at the end of
 * each check.
 */
#include "core/RecordFileCheck.h"

#include <QtEndian>
#include <utility>
#include <vector>

#include "core/RecordFiles.h"
#include "platform/Cp932.h"

namespace {

// A message shows the first faults and counts the rest.
constexpr int kShownFaults = 3;

// Borrows the list it fills, which must outlive it. The count line is written only at destruction,
// so any() sees only the shown lines. Five faults give three lines plus one saying two more.
class FaultLines {
public:
    explicit FaultLines(QStringList& lines) : lines_(lines) {}
    ~FaultLines()
    {
        if (more_ > 0) lines_ << QStringLiteral("ほかに %1 か所あります。").arg(more_);
    }
    FaultLines(const FaultLines&) = delete;
    FaultLines& operator=(const FaultLines&) = delete;
    bool any() const { return !lines_.isEmpty(); }
    void add(const QString& line)
    {
        if (lines_.size() < kShownFaults) lines_ << line;
        else ++more_;
    }

private:
    QStringList& lines_;
    int more_ = 0;
};

// Pads month and day to two digits but not the year: 2024, 3, 7 gives 2024/03/07.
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

// Scans up to the first NUL or the full width, rejecting raw C0 controls and DEL. An all-ASCII
// field passes without decoding; otherwise its CP932 decode must hold no replacement or control
// character.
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

// The vector has as many entries as count() reports for the diary record length; an empty snapshot
// gives an empty vector.
DiaryRecords diaryRecords(const RecordFileSnapshot& diary)
{
    DiaryRecords records(diary.count(kDiaryRecordLength));
    for (int n = 1; n <= int(records.size()); ++n) DecodeRecord(diary.record(n, kDiaryRecordLength), records[n - 1]);
    return records;
}

// Compares only year, month and day with the layout day of place n; the record's own number and
// photo link are ignored.
bool atItsPlace(const DiaryRecord& r, int firstYear, int n)
{
    const LayoutDay d = DiaryLayoutDay(firstYear, n);
    return r.Year == d.year && r.Month == d.month && r.Day == d.day;
}

// True for an empty vector; otherwise every record must sit at its layout day.
bool laidOutFrom(const DiaryRecords& records, int firstYear)
{
    for (int n = 1; n <= int(records.size()); ++n)
        if (!atItsPlace(records[n - 1], firstYear, n)) return false;
    return true;
}

// Requires at least one record, since front() is read. Tries the period's start year, then the
// first record's own year, and reports misplaced records only when neither lays out the whole
// file. With a period from 2020 and a file laid out whole from 2015, layoutFirstYear becomes 2015
// and no fault is added.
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
    // Misplaced records are reported against the period's layout, not the file's own year.
    for (int n = 1; n <= int(records.size()); ++n) {
        const DiaryRecord& r = records[n - 1];
        if (atItsPlace(r, periodStartYear, n)) continue;
        const LayoutDay d = DiaryLayoutDay(periodStartYear, n);
        faults.add(QStringLiteral("記録 %1 の日付 %2 が、その位置の日付 %3 ではありません。")
                       .arg(n)
                       .arg(dateOf(r.Year, r.Month, r.Day), dateOf(d.year, d.month, d.day)));
    }
}

// The back link of photo record p, read without decoding its paths.
int backLinkOf(const RecordFileSnapshot& photos, int p)
{
    // Reads the little-endian 32-bit diary record number inside photo record p; p must lie within
    // 1..photoRecordCount(), as bytes are indexed directly.
    return qFromLittleEndian<qint32>(photos.bytes.constData() + qsizetype(p - 1) * kPhotoRecordLength +
                                     kPhotoDiaryRecNoOffset);
}

// The day whose photo record n links too, named by that record's back link;
// 0 when the record is n's own or nobody else's.
int sharerOf(const RecordFilesCheck& c, const DiaryRecords& records, int n)
{
    const int p = records[n - 1].PhotoRecNo;
    if (p < 1 || p > c.photoRecordCount()) return 0;
    const int m = backLinkOf(c.photos, p);
    // Records 5 and 9 both linking photo record 12, whose back link is 9, give 9 for n = 5 and 0
    // for n = 9.
    return m != n && m >= 1 && m <= int(records.size()) && records[m - 1].PhotoRecNo == p ? m : 0;
}

QString dayOf(const DiaryRecord& r)
{
    return dateOf(r.Year, r.Month, r.Day);
}

// A zero link, or one past the photo file's end, passes here; only negative links and days sharing
// another day's photo record are reported.
void checkDiaryLinks(const RecordFilesCheck& c, const DiaryRecords& records, FaultLines& faults)
{
    for (int n = 1; n <= int(records.size()); ++n) {
        const DiaryRecord& r = records[n - 1];
        if (r.PhotoRecNo < 0)
            faults.add(QStringLiteral("記録 %1（%2）の写真の記録番号 %3 は、記録番号になっていません。")
                           .arg(n)
                           .arg(dayOf(r))
                           .arg(r.PhotoRecNo));
        else if (const int m = sharerOf(c, records, n))
            faults.add(QStringLiteral("記録 %1（%2）が、記録 %3（%4）と同じ写真の記録 %5 を指しています（写真の記録は %4 の日のものです）。")
                           .arg(n)
                           .arg(dayOf(r))
                           .arg(m)
                           .arg(dayOf(records[m - 1]))
                           .arg(r.PhotoRecNo));
    }
}

void checkDiary(RecordFilesCheck& c, const DiaryRecords& records, int periodStartYear)
{
    // Only a read, non-empty diary is checked; otherwise diaryFaults stays empty.
    if (c.diary.state != RecordFileSnapshot::Read || c.diary.bytes.isEmpty()) return;
    FaultLines faults(c.diaryFaults);
    if (c.diary.bytes.size() % kDiaryRecordLength != 0) faults.add(lengthFault(c.diary.bytes.size(), kDiaryRecordLength));
    const int count = int(records.size());
    // A file shorter than the 4092-record layout is a fault, but its records are still checked.
    if (count < kDiaryLayoutRecords)
        faults.add(QStringLiteral("記録が %1 件しかありません（%2 件あるはずです）。").arg(count).arg(kDiaryLayoutRecords));
    // The date check reads the first record, so it needs one.
    if (count > 0) checkDiaryDates(c, records, periodStartYear, faults);
    checkDiaryLinks(c, records, faults);
}

// A sound day's link to a record the photo file does not hold is that
// file's damage: its records were lost, the link is kept for their return.
void checkLinksPastTheEnd(RecordFilesCheck& c, const DiaryRecords& records, FaultLines& faults)
{
    for (int n = 1; n <= int(records.size()); ++n) {
        const DiaryRecord& r = records[n - 1];
        // Only whole records count, so a garbage record's large number is not taken for lost
        // photos.
        if (r.PhotoRecNo <= c.photoRecordCount() || !DiaryRecordIsWhole(r, n)) continue;
        ++c.photoLinksPastTheEnd;
        faults.add(QStringLiteral("日記.dat の記録 %1（%2）が指す写真の記録 %3 が、このファイルにありません（このファイルの記録は %4 件です）。")
                       .arg(n)
                       .arg(dayOf(r))
                       .arg(r.PhotoRecNo)
                       .arg(c.photoRecordCount()));
    }
}

void checkPhotos(RecordFilesCheck& c, const DiaryRecords& records)
{
    // A missing or empty photo file is still checked, so every whole diary link into it shows up
    // as past the end.
    if (c.photos.state == RecordFileSnapshot::Unreadable) return;
    FaultLines faults(c.photoFaults);
    if (c.photos.bytes.size() % kPhotoRecordLength != 0)
        faults.add(lengthFault(c.photos.bytes.size(), kPhotoRecordLength));
    for (int n = 1; n <= c.photoRecordCount(); ++n)
        if (!PhotoRecordPathsSound(c.photos.record(n, kPhotoRecordLength)))
            faults.add(QStringLiteral("記録 %1 の写真のパスに、文字として読めないバイトか制御文字があります。").arg(n));
    // Set before the past-the-end lines are added, so it stands for length and path faults only.
    c.photoRecordsDamaged = faults.any();
    checkLinksPastTheEnd(c, records, faults);
}

void checkLinks(RecordFilesCheck& c, const DiaryRecords& records)
{
    FaultLines faults(c.linkFaults);
    for (int n = 1; n <= int(records.size()); ++n) {
        const DiaryRecord& r = records[n - 1];
        // Zero links and links past the end are left to the other checks; the short-circuit keeps
        // a negative link from reaching backLinkOf.
        if (r.PhotoRecNo == 0 || r.PhotoRecNo > c.photoRecordCount()) continue;
        if (r.PhotoRecNo < 1 || backLinkOf(c.photos, r.PhotoRecNo) != n)
            faults.add(QStringLiteral("日記.dat の記録 %1（%2）が指す写真の記録 %3 は、その日の写真の記録ではありません。")
                           .arg(n)
                           .arg(dayOf(r))
                           .arg(r.PhotoRecNo));
    }
}

// A text field of a memo or an anniversary: CP932 text up to its first NUL,
// line breaks and other control characters allowed (a memo keeps what was
// typed). A writer that cut the text at the width may have left the first
// byte of a double-byte character at the field's end.
bool textFieldSound(const char* data, int width)
{
    int end = 0;
    while (end < width && data[end] != '\0') ++end;
    // Walks whole characters, a lead byte taking two. A lead byte in the field's last byte stops
    // the walk and is dropped: 19 single bytes then a lead byte at index 19 of a 20-byte field
    // decode only 19 bytes.
    int whole = 0;
    while (whole < end) {
        const int step = IsCp932LeadByte(static_cast<unsigned char>(data[whole])) ? 2 : 1;
        if (whole + step > width) break;
        whole += step;
    }
    // Only an undecodable byte fails; unlike fieldSound, control characters pass.
    return !Cp932Decode(data, qMin(whole, end)).contains(QChar::ReplacementCharacter);
}

struct DatedRecordLayout {
    const char* fileName;
    int length;
    int dateOffset;
    int lowestDay;  // a blanked anniversary record has day 0
    std::vector<std::pair<int, int>> textFields;  // offset, width
};

bool datedRecordSound(const DatedRecordLayout& layout, const QByteArray& record)
{
    const auto field = [&](int at) { return int(qFromLittleEndian<qint16>(record.constData() + layout.dateOffset + at)); };
    const int year = field(0), month = field(2), day = field(4);
    // The day is not checked against the month, so 2/31 passes.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < layout.lowestDay || day > 31) return false;
    for (const auto& [offset, width] : layout.textFields)
        if (!textFieldSound(record.constData() + offset, width)) return false;
    return true;
}

DatedRecordFileCheck checkDatedRecordFile(const DatedRecordLayout& layout)
{
    DatedRecordFileCheck c;
    c.file = ReadRecordFileSnapshot(QString::fromUtf8(layout.fileName));
    // A missing or unreadable file returns with no faults, leaving its state in the snapshot.
    if (c.file.state != RecordFileSnapshot::Read) return c;
    FaultLines faults(c.faults);
    if (c.file.bytes.size() % layout.length != 0) faults.add(lengthFault(c.file.bytes.size(), layout.length));
    for (int n = 1; n <= c.file.count(layout.length); ++n)
        if (!datedRecordSound(layout, c.file.record(n, layout.length)))
            faults.add(QStringLiteral("記録 %1 に、日付になっていない日付か、文字として読めないバイトがあります。").arg(n));
    return c;
}

}  // namespace

DatedRecordFileCheck CheckMemoFile()
{
    // One 102-byte text field follows the three date fields; day 0 is a fault.
    return checkDatedRecordFile({"付箋メモ.dat", kMemoRecordLength, 0, 1, {{6, 102}}});
}

DatedRecordFileCheck CheckAnniversaryFile()
{
    // Three text fields of 20, 20 and 100 bytes precede the date at 140; day 0 is allowed.
    return checkDatedRecordFile({"記念日データ.dat", kAnniversaryRecordLength, 140, 0, {{0, 20}, {20, 20}, {40, 100}}});
}

int RecordFilesCheck::photoRecordCount() const
{
    return photos.count(kPhotoRecordLength);
}

LayoutDay DiaryLayoutDay(int firstYear, int n)
{
    const int i = n - 1;
    // Every year takes 372 places (12 months of 31), so impossible days have places too. For n =
    // 404, i = 403 gives year firstYear + 1, month 2, day 1.
    return {firstYear + i / 372, i % 372 / 31 + 1, i % 31 + 1};
}

bool PhotoRecordPathsSound(const QByteArray& record)
{
    // A short trailing record always fails; the four 128-byte path fields start at offset 0.
    if (record.size() < kPhotoRecordLength) return false;
    for (int slot = 0; slot < 4; ++slot)
        if (!fieldSound(record.constData() + slot * 128, 128)) return false;
    return true;
}

bool DiaryRecordIsWhole(const DiaryRecord& r, int n)
{
    // The year is not looked at.
    return r.SelfRecNo == n && r.Month >= 1 && r.Month <= 12 && r.Day >= 1 && r.Day <= 31;
}

RecordFilesCheck CheckRecordFiles(int periodStartYear)
{
    RecordFilesCheck c;
    c.diary = ReadRecordFileSnapshot(QStringLiteral("日記.dat"));
    c.photos = ReadRecordFileSnapshot(QStringLiteral("添付画像.dat"));
    // An unread diary gives an empty vector, so the photo and link checks still run.
    const DiaryRecords records = c.diary.state == RecordFileSnapshot::Read ? diaryRecords(c.diary) : DiaryRecords{};
    checkDiary(c, records, periodStartYear);
    checkPhotos(c, records);
    checkLinks(c, records);
    return c;
}
