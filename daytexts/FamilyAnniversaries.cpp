/*
 * Keeps the family-anniversary list file and the anniversary record file in step, and feeds the
 * editor. Rows are read from and written back to the CSV list, give the editor its drop-down lists
 * and invalid-date checks, and are expanded into records over the display period. Those records
 * are written from number 1 through the shared gAnniversaryRec, gAnniversaryRecNo and
 * gAnniversaryRecCount globals. Per-day label text in gAnniversaryText is then built by reading
 * the records back. RewriteAnniversaryRecords runs this chain in order: read, date order, expand,
 * write, labels.
 */
#include "daytexts/FamilyAnniversaries.h"

#include <QDate>
#include <algorithm>

#include "core/FileRoutines.h"
#include "core/ListFiles.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "daytexts/Anniversaries.h"
#include "platform/DateText.h"
#include "platform/Services.h"

namespace {

// Always offered first and in this order, before any kind found in the rows.
const QStringList kBuiltInKinds = {QStringLiteral("誕生日"), QStringLiteral("結婚記念日"), QStringLiteral("逝去")};

// {"A","B"} gives "|A|B|"; an empty list gives "||", which is why the names list checks for
// emptiness first.
QString listOf(const QStringList& entries) { return QLatin1Char('|') + entries.join(QLatin1Char('|')) + QLatin1Char('|'); }

// Trimmed non-empty values in order of first appearance, after `seed`.
QStringList distinct(QStringList seed, const QList<AnniversaryRow>& rows, QString AnniversaryRow::*field)
{
    for (const AnniversaryRow& row : rows) {
        const QString value = (row.*field).trimmed();
        // The comparison is case-sensitive and covers the seed too, so a row kind " 誕生日 " adds
        // nothing; "旅行" appearing twice is added once.
        if (!value.isEmpty() && !seed.contains(value)) seed << value;
    }
    return seed;
}

// The year is passed separately so an every-year row can take each period year while keeping its
// own month and day; only the name is trimmed.
AnniversaryRecord recordOf(const AnniversaryRow& row, int year, const QDate& date)
{
    return {row.name.trimmed(), row.kind, row.note, year, date.month(), date.day()};
}

// Day 0 lies in the label table's day range 0..31 but is no calendar day, so blanked records only
// ever add text to a slot that no day shows.
AnniversaryRecord blankRecord(int startYear) { return {QString(), QString(), QString(), startYear, 1, 0}; }

}  // namespace

QString FamilyAnniversaryListPath()
{
    return EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("DataCabinet/") + QStringLiteral("家族記念日.csv");
}

QList<AnniversaryRow> ReadFamilyAnniversaryList()
{
    // The list-file routines here close the diary slot before touching the file.
    CloseSlot(DiarySlot);
    QList<AnniversaryRow> rows;
    const auto lines = ReadListFile(FamilyAnniversaryListPath());
    if (!lines) return rows;
    for (QStringList fields : *lines) {
        while (fields.size() < 5) fields << QString();
        rows << AnniversaryRow{fields[0], fields[1], fields[2], fields[3], fields[4]};
    }
    return rows;
}

bool WriteFamilyAnniversaryList(const QList<AnniversaryRow>& rows, QString* error)
{
    CloseSlot(DiarySlot);
    ListRows lines;
    for (const AnniversaryRow& row : rows) {
        // Rows without a name are not written, so a blank editor line vanishes on save.
        if (row.name.trimmed().isEmpty()) continue;
        lines << QStringList{row.name.trimmed(), row.kind.trimmed(), row.date.trimmed(), row.note, row.repetition};
    }
    return WriteListFile(FamilyAnniversaryListPath(), lines, error);
}

QString AnniversaryKindsList(const QList<AnniversaryRow>& rows)
{
    return listOf(distinct(kBuiltInKinds, rows, &AnniversaryRow::kind));
}

QString AnniversaryNamesList(const QList<AnniversaryRow>& rows)
{
    const QStringList names = distinct({}, rows, &AnniversaryRow::name);
    // Unlike kinds, names have no seed, so the list can be empty.
    return names.isEmpty() ? QString() : listOf(names);
}

