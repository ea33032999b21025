#pragma once
#include <QString>

// Fills the all-entries list when it is still empty.
void FillEntryOverview();
// Reloads the list's cell of that day ("yyyy/mm/dd") from its .txt file.
void RefreshEntryOverviewCell(const QString& dateText);
