// Routines the start-up sequence calls whose behaviour is not built yet.
// Each one leaves this file when its real definition lands beside its header.
#include "core/DayIndex.h"
#include "core/PageTabs.h"
#include "core/SettingsTable.h"
#include "daytexts/Anniversaries.h"
#include "daytexts/TextTables.h"
#include "diary/Calendar.h"
#include "diary/DayPhotos.h"
#include "diary/EntryFiles.h"
#include "diary/TopicPalette.h"
#include "maintenance/Maintenance.h"
#include "diary/EntryOverview.h"
#include "diary/EntryToolbar.h"
#include "diary/MemoPanel.h"
#include "daytexts/Numerology.h"

void ExportBackup() {}
void ImportBackup() {}
