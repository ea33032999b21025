#pragma once
#include <QStringList>

#include "core/RunState.h"
class QComboBox;

// 0 while the font frame's list of all fonts is being filled, 1 afterwards.
inline RunStatePart<int> gFontListState;
inline int& gFontListReady = gFontListState.value;

// The names DataCabinet/MyFont.csv holds, in order; empty when it is missing.
QStringList StoredFontNames();
// Fills a font box with the names (showing "Meiryo UI" when it is among them,
// else no name) and a size box with 8..32, showing 11.
void FillFontBoxes(QComboBox* fontBox, QComboBox* sizeBox, const QStringList& names);
// Fills the font and size boxes of the entry editor and of the topic palette
// from MyFont.csv, which is written with the default names first when it is
// missing.
void LoadFontLists();
