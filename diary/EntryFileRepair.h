#pragma once
// Puts the entry folders Database/RT<yyyy>/ in order at start, after a save
// that was cut off: the save's own temporary files are removed, and a
// plain-text copy older than its rich text (or missing beside it) is
// written again from the rich text. The template's temporary file in
// Database/RT定型文/ goes too. Nothing else in the folders is touched.
void RepairEntryFolders();

// Starts, on a thread of its own, the look for what the repair must do (the
// plain-text copies to write again, the temporary files to remove), so that
// the repair of this start finds it done: reading the times of every entry
// file takes as long as building the diary page, which the process does
// meanwhile. Nothing is removed or written before the repair. Not when an
// import cut short will change the folders first; only the next repair
// takes its answer.
void StartFindingEntryFolderRepairs();
