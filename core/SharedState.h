#pragma once
// The state every part of the diary reads: dates, period, settings values,
// the open day's record numbers, counters and selections.
#include <QDate>
#include <QString>

#include "platform/IndexedArray.h"

struct DateRecord {
    QString DateText;   // "yyyy/mm/dd"
    int Year = 0;
    int Month = 0;
    int Day = 0;
    QString YearMonth;  // "yyyy/mm"
};

enum PageTab { PageTabDiary = 1, PageTabEntryList, PageTabNumerology, PageTabQuickLink1, PageTabQuickLink2 };
enum SideMenuItem { SideMenuDiary = 1, SideMenuSettings, SideMenuQuit };

// Today as StartApplication read it, once per run, so that nothing it sets
// up can straddle midnight.
inline QDate gRunToday;

inline DateRecord gToday;
inline DateRecord gShownDate;
inline QString gDateFormat;   // "yyyy/mm/dd"
inline QString gMonthFormat;  // "yyyy/mm"

inline QString gPeriodStart;
inline QString gPeriodEnd;
inline int gStartYear = 0;
inline int gEndYear = 0;

inline IndexedArray<QString, 1, 17> gSettingValues;

inline int gDiaryRecNo = 0;
inline int gPhotoRecNo = 0;
inline int gMemoRecNo = 0;

inline int gEntryChangeCount = -1;
inline int gSettingsChangeCount = 0;
inline int gCurrentPage = PageTabDiary;
inline int gSideMenuSelected = SideMenuDiary;
inline QString gComputerName;
inline QString gPhotoFolder;  // program folder + "Photo/"

// The 42 day cells of the month calendar.
struct CalendarCellPos {
    int Row = 0;
    int Col = 0;
};
inline IndexedArray<QString, 1, 42> gCalendarCellDates;
inline IndexedArray<CalendarCellPos, 1, 42> gCalendarCellPos;
inline int gSelectedCell = 0;

// The mouse row and column of a grid (calendar, settings, anniversaries) at
// its last mouse-down.
inline int gGridMouseRow = -1;
inline int gGridMouseCol = -1;

// The name of the developer's computer; developer mode is on when the
// computer's name equals it. Stored in DataCabinet/開発者設定.ini.
inline QString gDeveloperMachineName = QStringLiteral("MIRUN-DESKA");
inline bool gDeveloperMode = false;
