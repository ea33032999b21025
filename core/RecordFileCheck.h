#pragma once
// Whether 日記.dat and 添付画像.dat can be read whole and sound: the one look
// that the start-up and the photo clean-up take before they trust them. The
// files are read without opening a slot; nothing is written.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/RecordSnapshot.h"

struct RecordFilesCheck {
    RecordFileSnapshot diary;
    RecordFileSnapshot photos;
    // Each list holds the first few faults found, in Japanese, one a line.
    QStringList diaryFaults;  // its length, a date that is not the one its place gives, a link outside the photo file
    QStringList photoFaults;  // its length, path fields that are not CP932 text or hold control characters
    QStringList linkFaults;   // diary records whose photo link names no photo record of that day
    // The year the diary's layout starts at: the period's, or the file's own
    // when the file is laid out whole for another start year.
    int layoutFirstYear = 0;

    bool diaryDamaged() const { return !diaryFaults.isEmpty(); }
    bool photosDamaged() const { return !photoFaults.isEmpty(); }
    int photoRecordCount() const;
};

RecordFilesCheck CheckRecordFiles(int periodStartYear);

// The four path fields of a photo record, each up to its first NUL, are
// CP932 text without control characters.
bool PhotoRecordPathsSound(const QByteArray& record);

// The number of records of an eleven-year layout, and the day at place n of
// a layout that starts with 1 January of `firstYear`.
inline constexpr int kDiaryLayoutRecords = 11 * 372;
struct LayoutDay {
    int year = 0;
    int month = 0;
    int day = 0;
};
LayoutDay DiaryLayoutDay(int firstYear, int n);
