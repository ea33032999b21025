#pragma once
// The open day's entry: its files Database/RT<yyyy>/T<yyyymmdd>.rtf and .txt,
// the save, the load and the change counter.
//
// gEntryChangeCount is -1 while the open entry matches what is stored (after
// every load, save and discard, and at the end of start-up); each change of
// the editor adds 1, so the user's first change counts as a modification.
#include <QDate>
#include <QString>
#include <optional>

// Writes the open entry when it was modified and is not empty: the .rtf
// and the .txt go in place together, or neither does. The date and the
// content are taken before anything pauses; while the notice blinks, the
// user's clicks and keys wait. Returns false when the entry is still
// unsaved: the write failed (one box has told the user why) or another save
// is running. Every caller that leaves the open entry (another day, another
// page, a reload, the backup import) calls it first and stays where it is
// when it is false, without a box of its own.
bool SaveDiaryEntry();
// The same save before the program ends: when the write fails, one box says
// why and asks whether to end without saving (default No). Returns true when
// the program may end: the entry is stored, or the user chose to drop it.
bool SaveDiaryEntryBeforeQuit();
// True while a save runs; the frame's close waits for it.
bool EntrySaveInProgress();
// The open entry differs from its stored files.
bool EntryIsModified();
// Sets the counter (-1: unchanged) and shows it in the developer read-out.
void SetEntryChangeCount(int count);
// The first line and its line break as the title (settings rows 12 and 13),
// unless the break already has the title size.
void ApplyHeadingLineStyle();

// Tells that a paste too large for the editor's formats left the entry
// showing its text only (and only its first part when partShown).
void ShowTextOnlyPaste(bool partShown);

// Tells that the day's `unread` (日記ファイル, 付箋メモ) could not be read from
// `path` and why: the file is kept as it is, and the day's `kept` is not
// writable, so that nothing typed over the empty screen replaces it.
void ShowUnreadableDayFile(const QString& unread, const QString& kept, const QString& path, const QString& reason);

// The open day: the date the labels Form1.Label9(1..2) show.
std::optional<QDate> OpenEntryDate();

// Shows gShownDate's entry with its day texts.
void ShowSelectedDayEntry();
// Loads gShownDate's entry file into the editor, or empties the editor and
// shows the no-entry overlays; nothing is saved. The counter is -1 after it.
void LoadShownDayEntryFile();
// The day-text labels of gShownDate: family and public anniversaries, the
// theme of the day and the message of the month.
void ShowShownDayTexts();
