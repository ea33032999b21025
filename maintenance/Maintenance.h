#pragma once
// The maintenance tasks the settings hub starts.

// Copies the program folder to a folder the user picks.
void ExportBackup();
// Brings the data of a backup copy back into the program folder.
void ImportBackup();
// Removes the files of the photo store that no photo record names.
void CleanUpUnregisteredPhotos();
// Developer tools: the record dump, the per-day index dump, hiding the dump.
void ShowRecordDump();
void ShowDayIndexDump();
void HideDumpGrid();

