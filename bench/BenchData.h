#pragma once
#include <QString>

// Writes a full program folder for the eleven years from startYear: an entry
// on every day, photos on one day in four, a memo on one day in eight, a few
// family anniversaries and the settings rows of the period.
void GenerateProgramFolder(const QString& folder, int startYear);

// The program folder generated once for the whole benchmark run, from
// kBenchStartYear, and made the program folder in force.
inline constexpr int kBenchStartYear = 2024;
QString UseGeneratedProgramFolder();
