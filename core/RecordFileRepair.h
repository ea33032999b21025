#pragma once
// The start's look at the record files before the per-day index is built
// from them.
//
// A damaged photo, memo or anniversary record file is told (once a run for
// the same damage) and a copy of it is kept beside it; it is never rewritten
// here. A photo file that lacks records days link (cut short, emptied,
// missing) is damaged itself: the diary's links stay. A damaged diary record
// file (cut short, garbled dates, a negative photo link, two days linking
// one photo record), or one that is missing or empty while photo records
// still name their days, is told, kept beside itself as 日記.dat.damaged-<yyyymmdd>, and laid out again for the
// period; a day gets back the photo record whose own back link names the
// day's place (of two days sharing a record, that one keeps it) and whose photos lie in that day's year folder. A day the old
// file holds at another place (a period change cut off halfway) keeps the
// photo record that points back at that place, and in a sound photo record
// file the record's back link follows the day to its new place. A link to a
// record the photo file does not hold stays as it was.
void CheckRecordFilesAtStart(int periodStartYear);

// A new run of the program tells every damage again.
void ForgetToldRecordFileDamage();
