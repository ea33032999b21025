#pragma once
// Family anniversaries: the list file DataCabinet/家族記念日.csv that the
// editor reads and writes, the anniversary records expanded from it over the
// display period, and the per-day labels built from those records.
#include <QList>
#include <QString>

#include "core/RecordFiles.h"
#include "core/RunState.h"

// One line of the list file, one data row of the editor.
struct AnniversaryRow {
    QString name;
    QString kind;
    QString date;
    QString note;
    QString repetition;  // only "毎年" means every year
};

inline const QString kEveryYear = QStringLiteral("毎年");

// The mouse cell of the last mouse-down on the editor's grid that hit a
// cell: where the date panel writes.
struct AnniversaryEditState {
    qint16 Row = 0;
    qint16 Col = 0;
};
inline RunStatePart<AnniversaryEditState> gAnnivEditState;
inline qint16& gAnnivEditRow = gAnnivEditState.value.Row;
inline qint16& gAnnivEditCol = gAnnivEditState.value.Col;

QString FamilyAnniversaryListPath();
// The rows of the list file, five fields each; empty when the file is
// missing or empty. A short last line gives empty fields.
QList<AnniversaryRow> ReadFamilyAnniversaryList();
// The named rows in the given order: name, kind and date trimmed, note and
// repetition as they are. False (with the reason) when the file could not be
// written; the old file then stays.
bool WriteFamilyAnniversaryList(const QList<AnniversaryRow>& rows, QString* error = nullptr);

// Drop-down lists in the grid's "|" syntax. Names and kinds are trimmed, the
// empty one never listed, each once in the order of first appearance. The
// names list is empty when no row has a name.
QString AnniversaryKindsList(const QList<AnniversaryRow>& rows);
QString AnniversaryNamesList(const QList<AnniversaryRow>& rows);
inline const QString kRepetitionList = QStringLiteral("|今回のみ|毎年|");

// Named rows whose date cell does not hold a valid date.
QList<int> RowsWithInvalidDates(const QList<AnniversaryRow>& rows);
// The rows in date order as the records are written (equal dates keep their
// order), without the rows that give no record.
QList<AnniversaryRow> RowsInDateOrder(const QList<AnniversaryRow>& rows);
// The records of the rows for the years startYear..endYear: one per row, or
// one per year with the row's month and day when it repeats every year.
QList<AnniversaryRecord> ExpandAnniversaryRecords(const QList<AnniversaryRow>& rows, int startYear, int endYear);
// Writes the records from number 1 and blanks every further record the file
// held; the file never shrinks. Leaves slot 4 closed. Throws FileRoutineError.
void WriteAnniversaryRecords(const QList<AnniversaryRecord>& records, int startYear);
// Records and labels anew from the list file for the display period in
// effect, for a change of the period.
void RewriteAnniversaryRecords();

// The display period's years from settings rows 9 and 10.
struct PeriodYears {
    int start = 0;
    int end = 0;
};
PeriodYears AnniversaryPeriodYears();
