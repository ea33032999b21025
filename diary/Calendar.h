#pragma once

void LayoutCalendarGrid();
void FillCalendarMonth(int year, int month);
void PlaceSelectionFrame(int cell);
