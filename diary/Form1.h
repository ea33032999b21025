#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "platform/Controls.h"
#include "platform/FlexGrid.h"
#include "platform/IndexedArray.h"
#include "platform/RichTextBox.h"

// The diary page: tab strip, month calendar, entry editor with its toolbar,
// photos, memo panel, day texts and clock.
class Form1 : public QWidget {
public:
    Form1();

    // Areas of the page.
    QWidget* Frame1 = nullptr;  // page tab strip
    QWidget* Frame2 = nullptr;  // calendar side
    QWidget* Frame3 = nullptr;  // editor side

    // Page tabs.
    IndexedArray<PictureBox*, 1, 5> Picture1;
    IndexedArray<QLabel*, 1, 5> Label1;

    // Calendar side.
    FlexGrid* VSFlexGrid1 = nullptr;
    IndexedArray<QLabel*, 1, 2> Label2;  // shown year and month
    QLabel* Label4 = nullptr;            // theme of the day
    QLabel* Label7 = nullptr;            // family anniversaries
    QLabel* Label8 = nullptr;            // public anniversaries
    QPlainTextEdit* Text2 = nullptr;     // message of the month

    // Editor side.
    RichTextBox* RichTextBox1 = nullptr;
    IndexedArray<QLabel*, 1, 2> Label9;       // open day: "yyyy年", "mm月dd日"
    IndexedArray<QLineEdit*, 1, 2> Text3;     // no-entry overlays
    IndexedArray<QPushButton*, 1, 5> Command7;  // colour buttons
    IndexedArray<Shape*, 1, 3> Shape5;        // colour markers
    QLabel* コメント表示 = nullptr;  // notice box
    QLabel* Label17 = nullptr;  // advice
    QLabel* Label11 = nullptr;  // developer read-out
    QPushButton* Command6 = nullptr;  // "Debug"
    QLabel* Label20 = nullptr;  // photo drop hint
    QLabel* Label6 = nullptr;   // photo loading notice

    // Month calendar and its navigation (created by CreateCalendarControls).

    // Entry editor toolbar (created by CreateEntryToolbar).

    // Photo frame and slots (created by CreatePhotoControls).

    // Sticky memo panel (created by CreateMemoPanel).

    QTimer* Timer1 = nullptr;  // clock
    QTimer* Timer2 = nullptr;  // advice rotation
};
