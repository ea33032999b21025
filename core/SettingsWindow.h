#pragma once
// The user settings window's routines beyond its handlers (which are members
// of Form70).
#include <QDate>
#include <QString>
#include <optional>

// Brings the user settings window to the front, maximised.
void ShowUserSettingsWindow();

// What PickColorFromPalette gives when the user cancelled.
constexpr int kColourCancelled = -999;
// Shows the colour dialog starting at `colour`; `colour` gets the chosen
// colour number, or kColourCancelled.
void PickColorFromPalette(int& colour);

// While settings edits are unsaved: asks whether to save them and saves
// (with its own question and the saved notice). Leaves the count alone.
void AskToSaveUserSettings();

// 1 January of the year typed as a display period start; nothing when the
// text is no date or the period, with the year on either side that the
// calendar tables reach, would leave the four-digit years.
std::optional<QDate> PeriodStartFromText(const QString& text);
// 31 December ten years after the start year, as stored.
QString PeriodEndText(int startYear);
