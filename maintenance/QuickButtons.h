#pragma once

void LoadQuickButtons();

#include <QString>

#include "platform/BoundedTable.h"

// gQuickButton(k, 1) caption, (k, 2) web address of web-page button k = 1, 2.
inline BoundedTable<QString, 2> gQuickButton{{{{0, 2}, {0, 2}}}};
