/*
 * Keeps the diary record file and the in-memory day index in step with the day entry files and the
 * photo and memo record files. The diary record file holds one record for every slot of every
 * year, 372 a year (12 × 31), impossible dates included. BuildDiaryDayIndex and BuildMemoDayIndex
 * read those records and the memo records into gDayIndex, and EntryDays tells which days have an
 * entry file by listing each year's folder once. RebuildDiaryRecordFile reads every old photo link
 * first, then rewrites the layout in place and points each linked photo record back at its new
 * diary record number.
 */
#include "core/DayIndex.h"

#include <QFile>
#include <QHash>
#include <bitset>
#include <cstring>
#include <map>
#include <QLabel>
#include <QtEndian>
#include <functional>

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Form72.h"
#include "core/RecordFiles.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "platform/DateText.h"
#include "platform/FileSystem.h"
#include "platform/Services.h"

namespace {

// Which days of a year have an entry file, from one listing of the year's
// folder instead of a lookup per day; odd dates are looked up one by one.
class EntryDays {
public:
    // For an ordinary date, the first question about a year lists that year's folder into a bit
    // set, and later questions only read the bits. A month outside 1..12 or a day outside 1..31
    // has no bit, so it is looked up on disk each time.
    bool has(int year, int month, int day)
    {
        if (month < 1 || month > 12 || day < 1 || day > 31) return FileIsPresent(DayEntryFilePath(year, month, day));
        // inserted.second is true only on the first question about a year, so the folder is listed
        // at most once per year and EntryDays object. A year whose folder lists nothing keeps an
        // empty set and is never listed again.
        const auto inserted = years_.try_emplace(year);
        std::bitset<12 * 31>& days = inserted.first->second;
        if (inserted.second) {
            ForEachFileName(DayEntryFolder(year), [&](const char* name, bool regular) {
                // Only regular files named for this year with ".rtf" count, and impossible dates
                // are kept: "T20240230.rtf" in year 2024 sets bit (2 - 1) * 31 + (30 - 1) = 60.
                const auto d = regular ? DayOfEntryFileName(name, year, ".rtf") : std::nullopt;
                if (d && d->first >= 1 && d->first <= 12 && d->second >= 1 && d->second <= 31)
                    days.set((d->first - 1) * 31 + (d->second - 1));
            });
        }
        // The same index as the listing: March 5 is bit (3 - 1) * 31 + (5 - 1) = 66.
        return days.test((month - 1) * 31 + (day - 1));
    }

private:
    // One bit set per year asked about, bit (month - 1) * 31 + (day - 1).
    std::map<int, std::bitset<12 * 31>> years_;
};

// Both ends are inclusive.
struct Years {
    int first = 0;
    int last = 0;
    bool contains(int y) const { return y >= first && y <= last; }
};

// Surrounding spaces are ignored. Text that does not parse as a date throws FileRoutineError, with
// the text itself in place of a path.
int yearOf(const QString& dateText)
{
    const auto date = ParseDateText(dateText.trimmed());
    if (!date)
        throw FileRoutineError(RoutineError{13, QStringLiteral("表示期間の日付が正しくありません。")}, dateText);
    return date->year();
}

// Uses the settings in effect. periodInSettingsFile below reads the stored ones instead.
Years periodInEffect()
{
    return {SettingYear(SettingRow::PeriodStart), SettingYear(SettingRow::PeriodEnd)};
}

Years periodInSettingsFile()
{
    // The slot is closed before the years are parsed, so a bad date throws with the file already
    // closed.
    OpenUserSettingsFile();
    UserSettingRecord start, end;
    ReadRecord(9, start);
    ReadRecord(10, end);
    CloseSlot(UserSettingSlot);
    return {yearOf(start.Value), yearOf(end.Value)};
}

// Writes records 1.. for every slot of the years, 372 a year, impossible
// dates included; photoFor gives each slot's photo record number.
void writeDiaryLayout(const Years& years, const std::function<int(int, int, int, int)>& photoFor)
{
    // n counts slots in year, month, day order, so the record of date Y-M-D is (Y - first) * 372 +
    // (M - 1) * 31 + D. With first = 2020, 2021-02-03 is 372 + 31 + 3 = 406.
    int n = 0;
    DiaryRecord r;
    for (int year = years.first; year <= years.last; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                ++n;
                // photoFor runs once per slot before that slot is written, which lets
                // RebuildDiaryRecordFile update photo back links as it goes.
                r = {year, month, day, n, photoFor(year, month, day, n)};
                WriteRecord(n, r);
            }
}

// repaint draws the label at once, because the fill that follows runs without returning to the
// event loop.
void showFillNotice(bool shown)
{
    QLabel* notice = form72().コメント表示;
    if (shown) notice->setText(QStringLiteral("日記.dat の初期設定を開始します。"));
    notice->setVisible(shown);
    notice->repaint();
}

void fillDiaryRecordFile(const Years& years)
{
    showFillNotice(true);
    // A fresh layout links no day to a photo.
    writeDiaryLayout(years, [](int, int, int, int) { return 0; });
    CloseSlot(DiarySlot);
    showFillNotice(false);
}

// Gives a distinct key for every month 1..12 and day 1..31. For 2024-05-09: (2024 * 12 + 4) * 31 +
// 8 = 753060.
int linkKey(int year, int month, int day)
{
    return (year * 12 + month - 1) * 31 + day - 1;
}

// The photo record number of every day of the old layout, read whole before
// the file is rewritten in place.
QHash<int, int> readPhotoLinks()
{
    QHash<int, int> links;
    // An empty file gives no links, so every slot of the new layout gets photo 0.
    if (gDiaryRecCount < 1) return links;
    DiaryRecord r;
    ReadRecord(1, r);
    const int first = r.Year;
    ReadRecord(gDiaryRecCount, r);
    // The old period runs from the year of the first record to the year of the last.
    const Years old{first, r.Year};
    for (int n = 1; n <= gDiaryRecCount; ++n) {
        ReadRecord(n, r);
        // The range check runs on every record before the caller writes anything, so a bad link
        // stops the rebuild with the file untouched.
        if (r.PhotoRecNo > 32767 || r.PhotoRecNo < -32768)
            throw FileRoutineError(RoutineError{6, QStringLiteral("日記.dat に読み込めない写真のつながりが記録されています。"
                                                                  "\r（写真の記録番号 %1 が範囲を超えています）")
                                                       .arg(r.PhotoRecNo)},
                                   RecordFilePath(QStringLiteral("日記.dat")));
        // Records of other years or with an impossible month or day are left out. When two records
        // share a date, the later one wins.
        if (old.contains(r.Year) && r.Month >= 1 && r.Month <= 12 && r.Day >= 1 && r.Day <= 31)
            links.insert(linkKey(r.Year, r.Month, r.Day), r.PhotoRecNo);
    }
    return links;
}

// Only the 4-byte little-endian diary record number at kPhotoDiaryRecNoOffset changes. The rest of
// the photo record is written back as it was read.
void setPhotoBackLink(int photoRecNo, int diaryRecNo)
{
    QByteArray bytes = ReadRecordBytes(PhotoSlot, photoRecNo);
    const qint32 value = diaryRecNo;
    qToLittleEndian<qint32>(value, bytes.data() + kPhotoDiaryRecNoOffset);
    WriteRecordBytes(PhotoSlot, photoRecNo, bytes);
}

}  // namespace

