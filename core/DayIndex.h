#pragma once
#include <optional>
#include <utility>
#include <QString>
#include <optional>

#include "core/RunState.h"
#include "platform/BoundedTable.h"

// gDayIndex(year, month, day, kind): 1 entry file exists, 2 diary record
// number, 3 photo record number, 4 memo record number (negative: emptied).
// Reads outside its years give 0 and writes there are refused.
inline RunStatePart<BoundedTable<int, 4>> gDayIndexState;
inline BoundedTable<int, 4>& gDayIndex = gDayIndexState.value;

enum DayIndexKind { DayKindEntryFile = 1, DayKindDiaryRecord, DayKindPhotoRecord, DayKindMemoRecord };

// Re-creates the index, all zero, over gStartYear - 1 .. gStartYear + 11.
void ResetDayIndex();
// The display period's years are those of gSettingValues rows 9 and 10.
// Fills the diary record file when it is empty (with a notice on the
// splash window), then kinds 1 to 3; leaves slot 1 closed.
void BuildDiaryDayIndex();
// Kind 4 from the memo records; leaves the memo file open.
void BuildMemoDayIndex();
// Lays the diary record file out for the period stored in the settings file,
// keeping each day's photos and updating their back links; leaves slots 1
// and 2 closed. A photo record number beyond 32767 stops it before anything
// is written. Errors throw FileRoutineError.
void RebuildDiaryRecordFile();

// Days of the diary record file whose photos (a photo record holding at
// least one picture) a layout for the years first..last would drop, as
// RebuildDiaryRecordFile drops them; leaves slots 1 and 2 closed. Errors
// throw FileRoutineError.
int PhotoDaysOutsideYears(int first, int last);

// The year of the first record of the diary record file, read without
// creating or changing the file; nothing when it holds no record.
std::optional<int> DiaryRecordFileFirstYear();

// Database/RT<yyyy>/T<yyyymmdd><suffix> below the program folder.
QString DayEntryFilePath(int year, int month, int day, const QString& suffix = QStringLiteral(".rtf"));
// The folder of a year's entries, ending with "/".
QString DayEntryFolder(int year);
// The month and day of an entry file's name in the year's folder
// ("T20240509.rtf" with year 2024 and suffix ".rtf"): two digits each, any
// values; nothing for any other name.
std::optional<std::pair<int, int>> DayOfEntryFileName(const char* name, int year, const char* suffix);
