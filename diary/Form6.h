#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/IndexedArray.h"
#include "platform/RichTextBox.h"

// The topic palette "日記のネタ": keywords and topic ideas as rich text, to
// pick and drag into the entry.
class Form6 : public QWidget {
public:
    Form6();

    QWidget* Frame2 = nullptr;           // fills the window
    QGroupBox* Frame8 = nullptr;         // "FontName  FontSize"
    QGroupBox* colourFrame = nullptr;    // "Color Style"
    RichTextBox* RichTextBox1 = nullptr;  // the template text
    QComboBox* Combo1 = nullptr;         // font name
    QComboBox* Combo2 = nullptr;         // font size
    IndexedArray<QPushButton*, 0, 3> Command7;  // black, red, blue, "太字"
    QPushButton* Command3 = nullptr;     // "適用"
    QPushButton* 新規保存 = nullptr;     // "保存"
    QPushButton* Command1 = nullptr;     // "戻る"
    QLabel* Label1 = nullptr;            // "保存しました。"

    void RichTextBox1_Click();
    void Command7_Click(int index);
    void Combo1_Change();
    void Combo2_Click();
    void Command3_Click();
    void 新規保存_Click();
    void Command1_Click();
    void Form_Resize();

    void Combo1_GotFocus();
    void Combo2_GotFocus();
    void Command1_MouseMove();
    void Command3_MouseMove();
    void 新規保存_MouseMove();
    void Frame2_MouseMove();
    void Frame8_MouseMove();
    void RichTextBox1_MouseMove(const MouseArgs& mouse);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void wireEvents();
    void endWithLineBreak();
};

// The one Form6, created on first use.
Form6& form6();