QList<int> RowsWithInvalidDates(const QList<AnniversaryRow>& rows)
{
    QList<int> invalid;
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].name.trimmed().isEmpty() && !IsDateText(rows[i].date.trimmed())) invalid << i;
    return invalid;
}

QList<AnniversaryRow> RowsInDateOrder(const QList<AnniversaryRow>& rows)
{
    QList<AnniversaryRow> dated;
    for (const AnniversaryRow& row : rows)
        if (!row.name.trimmed().isEmpty() && IsDateText(row.date.trimmed())) dated << row;
    // Dates compare as text, not as dates: "2001/03/05" sorts before "2001/12/01", but "2001/3/5"
    // sorts after it because '3' > '1'.
    std::stable_sort(dated.begin(), dated.end(), [](const AnniversaryRow& a, const AnniversaryRow& b) {
        return a.date.trimmed().compare(b.date.trimmed(), Qt::CaseInsensitive) < 0;
    });
    return dated;
}

QList<AnniversaryRecord> ExpandAnniversaryRecords(const QList<AnniversaryRow>& rows, int startYear, int endYear)
{
    QList<AnniversaryRecord> records;
    for (const AnniversaryRow& row : rows) {
        const auto date = ParseDateText(row.date.trimmed());
        if (row.name.trimmed().isEmpty() || !date) continue;
        // The comparison is exact and untrimmed; any other value gives one record in the row's own
        // year, even outside startYear..endYear.
        if (row.repetition != kEveryYear) {
            records << recordOf(row, date->year(), *date);
            continue;
        }
        // A row dated 1980/05/10 with period 2020..2022 gives records for 2020/5/10, 2021/5/10 and
        // 2022/5/10; startYear > endYear gives none.
        for (int year = startYear; year <= endYear; ++year) records << recordOf(row, year, *date);
    }
    return records;
}

void WriteAnniversaryRecords(const QList<AnniversaryRecord>& records, int startYear)
{
    OpenAnniversaryDb();
    // The count is read right after opening, before any write, so it is the file's old size.
    const int countAtOpen = gAnniversaryRecCount;
    gAnniversaryRecNo = 0;
    for (const AnniversaryRecord& record : records) {
        gAnniversaryRec = record;
        WriteRecord(++gAnniversaryRecNo, gAnniversaryRec);
    }
    gAnniversaryRec = blankRecord(startYear);
    while (gAnniversaryRecNo < countAtOpen) WriteRecord(++gAnniversaryRecNo, gAnniversaryRec);
    CloseSlot(AnniversarySlot);
}

PeriodYears AnniversaryPeriodYears() { return {SettingYear(SettingRow::PeriodStart), SettingYear(SettingRow::PeriodEnd)}; }

void BuildFamilyAnniversaryLabels()
{
    const PeriodYears years = AnniversaryPeriodYears();
    OpenAnniversaryDb();
    gAnniversaryText.redim({{{years.start - 1, years.end}, {1, 12}, {0, 31}}});
    for (int n = 1; n <= gAnniversaryRecCount; ++n) {
        ReadRecord(n, gAnniversaryRec);
        const AnniversaryRecord& r = gAnniversaryRec;
        // Records outside the period years are skipped, though the table also has a row for the
        // year before start.
        if (r.Year < years.start || r.Year > years.end) continue;
        const BoundedTable<QString, 3>::Index day{r.Year, r.Month, r.Day};
        // Text is appended, so two anniversaries on one day read "太郎 誕生日 花子 結婚記念日 ".
        gAnniversaryText.set(day, gAnniversaryText.get(day) + TrimFixedString(r.Name) + QLatin1Char(' ') +
                                      TrimFixedString(r.Kind) + QLatin1Char(' '));
    }
    CloseSlot(AnniversarySlot);
}

void RewriteAnniversaryRecords()
{
    const PeriodYears years = AnniversaryPeriodYears();
    WriteAnniversaryRecords(ExpandAnniversaryRecords(RowsInDateOrder(ReadFamilyAnniversaryList()), years.start, years.end),
                            years.start);
    // Must follow the write, because the labels are built by reading the record file back.
    BuildFamilyAnniversaryLabels();
}
