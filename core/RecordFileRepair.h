#pragma once
// The start's look at 日記.dat and 添付画像.dat before the per-day index is
// built from them.
//
// A damaged photo record file is told (once a run for the same damage) and a copy of it is kept beside it; it
// is never rewritten here. A damaged diary record file (or one that is
// missing or empty while photo records still name their days) is told, kept
// beside itself as 日記.dat.damaged-<yyyymmdd>, and laid out again for the
// period; a day gets back the photo record whose own back link names the
// day's place and whose photos lie in that day's year folder. A day the old
// file holds at another place (a period change cut off halfway) keeps the
// photo record that points back at that place, and in a sound photo record
// file the record's back link follows the day to its new place.
void CheckRecordFilesAtStart(int periodStartYear);

// A new run of the program tells every damage again.
void ForgetToldRecordFileDamage();
