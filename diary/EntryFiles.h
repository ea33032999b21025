#pragma once

// Writes the open entry when it was modified; otherwise does nothing.
void SaveDiaryEntry();
// True while a save is writing; the frame's close waits for it.
bool EntrySaveInProgress();
// Shows gShownDate's entry with its day texts.
void ShowSelectedDayEntry();
// Loads gShownDate's entry file into the editor, or empties the editor and
// shows the no-entry overlays; nothing is saved.
void LoadShownDayEntryFile();
