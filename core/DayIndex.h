#pragma once
#include "platform/BoundedTable.h"

// gDayIndex(year, month, day, kind): 1 entry file exists, 2 diary record
// number, 3 photo record number, 4 memo record number (negative: emptied).
inline BoundedTable<int, 4> gDayIndex;

// Re-creates the index, all zero, over gStartYear - 1 .. gStartYear + 11.
void ResetDayIndex();
void BuildDiaryDayIndex();
void BuildMemoDayIndex();
void RebuildDiaryRecordFile();
