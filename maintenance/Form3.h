#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "platform/Controls.h"
#include "platform/IndexedArray.h"

class FlexGrid;

// The settings hub: launch buttons for the settings windows and the
// maintenance tasks, the font frame and the quick-button frame.
class Form3 : public QWidget {
public:
    Form3();

    // Launch buttons.
    QPushButton* Command11 = nullptr;  // user settings
    QPushButton* Command17 = nullptr;  // family anniversaries
    QPushButton* Command9 = nullptr;   // backup export
    QPushButton* Command10 = nullptr;  // backup import
    QPushButton* Command2 = nullptr;   // font frame
    QPushButton* Command4 = nullptr;   // quick-button frame
    QPushButton* Command20 = nullptr;  // photo clean-up
    PictureBox* Command13 = nullptr;   // the manual
    QLabel* Label4 = nullptr;          // export drive
    QLabel* Label5 = nullptr;          // import drive

    // Font frame.
    QGroupBox* Frame1 = nullptr;
    QListWidget* List1 = nullptr;      // all screen fonts, ticked = in the list
    QListWidget* List2 = nullptr;      // the ticked fonts
    QLabel* Label1 = nullptr;          // preview
    QPushButton* Command3 = nullptr;   // "保存"
    QPushButton* Command16 = nullptr;  // "戻る"

    // Quick-button frame.
    QGroupBox* Frame2 = nullptr;
    IndexedArray<QLineEdit*, 1, 2> Text1;      // captions
    IndexedArray<QLineEdit*, 1, 2> Text2;      // addresses
    IndexedArray<QPushButton*, 1, 2> Command7;  // "保存"
    IndexedArray<QPushButton*, 1, 2> Command5;  // the buttons as they look
    QPushButton* Command15 = nullptr;           // "戻る"

    // Developer frame.
    QGroupBox* Frame5 = nullptr;
    QPushButton* Command14 = nullptr;  // record dump
    QPushButton* Command18 = nullptr;  // index dump
    QPushButton* Command8 = nullptr;   // "Hide"
    FlexGrid* VSFlexGrid1 = nullptr;   // the dump grid

    void Command11_Click();
    void Command17_Click();
    void Command9_Click();
    void Command10_Click();
    void Command13_Click();

    void Command2_Click();
    void Command3_Click();
    void Command16_Click();
    void List1_Click(QListWidgetItem* item);

    void Command4_Click();
    void Command15_Click();
    void Command7_Click(int k);

    // The dump grid follows the window's width while it is shown.
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The developer frame is there in developer mode only.
    void showEvent(QShowEvent* event) override;

private:
    void hideFrames();
};

// The one Form3, created on first use.
Form3& form3();

// Built with the window: the controls of each frame and their events.
void CreateFontFrame(Form3& f);
void CreateQuickButtonFrame(Form3& f);
void CreateDeveloperFrame(Form3& f);

// The manual's two file names; the first is preferred.
QString ManualFileName(int which);
// The manual that would open: the first name when present, else the second,
// else empty.
QString ManualToOpen();
