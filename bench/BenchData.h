#pragma once
#include <QString>

// Writes a full program folder for the eleven years from startYear: an entry
// on every day, photos on one day in four, a memo on one day in eight, a few
// family anniversaries and the settings rows of the period.
void GenerateProgramFolder(const QString& folder, int startYear);

// The folder of GenerateProgramFolder for the eleven years from 2024, made
// once per run; sets the program folder, the photo folder and the period
// as a start of the program would.
inline constexpr int kBenchStartYear = 2024;
QString UseGeneratedProgramFolder();
