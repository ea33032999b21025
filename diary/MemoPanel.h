#pragma once

class Form1;

// Creates the sticky memo panel on the diary page (hidden).
void CreateMemoPanel(Form1& page);
// Opens the memo panel for the day of calendar cell `cell`.
void OpenDayMemo(int cell);
// Hides the memo panel (a reload does so).
void HideDayMemo();
