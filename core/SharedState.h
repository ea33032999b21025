#pragma once
// The state every part of the diary reads: dates, period, settings values,
// the open day's record numbers, counters and selections.
#include <QDate>
#include <QString>

#include "core/RunState.h"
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

struct CalendarCellPos {
    int Row = 0;
    int Col = 0;
};

struct SharedState {
    // Today as StartApplication read it, once per run, so that nothing it
    // sets up can straddle midnight.
    QDate RunToday;

    DateRecord Today;
    DateRecord ShownDate;
    QString DateFormat;   // "yyyy/mm/dd"
    QString MonthFormat;  // "yyyy/mm"

    QString PeriodStart;
    QString PeriodEnd;
    int StartYear = 0;
    int EndYear = 0;

    IndexedArray<QString, 1, 17> SettingValues;

    int DiaryRecNo = 0;
    int PhotoRecNo = 0;
    int MemoRecNo = 0;

    int EntryChangeCount = -1;
    int SettingsChangeCount = 0;
    int CurrentPage = PageTabDiary;
    int SideMenuSelected = SideMenuDiary;
    QString ComputerName;
    QString PhotoFolder;  // program folder + "Photo/"

    // The 42 day cells of the month calendar.
    IndexedArray<QString, 1, 42> CalendarCellDates;
    IndexedArray<CalendarCellPos, 1, 42> CalendarCellPlaces;
    int SelectedCell = 0;

    // The mouse row and column of a grid (calendar, settings, anniversaries)
    // at its last mouse-down.
    int GridMouseRow = -1;
    int GridMouseCol = -1;

    // The name of the developer's computer; developer mode is on when the
    // computer's name equals it. Stored in DataCabinet/開発者設定.ini.
    QString DeveloperMachineName = QStringLiteral("MIRUN-DESKA");
    bool DeveloperMode = false;
};
inline RunStatePart<SharedState> gSharedState;

inline QDate& gRunToday = gSharedState.value.RunToday;
inline DateRecord& gToday = gSharedState.value.Today;
inline DateRecord& gShownDate = gSharedState.value.ShownDate;
inline QString& gDateFormat = gSharedState.value.DateFormat;
inline QString& gMonthFormat = gSharedState.value.MonthFormat;
inline QString& gPeriodStart = gSharedState.value.PeriodStart;
inline QString& gPeriodEnd = gSharedState.value.PeriodEnd;
inline int& gStartYear = gSharedState.value.StartYear;
inline int& gEndYear = gSharedState.value.EndYear;
inline IndexedArray<QString, 1, 17>& gSettingValues = gSharedState.value.SettingValues;
inline int& gDiaryRecNo = gSharedState.value.DiaryRecNo;
inline int& gPhotoRecNo = gSharedState.value.PhotoRecNo;
inline int& gMemoRecNo = gSharedState.value.MemoRecNo;
inline int& gEntryChangeCount = gSharedState.value.EntryChangeCount;
inline int& gSettingsChangeCount = gSharedState.value.SettingsChangeCount;
inline int& gCurrentPage = gSharedState.value.CurrentPage;
inline int& gSideMenuSelected = gSharedState.value.SideMenuSelected;
inline QString& gComputerName = gSharedState.value.ComputerName;
inline QString& gPhotoFolder = gSharedState.value.PhotoFolder;
inline IndexedArray<QString, 1, 42>& gCalendarCellDates = gSharedState.value.CalendarCellDates;
inline IndexedArray<CalendarCellPos, 1, 42>& gCalendarCellPos = gSharedState.value.CalendarCellPlaces;
inline int& gSelectedCell = gSharedState.value.SelectedCell;
inline int& gGridMouseRow = gSharedState.value.GridMouseRow;
inline int& gGridMouseCol = gSharedState.value.GridMouseCol;
inline QString& gDeveloperMachineName = gSharedState.value.DeveloperMachineName;
inline bool& gDeveloperMode = gSharedState.value.DeveloperMode;
