#pragma once
#include <QDate>
#include <QString>
#include <cstdint>

#include "core/RunState.h"
#include "platform/IndexedArray.h"

// The user's number found by the last computation (1..9, 11, 22 or 33).
inline RunStatePart<int16_t> gNumerologyState;
inline int16_t& gNumerologyNumber = gNumerologyState.value;

// Where the window's picture button leads: DataCabinet/開発者設定.ini, key
// NumerologyPageAddress, else this default.
inline const QString kDefaultNumerologyPageAddress =
    QStringLiteral("https://ja.wikipedia.org/wiki/%E6%95%B0%E7%A7%98%E8%A1%93");
QString NumerologyPageAddress();

// How a birthday leads to its number: the computation lines 1..4 (those not
// needed stay empty), the number and the line (3..5) that gets the result.
struct NumerologySteps {
    IndexedArray<QString, 1, 4> lines;
    int number = 0;
    int resultLine = 0;
};
NumerologySteps ComputeNumerology(const QDate& birthday);
// Final sums: 1..9, 11, 22 and 33.
bool IsFinalNumber(int sum);
// "あなたの現世数は n   です。"
QString NumerologyResultText(int number);
// A number's description with a CR after every ideographic full stop, so
// that every sentence starts on its own line.
QString NumerologyDescriptionLines(int number);

// Computes the user's number and shows its reading in the numerology window.
// A new run (or the window's back button) ends a typing still under way.
void ShowNumerology();
// Shows the numerology window in front, 1800 twips right of and below the
// frame's top left, and runs ShowNumerology.
void OpenNumerologyWindow();
// Ends a typing of ShowNumerology still under way.
void StopNumerologyTyping();
