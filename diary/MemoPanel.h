#pragma once
#include <QPoint>
#include <QSize>
#include <QString>

#include "core/RunState.h"
class Form1;
class QDate;

// Where in the panel the left button went down, in twips.
struct MemoDragState {
    int X = 0;
    int Y = 0;
};
inline RunStatePart<MemoDragState> gMemoDragState;
inline int& gMemoDragX = gMemoDragState.value.X;
inline int& gMemoDragY = gMemoDragState.value.Y;

// Creates the sticky memo panel on the diary page (hidden).
void CreateMemoPanel(Form1& page);
// Opens the memo panel for the day of calendar cell `cell`. A stored memo
// that cannot be read is told; the panel then says so and takes neither
// typing nor a store, so that nothing replaces what was not read.
void OpenDayMemo(int cell);
// Hides the memo panel (a reload does so).
void HideDayMemo();
// Before the user leaves the diary page or the program: text typed into the
// open memo panel is stored as 保存 stores it. True when nothing typed is
// left behind unstored; false when the store failed (a box said why), unless
// `quitting` and the user then chose to end without it.
bool StoreOpenMemo(bool quitting);

// The panel's new top left (twips) when the mouse, grabbed at `grab` inside
// the panel, is at `mouse` inside it: each coordinate moves only while it
// stays within 0 .. page width - 4000 (left) and 0 .. page height - 1450 (top).
QPoint MemoPanelMoveTarget(QPoint panel, QPoint mouse, QPoint grab, QSize page);

// "yyyy/mm/dd" and the weekday's Japanese name, e.g. "2019/06/28 金曜日".
QString MemoDateCaption(const QDate& date);
