#pragma once
// The keyword search of the all-entries list.
#include <QString>
#include <QStringList>
#include <functional>

// The terms of a keyword text: split at spaces, full-width ones included;
// empty pieces are dropped. Each term is in the form the entries' CP932
// copies hold it (a typed wave dash as the full-width tilde).
QStringList EntrySearchTerms(const QString& text);

// Searches the list's cells for the terms of Form2's keyword box: a cell
// holding any term is highlighted, rows without such a cell are hidden and
// so are year columns without a highlighted cell. Lets window events run at
// the start and every 32 rows; does nothing while a search already runs.
void SearchEntryList();
bool EntrySearchRunning();
// Runs the action now, or when the running search has finished, so that a
// click made while it lets events run cannot disturb it.
void WhenEntrySearchIdle(std::function<void()> action);
