#pragma once
#include <QByteArray>
#include <QString>

// Writes a full program folder for the eleven years from startYear: an entry
// on every day (about 20 KB of RTF and 2.6 KB of CP932 text), photos on one
// day in four, a memo on one day in eight, a few family anniversaries and the
// settings rows of the period.
void GenerateProgramFolder(const QString& folder, int startYear);

// The folder of GenerateProgramFolder for the eleven years from 2024, made
// once per run; sets the program folder, the photo folder and the period
// as a start of the program would. TOWA_BENCH_FOLDER names a folder that
// keeps it from one run to the next.
inline constexpr int kBenchStartYear = 2024;
QString UseGeneratedProgramFolder();

// A word that stands in a handful of the generated entries, and one that
// stands in nearly all of them.
inline constexpr const char16_t* kBenchRareWord = u"ペンギン";
inline constexpr const char16_t* kBenchCommonWord = u"今日";

// The plain text and the RTF of the generated entry of day number n.
QString BenchEntryText(int n);
QByteArray BenchEntryRtf(const QString& text);

// The diary started on the generated folder, once per run, as the program
// starts it (the frame and today's page shown), with every pause skipped:
// the clock the program reads jumps over a pause while pending events run
// once, so what is timed is the work beyond the pauses. Message boxes are
// answered with OK.
void UseStartedDiary();
// Lets what the last step left pending run, until nothing is left: the
// paints of the shown windows.
void PaintPending();

// A record file of DataCabinet/ read whole, as the raw passes read it.
QByteArray RawRecordFileBytes(const QString& fileName);
