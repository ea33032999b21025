#pragma once

#include <QString>

#include "core/RunState.h"
#include "platform/BoundedTable.h"

// One web-page button of the diary page's tab strip.
struct QuickButton {
    QString Caption;
    QString Url;
};

// gQuickButton(k, 1) caption, (k, 2) web address of web-page button k = 1, 2.
struct QuickButtonState {
    BoundedTable<QString, 2> Table{{{{0, 2}, {0, 2}}}};
};
inline RunStatePart<QuickButtonState> gQuickButtonState;
inline BoundedTable<QString, 2>& gQuickButton = gQuickButtonState.value.Table;

// The pair button k = 1, 2 has before the user stores one.
QuickButton QuickButtonDefault(int k);

// Fills gQuickButton from DataCabinet/クイックボタン.csv (writing the
// defaults first when it is missing) and shows the captions and addresses on
// the diary page's tabs and in the hub's quick-button frame.
void LoadQuickButtons();
// Writes both pairs of gQuickButton; false (after telling the user) when the
// file could not be written.
bool SaveQuickButtons();
