#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <optional>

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
    QLabel* コメント表示 = nullptr;  // notice box, over the whole page
    // Puts the notice box at its place across the calendar and the editor, or
    // across the middle of `over`.
    void placeNotice(const QWidget* over = nullptr);
    QLabel* Label17 = nullptr;  // advice
    QLabel* Label11 = nullptr;  // developer read-out
    QPushButton* Command6 = nullptr;  // "Debug"
    QLabel* Label20 = nullptr;  // photo drop hint
    QLabel* Label6 = nullptr;   // photo loading notice

    // Month calendar and its navigation (created by CreateCalendarControls).
    Shape* Shape3 = nullptr;                    // selection frame
    Shape* Shape4 = nullptr;                    // today frame
    IndexedArray<QLabel*, 1, 2> Label21;        // year arrows ▲ ▼
    IndexedArray<QLabel*, 1, 2> Label22;        // month arrows ▲ ▼
    IndexedArray<QPushButton*, 1, 2> Command1;  // "今月", "来月"
    void VSFlexGrid1_MouseDown(const MouseArgs& mouse);
    void VSFlexGrid1_MouseMove();
    void Label21_Click(int index);
    void Label22_Click(int index);
    void Command1_Click(int index);
    void Command1_MouseMove(int index);
    void Label21_MouseMove();
    void Label22_MouseMove();

    // Entry editor toolbar (created by CreateEntryToolbar).
    QWidget* Frame4 = nullptr;       // toolbar frame
    QComboBox* Combo1 = nullptr;     // font name
    QComboBox* Combo2 = nullptr;     // font size
    QPushButton* Command5 = nullptr; // "標準の装飾"
    QPushButton* Command3 = nullptr; // "日記のネタ"
    QPushButton* Command4 = nullptr; // "修正を戻す"
    QPushButton* Command2 = nullptr; // "保存"
    QLineEdit* Text4 = nullptr;      // save notice "保存しました。"
    void Combo1_Click();
    void Combo1_GotFocus();
    void Combo2_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command7_Click(int index);
    void RichTextBox1_Change();
    void RichTextBox1_Click();
    void RichTextBox1_DblClick();
    void RichTextBox1_KeyDown(int keyCode, int shift);
    void RichTextBox1_MouseMove(const MouseArgs& mouse);
    void Form_Unload();

    // Photo frame and slots (created by CreatePhotoControls).
    QWidget* Frame13 = nullptr;              // photo frame
    IndexedArray<PictureBox*, 1, 4> Image1;  // photo slots
    void Image1_MouseDown(int index, const MouseArgs& mouse);
    void Image1_OLEDragDrop(int index, const QString& firstFile);
    void Image1_DblClick(int index);
    void Image1_MouseMove(int index);
    void Frame13_MouseMove();

    // Sticky memo panel (created by CreateMemoPanel).
    PictureBox* Picture6 = nullptr;   // the panel
    QLabel* Label23 = nullptr;        // the memo's date and weekday
    QPlainTextEdit* Text5 = nullptr;  // the memo text
    QPushButton* Command8 = nullptr;  // "保存"
    QPushButton* Command9 = nullptr;  // "戻る"
    void Command8_Click();
    void Command9_Click();
    void Picture6_MouseDown(const MouseArgs& mouse);
    void Picture6_MouseMove(const MouseArgs& mouse);

    // Birthday input panel (created by CreateBirthdayPanel).
    PictureBox* Picture3 = nullptr;          // the panel
    IndexedArray<QLineEdit*, 1, 3> Text1;    // year, month, day
    IndexedArray<QLabel*, 0, 1> Label16;     // the two request lines
    PictureBox* Picture4 = nullptr;          // OK
    PictureBox* Picture5 = nullptr;          // cancel
    QLabel* Label18 = nullptr;               // click target over the close mark
    QLabel* Label19 = nullptr;               // the close mark's tooltip
    void Picture4_Click();
    void Picture5_Click();
    void Text1_KeyPress(int index, int keyAscii);
    void Label18_Click();
    void Label18_MouseMove();
    void Picture3_MouseMove();

    // Clock and page frame (created by CreatePageFrameControls).
    Shape* Shape1 = nullptr;              // rectangle around the editor area
    IndexedArray<QLabel*, 1, 4> Label10;  // clock: year, month, day, time
    IndexedArray<QLabel*, 0, 11> Label3;  // page captions; 0, 1 the calendar's
    void Form_Resize();
    void Timer1_Timer();
    void Command6_Click();
    void Label3_MouseMove(int index);
    void Label9_MouseMove();
    void Label10_MouseMove(int index);
    // Advice, day-text hover help and the month-message panel (created by
    // CreateDayTextControls).
    PictureBox* Image2 = nullptr;    // advice badge
    QWidget* Shape2 = nullptr;       // band behind the advice
    std::optional<int> LastAdviceIndex;  // advice last put up by the rotation
    PictureBox* Picture2 = nullptr;  // month-message panel
    QLabel* Label12 = nullptr;       // the typed message
    QLabel* Label14 = nullptr;       // click target over the close mark
    QLabel* Label15 = nullptr;       // the close mark's tooltip
    void Timer2_Timer();
    void Label14_Click();
    void Label14_MouseMove();
    void Picture2_MouseMove();
    void Image2_MouseMove();
    void Label17_MouseMove();
    void Label4_MouseMove();
    void Label7_MouseMove();
    void Label8_MouseMove();
    void Text2_MouseMove();

    QTimer* Timer1 = nullptr;  // clock
    QTimer* Timer2 = nullptr;  // advice rotation

protected:
    // The page's unload: a modified entry is saved first.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The one Form1, created on first use.
Form1& form1();
