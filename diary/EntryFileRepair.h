#pragma once
// Puts the entry folders Database/RT<yyyy>/ in order at start, after a save
// that was cut off: the save's own temporary files are removed, and a
// plain-text copy older than its rich text (or missing beside it) is
// written again from the rich text. The template's temporary file in
// Database/RT定型文/ goes too. Nothing else in the folders is touched.
void RepairEntryFolders();