// For 2024, 5, 9 this gives "<program folder>/Database/RT2024/T20240509.rtf".
QString DayEntryFilePath(int year, int month, int day, const QString& suffix)
{
    return EnsureTrailingBackslash(ProgramFolder())
           + QString::asprintf("Database/RT%04d/T%04d%02d%02d", year, year, month, day) + suffix;
}

// Reads the raw bytes so the file is neither created nor locked by the record routines. A file
// shorter than one record gives nothing.
std::optional<int> DiaryRecordFileFirstYear()
{
    QFile file(RecordFilePath(QStringLiteral("日記.dat")));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray first = file.read(kDiaryRecordLength);
    if (first.size() < kDiaryRecordLength) return std::nullopt;
    DiaryRecord r;
    DecodeRecord(first, r);
    return r.Year;
}

QString DayEntryFolder(int year)
{
    // The folder is cut from a real entry path, so it always follows the format of
    // DayEntryFilePath.
    const QString any = DayEntryFilePath(year, 1, 1);
    return any.left(any.lastIndexOf(QLatin1Char('/')) + 1);
}

std::optional<std::pair<int, int>> DayOfEntryFileName(const char* name, int year, const char* suffix)
{
    // Gives -1 at the first non-digit, which the checks below reject.
    const auto digits = [&](int at, int count) {
        int n = 0;
        for (int i = at; i < at + count; ++i) {
            if (name[i] < '0' || name[i] > '9') return -1;
            n = n * 10 + (name[i] - '0');
        }
        return n;
    };
    // The length check runs before any digit is read, so indices 1..8 always lie inside the name.
    if (name[0] != 'T' || std::strlen(name) != 9 + std::strlen(suffix) || std::strcmp(name + 9, suffix) != 0)
        return std::nullopt;
    const int y = digits(1, 4), month = digits(5, 2), day = digits(7, 2);
    // A month or day such as 00 or 99 passes. Only non-digits and a year of another value fail.
    if (y != year || month < 0 || day < 0) return std::nullopt;
    return std::pair{month, day};
}

