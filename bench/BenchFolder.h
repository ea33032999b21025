#pragma once
#include <QString>

// The generated eleven-year program folder, made once per benchmark run and
// shared by every benchmark; the settings rows of its period are in effect.
constexpr int kBenchStartYear = 2024;
const QString& UseGeneratedFolder();
