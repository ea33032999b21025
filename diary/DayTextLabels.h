#pragma once
// The advice rotation of the diary page, the hover help of its day texts and
// the close mark of the month-message panel.
#include <QString>
#include <optional>

class Form1;

// The index of the next advice: drawn again while it equals `last`, at most
// five draws, the fifth standing.
int DrawAdviceIndex(std::optional<int> last);

// The help line over the family-anniversary label: a caption too long for
// the label is shown in full, otherwise what the label is for.
QString FamilyAnniversaryHelp(const QString& caption);

// Creates the advice badge and band and the month-message panel, and wires
// the rotation timer and the hover help of the day texts.
void CreateDayTextControls(Form1& page);