void ResetDayIndex()
{
    // Thirteen years, from the year before gStartYear to eleven years after it.
    gDayIndex.redim({{{gStartYear - 1, gStartYear + 11}, {1, 12}, {1, 31}, {1, 4}}});
}

void BuildDiaryDayIndex()
{
    const Years period = periodInEffect();
    OpenDiaryDb();
    // An empty file is first laid out for the display period. The fill closes slot 1, so it is
    // opened again below.
    if (gDiaryRecCount == 0) fillDiaryRecordFile(period);
    OpenDiaryDb();
    EntryDays present;
    DiaryRecord r;
    for (int n = 1; n <= gDiaryRecCount; ++n) {
        ReadRecord(n, r);
        // Slots of impossible dates inside the period get index entries too, as the layout has
        // records for them.
        if (!period.contains(r.Year)) continue;
        const bool entry = present.has(r.Year, r.Month, r.Day);
        gDayIndex.set({r.Year, r.Month, r.Day, DayKindEntryFile}, entry ? 1 : 0);
        gDayIndex.set({r.Year, r.Month, r.Day, DayKindDiaryRecord}, n);
        gDayIndex.set({r.Year, r.Month, r.Day, DayKindPhotoRecord}, r.PhotoRecNo);
    }
    CloseSlot(DiarySlot);
}

void BuildMemoDayIndex()
{
    const Years period = periodInEffect();
    OpenMemoDb();
    MemoRecord r;
    for (int n = 1; n <= gMemoRecCount; ++n) {
        ReadRecord(n, r);
        if (!period.contains(r.Year)) continue;
        // A memo of nothing but spaces and line breaks counts as emptied.
        const QString text = TrimFixedString(RemoveLineBreaks(r.Text));
        // The sign keeps the record number while marking the memo as emptied.
        gDayIndex.set({r.Year, r.Month, r.Day, DayKindMemoRecord}, text.isEmpty() ? -n : n);
    }
}

int PhotoDaysOutsideYears(int first, int last)
{
    const Years kept{first, last};
    OpenDiaryDb();
    OpenPhotoDb();
    int days = 0;
    DiaryRecord r;
    PhotoRecord p;
    for (int n = 1; n <= gDiaryRecCount; ++n) {
        ReadRecord(n, r);
        if (kept.contains(r.Year) || !QDate::isValid(r.Year, r.Month, r.Day)) continue;
        if (r.PhotoRecNo < 1 || r.PhotoRecNo > gPhotoRecCount) continue;
        ReadRecord(r.PhotoRecNo, p);
        for (int slot = 1; slot <= 4; ++slot)
            if (!TrimFixedString(p.FilePath[slot]).isEmpty()) {
                ++days;
                break;
            }
    }
    CloseSlot(DiarySlot);
    CloseSlot(PhotoSlot);
    return days;
}

void RebuildDiaryRecordFile()
{
    // Takes the period stored in the settings file, not the one in effect.
    const Years period = periodInSettingsFile();
    OpenDiaryDb();
    OpenPhotoDb();
    // Links are read before any write, because writeDiaryLayout overwrites records 1.. in place.
    const QHash<int, int> links = readPhotoLinks();
    writeDiaryLayout(period, [&](int year, int month, int day, int n) {
        // A day absent from the old layout gets 0, and links of days outside the new period are
        // dropped.
        const int p = links.value(linkKey(year, month, day), 0);
        // A link past the end of the photo file has no record to point back.
        if (p > 0 && p <= gPhotoRecCount) setPhotoBackLink(p, n);
        // An out-of-range link is still kept in the diary record, only without a back link.
        return p;
    });
    CloseSlot(DiarySlot);
    CloseSlot(PhotoSlot);
}
