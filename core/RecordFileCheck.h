#pragma once
// Whether the record files can be read whole and sound: the one look that
// the start-up and the photo clean-up take before they trust them. The files
// are read without opening a slot; nothing is written.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/RecordSnapshot.h"

struct RecordFilesCheck {
    RecordFileSnapshot diary;
    RecordFileSnapshot photos;
    // Each list holds the first few faults found, in Japanese, one a line.
    // Its length, a date that is not the one its place gives, a negative
    // photo link, a day linking the photo record of another day that links it too.
    QStringList diaryFaults;
    // Its length, path fields that are not CP932 text or hold control
    // characters, diary links to records it does not hold (it is cut short,
    // empty or missing): the links are sound, the records lost.
    QStringList photoFaults;
    bool photoRecordsDamaged = false;  // its length or its paths, not only records lost
    int photoLinksPastTheEnd = 0;
    // Diary records whose photo link, within the photo file, names no photo
    // record of that day.
    QStringList linkFaults;
    // The year the diary's layout starts at: the period's, or the file's own
    // when the file is laid out whole for another start year.
    int layoutFirstYear = 0;

    bool diaryDamaged() const { return !diaryFaults.isEmpty(); }
    bool photosDamaged() const { return !photoFaults.isEmpty(); }
    int photoRecordCount() const;
};

RecordFilesCheck CheckRecordFiles(int periodStartYear);

// 付箋メモ.dat or 記念日データ.dat: its length, and records whose date fields
// are no date or whose text fields are not CP932 text.
struct DatedRecordFileCheck {
    RecordFileSnapshot file;
    QStringList faults;
    bool damaged() const { return !faults.isEmpty(); }
};
DatedRecordFileCheck CheckMemoFile();
DatedRecordFileCheck CheckAnniversaryFile();

// The four path fields of a photo record, each up to its first NUL, are
// CP932 text without control characters.
bool PhotoRecordPathsSound(const QByteArray& record);

// A diary record that is no garbage: it holds its own number and a day
// slot, so its photo link is trusted even where the photo file has no such
// record.
struct DiaryRecord;
bool DiaryRecordIsWhole(const DiaryRecord& r, int n);

// The number of records of an eleven-year layout, and the day at place n of
// a layout that starts with 1 January of `firstYear`.
inline constexpr int kDiaryLayoutRecords = 11 * 372;
struct LayoutDay {
    int year = 0;
    int month = 0;
    int day = 0;
};
LayoutDay DiaryLayoutDay(int firstYear, int n);
