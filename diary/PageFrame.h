#pragma once
// The diary page as a whole: the editor side fitted to the page's width, the
// clock, the developer read-out and the hover help of the page's captions.
#include <QDateTime>
#include <QString>
#include <array>

class Form1;

// Widths and the toolbar's left on the editor side, in twips.
struct EditorSideLayout {
    int frame3Width = 0;
    int shape1Width = 0;
    int frame4Left = 0;
    int editorWidth = 0;
    int frame13Width = 0;
    bool operator==(const EditorSideLayout&) const = default;
};

// The editor side for a page `pageWidth` twips wide. A width that would
// come out negative keeps its current value, and the later steps go on
// from that value.
EditorSideLayout FitEditorSide(int pageWidth, const EditorSideLayout& current);

// The clock's year, month and day without leading zeros and the time as HH:MM:SS.
std::array<QString, 4> ClockTexts(const QDateTime& now);
// The developer read-out: the entry change counter and the selected cell.
QString DeveloperReadOut(int entryChangeCount, int selectedCell);

// Creates the clock, the page's captions and the editor rectangle, and
// wires the clock timer, the "Debug" button and the resize.
void CreatePageFrameControls(Form1& page);
